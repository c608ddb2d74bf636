// The four island tutorials against a scripted host and an island screen
// built by hand: each one's phases in order with its overlays, requests,
// touch lock and saved steps; the gems of achievement 10 shown before the
// claim; a failing or empty achievement leaving the screen as it was; the
// island select opened on island 1; the share tooltip and its three ways to
// close; a host that refuses, garbles or never answers an overlay, and a run
// resumed in a new process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/user/user_manager.h"
#include "platform/engine/transform.h"
#include "tutorial/island_tutorial_test_fixture.h"
#include "tutorial/tutorial10.h"
#include "tutorial/tutorial11.h"
#include "tutorial/tutorial13.h"
#include "tutorial/tutorial2.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/theme/color_util.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::Tutorial {
namespace {

using Testing::IslandTutorialFixture;

// Activates the scripts directly through the fixture's manager, without a launcher, and checks
// what reaches the host, the server, the screen and the saved progress.
struct IslandTutorialsTest : IslandTutorialFixture {
    // The lines of the journal from `from` on, in order, each found after
    // the one before.
    void ExpectInOrder(const std::vector<std::string>& lines, int from = 0) {
        // One before the start, so the first search begins at `from` itself: with `from` 0, `at`
        // is -1 and Find starts at 0. Lines in between are allowed, and an entry matches by its
        // beginning.
        int at = from - 1;
        for (const std::string& line : lines) {
            const int next = Find(line, at + 1);
            // Find gives -1 for a missing line, which is never above `at`, so one check covers
            // both missing and misplaced lines. A failed ASSERT leaves only this helper; the
            // calling test runs on.
            ASSERT_GT(next, at) << line << " missing or out of order";
            at = next;
        }
    }
    // The user on island 1 holding `gemAmount` gems.
    void UserWithGems(int gemAmount) {
        // Saved through the user service and waited for, so a script activated next already sees
        // this gem count.
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1, 2};
        user->gemAmount = gemAmount;
        ASSERT_TRUE(RunUntilEnded(users().Update(user)));
    }
    // `amount` goes into the inner "rewardable" object, which holds the number of gems; the outer
    // "amount" stays 1. With 30 the tests expect 30 gems, not 1.
    void AchievementWithReward(int amount) {
        Script("/achievements/10",
               Json::Parse(R"({"aid":10,"title":"first gems","state":"completed",
                   "should_auto_claim":false,"goals":[],
                   "achievement_rewards":[{"achievement_id":10,"rewardable_type":"Gem",
                   "rewardable_id":1,"rewardable":{"amount":)" +
                           std::to_string(amount) + R"(},"title":"gems","amount":1,
                   "reward_type":"gem"}]})"));
    }
    // Returns the first event of that name, or null. The pointer goes into the `analytics` vector,
    // so it must not be kept across a clear or a newly logged event.
    const Events::AnalyticsEvent* Logged(const std::string& name) {
        for (const auto& event : analytics)
            if (event.name == name) return &event;
        return nullptr;
    }
    // The fixture fades the counter out when it builds the screen, so at rest this is false.
    bool GemsShown() { return !gems->isFadeoutFinish().Value(); }
    // The packed number an overlay carries for a theme colour, worked out from the theme so that
    // the test need not repeat colour values.
    static int32_t Packed(const char* type, const char* option) {
        return ColorUtil::ColorToHex(Widgets::ToColor(Colors::GetGeneralColor(type, option)));
    }
};

