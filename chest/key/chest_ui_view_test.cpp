// The key screen: the countdown label, the button states on the frame loop's
// clock, the status sync and its synchronising look, offline and reconnect,
// server errors, the panel, and the screen without syncing.
#include "chest/key/chest_ui_view.h"

#include <gtest/gtest.h>

#include <string>

#include "chest/chest_test_fixture.h"
#include "chest/key/chest_router.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/widgets/non_clip_progressbar.h"

namespace Mirelo::ChestScene {
namespace {

using BtnState = ChestUIView::BtnState;

struct TimeLeftCase {
    int64_t seconds;
    const char* label;
};

TEST(ChestUIViewFormat, TimeLeftLabels) {
    // The label shows the two largest units and drops the rest: 3725 s is 1 h 2 min 5 s and gives
    // "1h 2m". The pairs 3600/3599 and 60/59 sit on both sides of a unit change, and 90000 shows
    // that hours run past 24 instead of turning into days.
    const TimeLeftCase cases[] = {{90000, "25h 0m"}, {7200, "2h 0m"},   {3725, "1h 2m"},
                                  {3600, "1h 0m"},   {3599, "59m 59s"}, {125, "2m 5s"},
                                  {60, "1m 0s"},     {59, "59s"},       {1, "1s"}};
    for (const TimeLeftCase& c : cases)
        EXPECT_EQ(ChestUIView::FormatTimeLeft(c.seconds), c.label) << c.seconds;
}

struct ChestUIViewTest : Testing::ChestFixture {
    // Opens the scene and waits for the key screen to leave synchronising.
    ChestUIView& OpenSynced() {
        OpenChestScene();
        // None is ruled out as well, or the wait would end on a screen that has not begun its
        // sync. NeedReconnect ends it too, which the offline tests rely on. The check is an EXPECT
        // because gtest's ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(RunUntil([this] {
            ChestUIView* view = KeyScreen();
            return view && view->state() != BtnState::None &&
                   view->state() != BtnState::OnSynchronizing;
        }));
        return *KeyScreen();
    }
    static std::string Label(ZtText* text) { return text ? text->text() : "<none>"; }
};

TEST_F(ChestUIViewTest, CountsDownOnTheClockThenOffersTheChest) {
    // The arguments, as the tests use them, are the keys held, the energy towards the next key,
    // and the seconds until the chest may be opened; a negative third one means that time has
    // passed.
    ScriptChestStatus(2, 1, 65);
    ChestUIView& view = OpenSynced();
    // The sync's Ready shows the open button; the next frame reads the clock.
    Run(kFrame);
    EXPECT_EQ(view.state(), BtnState::WaitForNextOpenTime);
    ASSERT_TRUE(view.btnTimeLeft);
    EXPECT_TRUE(view.btnTimeLeft->gameObject().activeSelf());
    EXPECT_FALSE(view.btnOpenChest->gameObject().activeSelf());
    // Opening the screen has already used up part of the 65 s, so the expected label is worked out
    // from the same timestamp the view reads, not written as a fixed text.
    const int64_t left =
        Utility::TimeStampUtil::GetTimeLeftFromNowInSeconds(UserStatusValue()->nextChestWithKeyAt);
    EXPECT_EQ(view.btnTimeLeft->text(), ChestUIView::FormatTimeLeft(left));
    // More than 59 s must remain here, so that the wait for "59s" below really sees the label
    // change from minutes to seconds.
    EXPECT_GT(left, 59);

    ASSERT_TRUE(RunUntil([&] { return view.btnTimeLeft->text() == "59s"; }, 10));
    ASSERT_TRUE(RunUntil([&] { return view.state() == BtnState::ReadyToOpen; }, 70));
    EXPECT_TRUE(view.btnOpenChest->gameObject().activeSelf());
    EXPECT_FALSE(view.btnTimeLeft->gameObject().activeSelf());
    // Becoming ready spends no key: the count is still the scripted 2.
    EXPECT_EQ(Label(view.textKeyCount.Get()), "2");
}

