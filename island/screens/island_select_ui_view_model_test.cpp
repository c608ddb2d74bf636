// The island select screen's logic against the development mock server: the
// unlock check, the confirm dialog and purchase (accepted, declined, refused
// by the server), error dialogs and offline mode, the island-change events.
#include "island/screens/island_select_ui_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "island/screens/island_select_test_fixture.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Testing::IslandSelectModelTest;

// No sync is made beforehand: each check fetches the user itself before it answers. The set left
// behind holds the mock server's one unlocked island, so a check for a locked island adds nothing
// to it.
TEST_F(IslandSelectModelTest, TheUnlockCheckSyncsTheUserFirst) {
    EXPECT_THAT(Values(model->CheckIfIslandIsUnlocked(1)), ElementsAre(true));
    EXPECT_THAT(Values(model->CheckIfIslandIsUnlocked(2)), ElementsAre(false));
    EXPECT_EQ(model->unlockedIslandIds, (std::set<int>{1}));
}

// Here true does not prove an unlock, it is the answer after a failed sync. The dialog and the
// offline switch come from a separate background stream, so the test runs 20 frames before looking
// at them.
TEST_F(IslandSelectModelTest, AnUnlockCheckThatCannotReachTheServerAnswersTrueAndGoesOffline) {
    GoOffline();
    EXPECT_THAT(Values(model->CheckIfIslandIsUnlocked(2)), ElementsAre(true));
    Frames(20);
    EXPECT_TRUE(model->isOfflineMode());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].value("title", ""), "text:dialog_offline_mode_tutorial_title");
}

// Texts are compared as "text:" plus their key, which keeps the test independent of any
// translation.
TEST_F(IslandSelectModelTest, TheConfirmDialogCarriesThePriceAndTheAnswer) {
    for (bool answer : {true, false}) {
        confirm = answer;
        EXPECT_THAT(Values(model->ShowConfirmPurchaseDialog(200)), ElementsAre(answer));
    }
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].value("type", ""), "confirm");
    EXPECT_EQ(dialogs[0].value("title", ""), "text:dialog_unlock_island_title");
    EXPECT_EQ(dialogs[0].value("posBtnText", ""), "text:common_btn_unlock");
    EXPECT_EQ(dialogs[0].value("negBtnText", ""), "text:common_btn_cancel");
}

// Product 20 sells island 2 for 200 gems. The purchase changes only the server's record, so
// rereading the local one still lacks island 2 until the check at the end syncs the user.
TEST_F(IslandSelectModelTest, APurchaseUnlocksTheIslandOnTheServerAndTheNextUserSyncShowsIt) {
    ASSERT_THAT(Values(model->PurchaseIsland(2, 20, 200)), ElementsAre(Rx::unit));
    EXPECT_EQ(Posts("/gem_products/20/purchases"), 1u);
    model->UpdateUnlockedIslandIds();
    EXPECT_FALSE(model->unlockedIslandIds.count(2)) << "nothing changes before the sync";
    EXPECT_THAT(Values(model->CheckIfIslandIsUnlocked(2)), ElementsAre(true));
}

// One row of the table: the server's answer to the purchase, the text key of the expected dialog
// without its "text:" prefix, and whether offline mode is on afterwards.
struct ErrorCase {
    const char* name;
    int status;  // 0: no connection
    const char* title;
    bool offline;
};

class IslandSelectErrorTest : public IslandSelectModelTest,
                              public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(IslandSelectErrorTest, AFailedPurchaseMapsToItsDialog) {
    const ErrorCase& c = GetParam();
    if (c.status == 0)
        GoOffline();
    else
        Script("/gem_products/20/purchases", Mirelo::Testing::ServerAnswer{c.status, "{}"});
    // PurchaseIsland only passes its error on, without a unit and without a dialog. The caller has
    // to hand it to HandleAPIError, as done here.
    Rx::Error error;
    EXPECT_THAT(Values(model->PurchaseIsland(2, 20, 200), &error), IsEmpty());
    ASSERT_TRUE(error);
    EXPECT_THAT(Values(model->HandleAPIError(error, true)), ElementsAre(Rx::unit));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].value("title", ""), std::string("text:") + c.title);
    EXPECT_EQ(model->isOfflineMode(), c.offline);

    // Without the dialog only the offline switch remains.
    dialogs.clear();
    model->SetOffline();
    // Offline mode is cleared so that the second call has to set it by itself: the 402 case must
    // leave it off, the lost connection must turn it on again.
    Get<IslandManager>().SetOfflineMode(false);
    EXPECT_THAT(Values(model->HandleAPIError(error, false)), ElementsAre(Rx::unit));
    EXPECT_THAT(dialogs, IsEmpty());
    EXPECT_EQ(model->isOfflineMode(), c.offline);
}

// A 402 is still an answer from the server, so offline mode stays off; status 0 never gets one.
// The names become test name suffixes, which gtest wants unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, IslandSelectErrorTest,
    ::testing::Values(ErrorCase{"gemShortage", 402, "warning_unable_unlock_island_title", false},
                      ErrorCase{"offline", 0, "dialog_offline_mode_tutorial_title", true}),
    [](const auto& info) { return std::string(info.param.name); });

// SetOffline is repeated before the second sync, otherwise the first one would already have
// cleared the mode and the second would prove nothing.
TEST_F(IslandSelectModelTest, EverySyncTurnsOfflineModeOffFirst) {
    model->SetOffline();
    Values(model->SyncUserStatus());
    EXPECT_FALSE(model->isOfflineMode());
    model->SetOffline();
    Values(model->SynchronizeGemProducts());
    EXPECT_FALSE(model->isOfflineMode());
    ASSERT_TRUE(Get<GemProductManager>().GemProductStatus().Value());
    EXPECT_EQ(Get<GemProductManager>().GemProductStatus().Value()->islandProducts.size(), 3u);
}

// The error is built by hand, so no request is needed. The call returns no stream; the model
// subscribes itself, and the 20 frames leave time for an unwanted second dialog to show up.
TEST_F(IslandSelectModelTest, AnErrorDialogInTheBackgroundIsShownOnce) {
    model->CreateHandleAPIErrorObservable(
        std::make_exception_ptr(Utility::APIProvider::NetworkUnavailable("/x")), true);
    Frames(20);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(model->isOfflineMode());
}

TEST_F(IslandSelectModelTest, IslandChangeEventsGoOnTheBus) {
    model->PublishIslandWillChangeEvent();
    model->PublishIslandDidChangeEvent();
    EXPECT_THAT(busEvents, ElementsAre("IslandWillChange", "IslandDidChange"));
}

}  // namespace
}  // namespace Mirelo::IslandScene