TEST_F(IslandTutorialsTest, Tutorial2ShowsItsPagesUnderTheTouchLockThenCompletesGoal2) {
    // Set before the activation: the host adds "after step N" to overlay lines only while a script
    // is tracked, and N is read from the saved file as the overlay arrives.
    tracked = Tutorial2::kName;
    Activate(std::make_shared<Tutorial2>(view.Get(), nullptr, &container));
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    // Step 1 is already saved when the pages appear, and the touches come back only after the
    // request for the goal.
    ExpectInOrder({"touch off", "TUTORIAL_PAGES after step 1", "PUT /goals/2/complete", "touch on"});
    EXPECT_EQ(Stored(Tutorial2::kName), 3);

    const std::vector<Json::Value> overlays = Overlays();
    // Both pages travel in one overlay, as an array of two.
    ASSERT_EQ(overlays.size(), 1u);
    ASSERT_EQ(overlays[0].size(), 2u);
    for (int page = 1; page <= 2; ++page) {
        // Pages are numbered from 1 in image names and text keys but from 0 in the array: page 2
        // is element 1 and shows island_onboarding_2.
        const Json::Value& shown = overlays[0][page - 1];
        const std::string n = std::to_string(page);
        EXPECT_EQ(shown["imageName"], "island_onboarding_" + n);
        EXPECT_EQ(shown["title"], "text:onboarding_island_dialog_" + n + "_title");
        EXPECT_EQ(shown["content"], "text:onboarding_island_dialog_" + n + "_content");
        EXPECT_TRUE(shown["btnFirst"].is_null());
        EXPECT_TRUE(shown["btnSecond"].is_null());
    }
}

TEST_F(IslandTutorialsTest, AFailingGoalOfTutorial2IsOnlyLoggedAndGivesTheTouchesBack) {
    // The server answers 500 for the goal; the script must still end with the same saved step, 3,
    // as in the successful run.
    Script("/goals/2/complete", Mirelo::Testing::ServerAnswer{500, std::string("{}")});
    Engine::LogCapture log;
    Activate(std::make_shared<Tutorial2>(view.Get(), nullptr, &container));
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    // The last "touch on" is looked for, so the touches must be free after the failed request and
    // not just at some earlier moment.
    EXPECT_GT(FindLast("touch on"), Find("PUT /goals/2/complete"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "goal 2"));
    EXPECT_EQ(Stored(Tutorial2::kName), 3);
}

TEST_F(IslandTutorialsTest, Tutorial10ShowsTheRewardedGemsBeforeTheClaimThenSyncsTheUser) {
    UserWithGems(100);
    AchievementWithReward(30);
    // -1 cannot be a gem count, so it shows when the claim never reached the server.
    int shownAtClaim = -1;
    bool shareHiddenAtClaim = false;
    // Looks at the screen at the moment the claim arrives, before its answer can have changed
    // anything. The user holds 100 gems and the reward is 30, so the counter has to read 130
    // already.
    onRequest = [&](const std::string& line) {
        if (line != "PUT /achievements/10/claim") return;
        shownAtClaim = gems->GemAmount();
        shareHiddenAtClaim = !share->gameObject().activeSelf();
    };
    tracked = Tutorial10::kName;
    Activate(std::make_shared<Tutorial10>(view.Get(), &container));
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));

    // The gem sync lies between "loading on" and "loading off" and comes after the claim; the
    // touches are freed last.
    ExpectInOrder({"touch off", "TUTORIAL_PAGES after step 0", "GET /achievements/10",
                   "PUT /goals/10/complete", "PUT /achievements/10/claim", "loading on",
                   "GET /users/42/gem", "loading off", "touch on"});
    EXPECT_EQ(shownAtClaim, 130);
    EXPECT_TRUE(shareHiddenAtClaim);
    // What was changed for the reward is undone by the end: the share button is back and the gem
    // counter is hidden again.
    EXPECT_TRUE(share->gameObject().activeSelf());
    EXPECT_FALSE(GemsShown());
    const Events::AnalyticsEvent* reward = Logged("reward_get");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->parameters.at("reward_name"), "gem");
    EXPECT_EQ(reward->parameters.at("source"), "tutorial");
    // The event reports the reward, 30, not the new total of 130.
    EXPECT_EQ(reward->parameters.at("amount"), 30);
    EXPECT_EQ(Stored(Tutorial10::kName), 2);

    // The second page's claim button.
    const Json::Value pages = Overlays().at(0);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]["imageName"], "island_onboarding_4");
    EXPECT_EQ(pages[1]["title"], "text:onboarding_island_dialog_5_title");
    EXPECT_TRUE(pages[0]["btnFirst"].is_null());
    // Only the second page has a button, the one that claims the reward.
    const Json::Value& claim = pages[1]["btnFirst"];
    EXPECT_EQ(claim["text"], "text:common_btn_claim");
    EXPECT_EQ(claim["imageName"], "ic_diamond_s_solid");
    EXPECT_EQ(claim["imagePosition"], 1);
    EXPECT_EQ(claim["backgroundColorHex"], Packed("yellow", "600"));
    EXPECT_EQ(claim["foregroundColorHex"], Packed("black_alpha", "400"));
    EXPECT_TRUE(pages[1]["btnSecond"].is_null());
}