TEST_F(ChestUIViewTest, NoKeysWhenTheTimeHasComeShowsNeedKeysAndExplains) {
    // The opening time is already past, so the missing key is the only thing that keeps the chest
    // shut.
    ScriptChestStatus(0, 3, -10);
    ChestUIView& view = OpenSynced();
    ASSERT_TRUE(RunUntil([&] { return view.state() == BtnState::NeedKeys; }, 2));
    // The open button stays visible without keys, because pressing it is what brings up the
    // explanation.
    EXPECT_TRUE(view.btnOpenChest->gameObject().activeSelf());

    view.HandleButtonAction();
    Run(0.2);
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["content"], "text:warning_chest_no_key_content");
    EXPECT_EQ(dialogs[0]["title"], "text:warning_unable_open_chest_title");
    EXPECT_FALSE(result.has_value());
}

TEST_F(ChestUIViewTest, TheSynchronisingLookLastsASecondEvenWhenTheSyncIsQuick) {
    ScriptChestStatus(1, 0, -10);
    OpenChestScene();
    // The hold is timed from the first frame seen in OnSynchronizing, so the wait must stop there
    // and not at the end of the sync as OpenSynced does.
    ASSERT_TRUE(RunUntil(
        [this] { return KeyScreen() && KeyScreen()->state() == BtnState::OnSynchronizing; }));
    const double entered = clock.Now();
    ChestUIView& view = *KeyScreen();
    EXPECT_EQ(Label(view.textKeyCount.Get()), ChestUIView::kSynchronizingKeyCount);
    EXPECT_TRUE(view.btnOnSynchronizing->activeSelf());
    EXPECT_TRUE(view.barAnimSynchronizing->activeSelf());
    EXPECT_FALSE(view.progressbarKey->gameObject().activeSelf());

    ASSERT_TRUE(RunUntil([&] { return view.state() != BtnState::OnSynchronizing; }, 5));
    // The sync itself answers within a few frames.
    EXPECT_GE(clock.Now() - entered, ChestStatusGate::kHoldSeconds - 1e-6);
    // The upper bound shows that the hold runs alongside the sync and that nothing longer delays
    // the result. The lower bound above forgives 1e-6 s of rounding.
    EXPECT_LT(clock.Now() - entered, ChestStatusGate::kHoldSeconds + 0.5);
    EXPECT_EQ(view.state(), BtnState::ReadyToOpen);
    EXPECT_EQ(Label(view.textKeyCount.Get()), "1");
    EXPECT_TRUE(view.chestNormal->activeSelf());
    EXPECT_FALSE(view.chestOffline->activeSelf());
    // Holding the look must not send the sync again.
    EXPECT_EQ(Requests("DATA_SYNC"), 1u);
}

TEST_F(ChestUIViewTest, AnUnansweredDataSyncGoesOfflineAndReconnectSyncsAgain) {
    ScriptChestStatus(1, 0, -10);
    // An empty optional means the host gives no answer, so the single attempt runs into
    // kNativeSyncTimeout (5 s) and the state becomes Offline.
    dataSync = [](const std::string&) { return std::optional<std::string>(); };
    ChestUIView& view = OpenSynced();
    EXPECT_EQ(view.state(), BtnState::NeedReconnect);
    EXPECT_TRUE(view.btnReconnect->gameObject().activeSelf());
    EXPECT_FALSE(view.btnOpenChest->gameObject().activeSelf());
    EXPECT_EQ(Label(view.textDescription.Get()), "text:chest_offline_description");
    EXPECT_TRUE(view.chestOffline->activeSelf());
    EXPECT_FALSE(view.isNeedUpdate);
    // Being offline is told by the screen's own look; dialogs are kept for other errors.
    EXPECT_TRUE(Dialogs().empty());

    // The host answers from here on, and the screen already open must recover without being opened
    // again.
    dataSync = [](const std::string&) { return std::string(R"({"success":true})"); };
    Click(*view.btnReconnect);
    ASSERT_TRUE(RunUntil([&] { return view.state() == BtnState::OnSynchronizing; }, 2));
    EXPECT_EQ(Label(view.textKeyCount.Get()), ChestUIView::kSynchronizingKeyCount);
    ASSERT_TRUE(RunUntil([&] { return view.state() == BtnState::ReadyToOpen; }, 5));
    EXPECT_EQ(Label(view.textKeyCount.Get()), "1");
}

TEST_F(ChestUIViewTest, NoNetworkForTheUserSyncGoesOffline) {
    // This is the other way into Offline: a lack of network instead of a timeout. Both must look
    // the same and show no dialog.
    GoOffline();
    ChestUIView& view = OpenSynced();
    EXPECT_EQ(view.state(), BtnState::NeedReconnect);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(ChestUIViewTest, AServerErrorShowsTheErrorDialogAndStaysSynchronising) {
    // A 500 is neither a timeout nor a lack of network, so it takes the path that shows a dialog
    // and leaves the state alone.
    Script("/unlocks/chest_with_key_status", Mirelo::Testing::ServerAnswer{500, "{}"});
    OpenChestScene();
    ASSERT_TRUE(RunUntil([this] { return !Dialogs().empty(); }, 10));
    // Two more seconds outlast the minimum hold of the synchronising look, so a state about to
    // change, or a second dialog, would show up in the checks below.
    Run(2);
    ChestUIView& view = *KeyScreen();
    EXPECT_EQ(view.state(), BtnState::OnSynchronizing);
    EXPECT_EQ(view.viewModel->currentChestStatus().Value(),
              ChestUIViewModel::SyncChestState::OnSynchronizing);
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["title"], "text:error_title");
    EXPECT_EQ(dialogs[0]["content"], "text:error_422_unknown_problem");
    EXPECT_EQ(dialogs[0]["btnText"], "text:common_btn_ok");
}

TEST_F(ChestUIViewTest, ThePanelShowsTheEnergyMissingForTheNextKey) {
    ScriptChestStatus(1, 2, -10);
    ChestUIView& view = OpenSynced();
    ASSERT_TRUE(view.progressbarKey);
    EXPECT_TRUE(view.progressbarKey->gameObject().activeSelf());
    EXPECT_EQ(Label(view.progressbarKey->textPercentage.Get()), "2 / 5");
    // With 5 energy per key and 2 collected, 3 are missing, and that number is passed to getText
    // as a JSON array. The flag takes the outcome of the last matching call, so a later request
    // with another number fails the test.
    bool askedWithThree = false;
    for (const auto& call : bridge->CallsTo("getText")) {
        if (call.args.size() == 2 && call.args[0].Get<std::string>() == "chest_key_progress")
            askedWithThree = Json::Parse(call.args[1].Get<std::string>()) == Json::Parse("[3]");
    }
    EXPECT_TRUE(askedWithThree);
}

TEST_F(ChestUIViewTest, WithoutSyncingTheChestIsReadyWhateverTheKeysAndTheClock) {
    // With syncing on, no keys and an hour still to wait would both keep the chest shut, so
    // ReadyToOpen can only come from syncing being off.
    ScriptChestStatus(0, 0, 3600);
    OpenChestScene(false);
    ASSERT_TRUE(RunUntil([this] { return KeyScreen() && KeyScreen()->state() != BtnState::None; }));
    ChestUIView& view = *KeyScreen();
    // These frames would give the clock time to replace the ready state if the screen still
    // followed it.
    Run(3);
    EXPECT_EQ(view.state(), BtnState::ReadyToOpen);
    EXPECT_FALSE(view.isNeedUpdate);
    EXPECT_FALSE(view.btnTimeLeft->gameObject().activeSelf());
    EXPECT_EQ(Requests("DATA_SYNC"), 0u);
}

TEST_F(ChestUIViewTest, TheInformationDialogGivesTheIntervalInHours) {
    ScriptChestStatus(1, 0, -10);
    ChestUIView& view = OpenSynced();
    Click(*view.btnInfo);
    Run(0.2);
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["title"], "text:dialog_chest_information_title");
    // The dialog's text takes the chest interval in whole hours, 10 with the data used here. As
    // above, the argument is read from the recorded getText calls.
    bool askedWithHours = false;
    for (const auto& call : bridge->CallsTo("getText")) {
        if (call.args.size() == 2 &&
            call.args[0].Get<std::string>() == "dialog_chest_information_content")
            askedWithHours = Json::Parse(call.args[1].Get<std::string>()) == Json::Parse("[10]");
    }
    EXPECT_TRUE(askedWithHours);
}

}  // namespace
}  // namespace Mirelo::ChestScene