TEST_F(IslandTutorialsTest, Tutorial10LeavesTheScreenAsItWasWhenTheRewardCannotBeClaimed) {
    // `goalCompleted` tells how far the script gets. The goal is requested after the achievement
    // is read and before the claim, so only the refused claim leaves a goal request behind.
    struct Case {
        const char* what;
        bool emptyRewards;
        const char* failingUri;
        bool goalCompleted;
    };
    for (const Case& c : {Case{"no reward", true, nullptr, false},
                          Case{"achievement unreadable", false, "/achievements/10", false},
                          Case{"claim refused", false, "/achievements/10/claim", true}}) {
        SCOPED_TRACE(c.what);
        // A new manager has no memory of the previous case's run, but the saved step survives, so
        // the finished state is cleared as well. Restart also sets `ends` back to 0.
        Restart();
        manager->SetScriptIsFinished(Tutorial10::kName, false).Result();
        analytics.clear();
        UserWithGems(100);
        if (c.emptyRewards)
            Script("/achievements/10", Json::Parse(R"({"aid":10,"achievement_rewards":[]})"));
        else
            AchievementWithReward(30);
        // Comes after the good answer on purpose: in the second case both are for
        // /achievements/10, and the failure is the one that has to stand.
        if (c.failingUri) Script(c.failingUri, Mirelo::Testing::ServerAnswer{500, std::string("{}")});
        const int from = static_cast<int>(Journal().size());
        Activate(std::make_shared<Tutorial10>(view.Get(), &container));
        ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
        // The checks below are mostly for things that must not happen, so late requests get a
        // second to show up.
        Run(1);

        EXPECT_EQ(Find("PUT /goals/10/complete", from) >= 0, c.goalCompleted);
        // Without a successful claim there is nothing to sync, so the loading view never appears.
        EXPECT_EQ(Find("loading on", from), -1);
        EXPECT_GT(FindLast("touch on"), Find("touch off", from));
        EXPECT_TRUE(share->gameObject().activeSelf());
        EXPECT_FALSE(GemsShown());
        EXPECT_EQ(Logged("reward_get"), nullptr);
        EXPECT_EQ(Stored(Tutorial10::kName), 2) << "the phase counts as done";
        // Sets the claim's answer to a success again, so that a scripted 500 does not stay on the
        // server.
        Script("/achievements/10/claim", Mirelo::Testing::ServerAnswer{200, std::string("{}")});
    }
}

TEST_F(IslandTutorialsTest, Tutorial11OpensTheIslandSelectOnIsland1AfterTheGemProductSync) {
    tracked = Tutorial11::kName;
    // The expected finger position, taken from the switch-island button by the same conversion
    // into a share of the screen.
    const Engine::Vector2 button =
        Tools::ToolBox::ToNativeScreenPointInPercentage(switchIsland->transform());
    Activate(std::make_shared<Tutorial11>(view.Get(), &container));
    // Stops at the dialogue rather than at the end, to look at the select screen while the script
    // is using it.
    ASSERT_TRUE(RunUntil([this] { return Find("TUTORIAL_DIALOGUE") >= 0; }));
    // The select screen is on the island's stack, island 1 in the middle.
    EXPECT_EQ(Navigation::CurrentNavigationStack(select.Get()),
              Navigation::CurrentNavigationStack(view.Get()));
    EXPECT_NE(Navigation::CurrentNavigationStack(select.Get()), nullptr);
    // Indexes start at 0, so island 1 is index 0.
    EXPECT_EQ(select->selectedIndex(), 0);
    EXPECT_EQ(select->nameKey(), "island_1_name");
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));

    // The saved step is 0 at the finger and 2 at the dialogue: the finger and the product sync are
    // saved before the dialogue comes up.
    ExpectInOrder({"touch off", "TUTORIAL_FINGER after step 0", "GET /gem_products/islands",
                   "TUTORIAL_DIALOGUE after step 2", "PUT /goals/11/complete", "touch on"});
    // First and last match being the same line means the touches were given back exactly once.
    EXPECT_EQ(Find("touch on"), FindLast("touch on")) << "touches stay off until the goal";
    const std::vector<Json::Value> overlays = Overlays();
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[0]["type"], 0);
    EXPECT_FLOAT_EQ(overlays[0]["x"].get<float>(), button.x);
    EXPECT_FLOAT_EQ(overlays[0]["y"].get<float>(), button.y);
    // The dialogue's data is the bare text, not an object like the finger's.
    EXPECT_EQ(overlays[1], "text:onboarding_island_2");
    EXPECT_EQ(Stored(Tutorial11::kName), 4);
}

TEST_F(IslandTutorialsTest, Tutorial13ShowsTheTooltipUnderTheShareButtonUntilOneOfItsSignals) {
    struct Case {
        const char* what;
        std::function<void(IslandTutorialsTest&)> closeIt;
    };
    // Three separate ways to close the tooltip; each runs against a tooltip of its own.
    const std::vector<Case> cases = {
        {"island hidden", [](IslandTutorialsTest& t) { t.view->ToggleIslandThemeView(false); }},
        {"share tapped", [](IslandTutorialsTest& t) { Click(*t.share); }},
        {"close tapped", [](IslandTutorialsTest& t) { Click(*t.close); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same script runs three times, which takes a new manager and cleared progress for
        // each case.
        Restart();
        manager->SetScriptIsFinished(Tutorial13::kName, false).Result();
        // The first case leaves the island hidden, and on a hidden island the tooltip closes at
        // once.
        view->ToggleIslandThemeView(true);
        const int from = static_cast<int>(Journal().size());
        Activate(std::make_shared<Tutorial13>(view.Get(), &container));
        Run(1);
        ASSERT_EQ(share->transform().childCount(), 1);
        auto* tooltip = share->transform().GetChild(0).gameObject().GetComponent<ZtTextButton>();
        ASSERT_NE(tooltip, nullptr);
        // No island created on this screen yet.
        EXPECT_EQ(tooltip->text(), "text:island_share_olduser_tooltips_content");
        EXPECT_EQ(Find("PUT /goals/15/complete", from), -1) << "waits for the signal";

        c.closeIt(*this);
        ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
        // Five more frames of 0.02 seconds, so the closed tooltip is gone from the button before
        // its children are counted.
        Run(0.1);
        EXPECT_EQ(share->transform().childCount(), 0);
        EXPECT_GE(Find("PUT /goals/15/complete", from), 0);
        EXPECT_EQ(Stored(Tutorial13::kName), 2);
    }
    // Searched from the start of the journal, so this covers the three cases together.
    EXPECT_EQ(Find("touch"), -1) << "never locks the touches";
}

// The island is hidden before the script starts, so no later change will signal it; the script has
// to notice the present state. The one-second limit fails the test if it waits instead.
TEST_F(IslandTutorialsTest, Tutorial13OnAHiddenIslandClosesAtOnce) {
    view->ToggleIslandThemeView(false);
    Activate(std::make_shared<Tutorial13>(view.Get(), &container));
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }, 1));
    EXPECT_EQ(share->transform().childCount(), 0);
    EXPECT_GE(Find("PUT /goals/15/complete"), 0);
}

TEST_F(IslandTutorialsTest, TheTooltipTextKeys) {
    using Type = Tutorial13::TooltipContentType;
    // The tooltip test above sees the Enter key, with the fixture's "text:" in front of it.
    EXPECT_EQ(Tutorial13::GetKeyByType(Type::Unlock), "island_share_newuser_tooltips_content");
    EXPECT_EQ(Tutorial13::GetKeyByType(Type::Enter), "island_share_olduser_tooltips_content");
    EXPECT_EQ(Tutorial13::GetKeyByType(static_cast<Type>(2)), "");
}

TEST_F(IslandTutorialsTest, AHostThatRefusesOrGarblesOverlaysDoesNotStopTheScript) {
    overlayReply = [](const std::string& name) -> std::optional<std::string> {
        // The finger gets an answer that cannot be parsed, while the dialogue gets a proper
        // refusal. Both must count as the overlay being over, so the goal and the unlocking of the
        // touches still follow.
        if (name == "TUTORIAL_FINGER") return "not json";
        return R"({"result":false})";
    };
    Activate(std::make_shared<Tutorial11>(view.Get(), &container));
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    ExpectInOrder({"touch off", "TUTORIAL_FINGER", "TUTORIAL_DIALOGUE", "PUT /goals/11/complete",
                   "touch on"});
    EXPECT_EQ(Stored(Tutorial11::kName), 4);
}

TEST_F(IslandTutorialsTest, AnUnansweredOverlayHoldsOnlyTheScriptAndARestartResumesIt) {
    UserWithGems(100);
    AchievementWithReward(30);
    // Leaves the pages open without an answer, as if the host had died with them on screen.
    overlayReply = [](const std::string&) { return std::optional<std::string>(); };
    tracked = Tutorial10::kName;
    auto script = Activate(std::make_shared<Tutorial10>(view.Get(), &container));
    Run(5);
    // The script is in phase 1 while the saved step is still 0, because a step is saved only when
    // its phase is over. That is why the restart shows the pages again.
    EXPECT_EQ(script->currentStep(), 1);
    EXPECT_EQ(Stored(Tutorial10::kName), 0);
    EXPECT_EQ(ends, 0);
    // The game goes on meanwhile.
    const double before = runtime.loop().time();
    // An unanswered overlay must not block the frame loop: time has to move on while the script
    // waits.
    Run(1);
    EXPECT_GT(runtime.loop().time(), before);

    Restart();
    // Only new overlays are answered. The first run's pages stay held until the fixture's
    // destructor, so what follows comes from the second run.
    overlayReply = [](const std::string&) { return std::optional<std::string>(kTrue); };
    const int resumed = static_cast<int>(Journal().size());
    Activate(std::make_shared<Tutorial10>(view.Get(), &container));
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    // Searched from `resumed`, because the first run has already journalled the same pages line.
    ExpectInOrder({"TUTORIAL_PAGES after step 0", "PUT /achievements/10/claim", "touch on"},
                  resumed);
    EXPECT_EQ(Stored(Tutorial10::kName), 2);
}

TEST_F(IslandTutorialsTest, ARunStoppedAfterAPhaseResumesWithThatPhase) {
    tracked = Tutorial11::kName;
    // Only phases 1 and 2 are run, so the saved step stops at 2 and the dialogue never comes, as
    // if the process had ended there.
    ASSERT_TRUE(manager->Activate(std::make_shared<Tutorial11>(view.Get(), &container), {1, 2}, {})
                    .Result());
    ASSERT_TRUE(RunUntil([this] { return Stored(Tutorial11::kName) == 2; }));
    EXPECT_EQ(Find("TUTORIAL_DIALOGUE"), -1);
    // Takes the select screen off the stack: phase 2 opened it and will open it again in the
    // resumed run.
    Navigation::NavigationStack::Default().Pop();

    Restart();
    const int resumed = static_cast<int>(Journal().size());
    Activate(std::make_shared<Tutorial11>(view.Get(), &container));
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    // Phase 2 runs again, then the dialog and the goal.
    EXPECT_EQ(Find("TUTORIAL_FINGER", resumed), -1);
    ExpectInOrder({"GET /gem_products/islands", "TUTORIAL_DIALOGUE after step 2",
                   "PUT /goals/11/complete", "touch on"},
                  resumed);
    EXPECT_EQ(Stored(Tutorial11::kName), 4);
}

}  // namespace
}  // namespace Mirelo::Tutorial
