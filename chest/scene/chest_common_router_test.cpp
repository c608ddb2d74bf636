// The chest flow: which islands are offered, the island and gem paths end to
// end against the mock server with the host calls and requests in order, the
// scene's results, the backdrop tap, the tutorial's ways out, and the back
// key refused while a chest router is attached.
#include "chest/scene/chest_common_router.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "chest/chest_test_fixture.h"
#include "chest/services/gem_reward_item_data.h"
#include "foundation/save_system/user_save_data.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/scene_router_context_stack_element.h"

namespace Mirelo::ChestScene {
namespace {

using Reason = ChestCommonRouter::LeaveReason;

// One save record and the island ids it should offer; the order of `offered` counts, since whole
// vectors are compared.
struct IdsCase {
    const char* name;
    std::vector<int> partsLeft;
    std::vector<int> diariesLeft;
    std::vector<int> offered;
};

// In the first case 3 and 1 come from the parts list, then the diary list adds just 5, because 1
// is already there. In the fourth, 99, 0 and 15 are dropped and 14 stays.
TEST(ChestCommonUIViewModelIslands, PartsFirstThenDiariesOnceEachSupportedOnly) {
    const IdsCase cases[] = {
        {"parts then new diary islands", {3, 1}, {1, 5}, {3, 1, 5}},
        {"diaries only", {}, {4, 2}, {4, 2}},
        {"repeats once", {2, 2}, {2}, {2}},
        {"unsupported dropped", {99, 0, 14}, {15}, {14}},
        {"nothing left", {}, {}, {}},
    };
    for (const IdsCase& c : cases) {
        SaveSystem::UserSaveData record;
        record.islandGidsWithBuildingPartsLeft = c.partsLeft;
        record.islandGidsWithDiariesLeft = c.diariesLeft;
        EXPECT_EQ(ChestCommonUIViewModel::AvailableChestIslandIds(record), c.offered) << c.name;
    }
}

// A server answer to an opening with no parts and no diary pages, so gems are the one reward it
// can produce. An amount of 0 still yields a gem reward, with count 0.
Json::Value ChestAnswer(int gems) {
    Json::Value body = Json::Value::object();
    body["next_chest_with_key_at"] = "2030-01-01T00:00:00Z";
    body["keys_left"] = 0;
    body["water_energy"] = 0;
    body["building_parts"] = Json::Value::array();
    body["diary_pages"] = Json::Value::array();
    body["gem_amount"] = gems;
    return body;
}

// Keeps two records of a flow: `journal`, the host calls written as short lines, and `screens`,
// the routers seen while the test runs frames. The mutex lets host calls be recorded on one thread
// while the test reads on another; `screens` is filled by the test's own polling and needs none.
struct ChestFlowTest : Testing::ChestFixture {
    std::mutex journalMutex;
    std::vector<std::string> journal;
    // Every kind of chest router that became current, in order.
    std::vector<std::string> screens;

    ChestFlowTest() {
        onHostCall = [this](const Java::RecordedCall& call) {
            std::string line;
            if (call.method == "setLoadingViewEnable") {
                line = std::string("loading ") + (call.args.at(0).Get<bool>() ? "on" : "off");
            } else if (call.method == "sendRequest") {
                const std::string name = call.args.at(1).Get<std::string>();
                Json::Value payload = Json::Parse(call.args.at(2).Get<std::string>());
                // A network request becomes its method and path, such as "PUT
                // /islands/1/open_chest_with_key", so tests can search by prefix. A data sync
                // keeps its foreground flag, and other requests are noted by name, such as
                // "DIALOG".
                if (name == "NETWORK")
                    line = payload.value("method", std::string()) + " " +
                           payload.value("uri", std::string());
                else if (name == "DATA_SYNC")
                    line = std::string("DATA_SYNC ") +
                           (payload.value("isForeground", false) ? "foreground" : "background");
                else
                    line = name;
            }
            // Host calls of other methods leave the line empty and are not recorded.
            if (line.empty()) return;
            std::lock_guard lock(journalMutex);
            journal.push_back(line);
        };
    }

    // Returns a copy made under the lock, so callers can walk it while new calls are still being
    // added.
    std::vector<std::string> Journal() {
        std::lock_guard lock(journalMutex);
        return journal;
    }
    // Index of the first entry at or after `from` that starts with `prefix`;
    // -1 when none.
    int Find(const std::string& prefix, int from = 0) {
        // Searches one snapshot. A negative `from` counts as 0, so a search chained on one that
        // found nothing starts from the beginning.
        std::vector<std::string> lines = Journal();
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return i;
        return -1;
    }

    // The checks follow the order of the flow and the last match wins, so with two routers current
    // the later screen is named. A screen seen on many polls in a row is noted once.
    void NoteScreen() {
        std::string name;
        if (Current<ChestRouter>()) name = "key";
        if (Current<ChestSelectRouter>()) name = "select";
        if (Current<ChestGemRouter>()) name = "gem";
        if (Current<ChestRewardRouter>()) name = "reward";
        if (Current<ChestRewardResultRouter>()) name = "result";
        if (!name.empty() && (screens.empty() || screens.back() != name)) screens.push_back(name);
    }
    // Notes the current screen before each test of `done`, so screens passed on the way are
    // recorded too, not just the one waited for.
    template <class F>
    bool Until(F done, double seconds = 15) {
        return RunUntil(
            [&] {
                NoteScreen();
                return done();
            },
            seconds);
    }

    // Opens the scene and runs until the key screen can be opened, then one more frame. It uses
    // EXPECT_TRUE because ASSERT_TRUE needs a function that returns void.
    ChestUIView& ReadyKeyScreen() {
        OpenChestScene();
        EXPECT_TRUE(Until([this] {
            return KeyScreen() && KeyScreen()->state() == ChestUIView::BtnState::ReadyToOpen;
        }));
        Run(kFrame);
        return *KeyScreen();
    }
    bool SceneLoaded() { return world().GetSceneByName(ChestSceneRouterContext::kSceneName); }
    static Engine::World& world() { return Engine::World::Current(); }
};

TEST_F(ChestFlowTest, TheIslandPathSyncsOpensResyncsThenRevealsAndSumsUp) {
    // Island 1 is the one island with rewards left, so the key screen leads to the select screen
    // with a single item.
    ScriptChestStatus(1, 0, -10, {1});
    Script("/islands/1/open_chest_with_key", ChestAnswer(5));
    ChestUIView& key = ReadyKeyScreen();
    ASSERT_TRUE(SceneLoaded());
    Click(*key.btnOpenChest);
    ASSERT_TRUE(Until([this] { return Current<ChestSelectRouter>() != nullptr; }));
    Run(0.5);
    ChestSelectUIView* select = Current<ChestSelectRouter>()->GetView().Get();
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->items().size(), 1u);
    EXPECT_EQ(select->items()[0].islandId, 1);

    // Marks where the opening starts in the journal; searches from here skip the loading and sync
    // calls made while the scene was being set up.
    const int before = static_cast<int>(Journal().size());
    Click(*select->btnOpen);
    ASSERT_TRUE(Until([this] { return Current<ChestRewardRouter>() != nullptr; }));
    // One card, then the tap that ends the reveal.
    ASSERT_TRUE(Until([this] {
        TapScreen();
        Run(0.3);
        NoteScreen();
        return Current<ChestRewardResultRouter>() != nullptr;
    }));

    const int on = Find("loading on", before);
    const int dataSync = Find("DATA_SYNC", before);
    // Starts at the data sync, not at `before`, because the same request can appear more than once
    // and the one that follows the data sync is meant.
    const int fullSync = Find("GET /unlocks/chest_with_key_status", dataSync);
    const int open = Find("PUT /islands/1/open_chest_with_key", before);
    const int island = Find("GET /islands/1/status", open);
    // The opening marks the island current, which syncs the user too; the
    // flow's own user sync follows the island sync.
    const int user = Find("GET /unlocks/chest_with_key_status", island);
    const int off = Find("loading off", before);
    ASSERT_GE(on, 0);
    EXPECT_EQ(Journal()[dataSync], "DATA_SYNC foreground");
    // The strict chain also proves that each later entry was found: a missing one is -1, which
    // cannot be above `on`.
    EXPECT_LT(on, dataSync);
    EXPECT_LT(dataSync, fullSync);
    EXPECT_LT(fullSync, open);
    EXPECT_LT(open, island);
    EXPECT_LT(island, user);
    EXPECT_LT(user, off);
    // One loading period spans the whole opening, with no second switch-on between the syncs.
    EXPECT_EQ(Find("loading on", on + 1), -1);

    auto summary = Current<ChestRewardResultRouter>();
    ChestRewardResultUIView* view = summary->GetView().Get();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->viewModel->Rewards().size(), 1u);
    EXPECT_EQ(view->viewModel->Rewards()[0]->type(), RewardItemType::Gem);
    EXPECT_EQ(view->viewModel->Rewards()[0]->count(), 5);
    EXPECT_EQ(screens, (std::vector<std::string>{"key", "select", "reward", "result"}));

    Run(1);
    Click(*view->btnIsland);
    // Waits for both, because the result can arrive before the last router has detached and the
    // scene has unloaded.
    ASSERT_TRUE(Until([this] { return result.has_value() && !SceneLoaded(); }));
    EXPECT_EQ(*result, Reason::OnRewardResultEnd);
}

TEST_F(ChestFlowTest, WithNoIslandLeftTheGemChestLeadsStraightToTheSummary) {
    // Island 99 has rewards left but no content in this build.
    ScriptChestStatus(1, 0, -10, {99});
    Script("/unlocks/open_gem_chest_with_key", ChestAnswer(0));
    ChestUIView& key = ReadyKeyScreen();
    Click(*key.btnOpenChest);
    ASSERT_TRUE(Until([this] { return Current<ChestGemRouter>() != nullptr; }));
    Run(0.5);
    ChestGemUIView* gem = Current<ChestGemRouter>()->GetView().Get();
    ASSERT_NE(gem, nullptr);

    const int before = static_cast<int>(Journal().size());
    Click(*gem->btnOpen);
    ASSERT_TRUE(Until([this] { return Current<ChestRewardResultRouter>() != nullptr; }));
    const int dataSync = Find("DATA_SYNC foreground", before);
    const int open = Find("PUT /unlocks/open_gem_chest_with_key", before);
    // Searched from `before` and not from `open`: a user sync made ahead of the opening would be
    // found first and fail the comparison below.
    const int user = Find("GET /unlocks/chest_with_key_status", before);
    ASSERT_GE(dataSync, 0);
    EXPECT_LT(Find("loading on", before), dataSync);
    EXPECT_LT(dataSync, open);
    // No full sync on the gem path: the only user sync comes after the opening.
    EXPECT_LT(open, user);
    EXPECT_LT(user, Find("loading off", before));

    auto summary = Current<ChestRewardResultRouter>();
    const RewardItems& rewards = summary->GetView()->viewModel->Rewards();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->type(), RewardItemType::Gem);
    // An amount of 0 still reaches the summary as one gem reward.
    EXPECT_EQ(rewards[0]->count(), 0);
    // The gem chest's rewards skip the reveal, so "reward" is not among the screens.
    EXPECT_EQ(screens, (std::vector<std::string>{"key", "gem", "result"}));

    Run(1);
    Click(*summary->GetView()->btnBack);
    ASSERT_TRUE(Until([this] { return result.has_value() && !SceneLoaded(); }));
    EXPECT_EQ(*result, Reason::OnRewardResultEnd);
}

// The server refuses the opening with status 423. The player gets a dialog, the loading view goes
// off and the scene unloads with Error instead of staying on the select screen.
TEST_F(ChestFlowTest, AFailedIslandOpeningEndsTheSceneWithAnError) {
    ScriptChestStatus(1, 0, -10, {1});
    Script("/islands/1/open_chest_with_key", Mirelo::Testing::ServerAnswer{423, "{}"});
    ChestUIView& key = ReadyKeyScreen();
    Click(*key.btnOpenChest);
    ASSERT_TRUE(Until([this] { return Current<ChestSelectRouter>() != nullptr; }));
    Run(0.5);
    Click(*Current<ChestSelectRouter>()->GetView()->btnOpen);
    ASSERT_TRUE(Until([this] { return result.has_value() && !SceneLoaded(); }));
    EXPECT_EQ(*result, Reason::Error);
    auto dialogs = Dialogs();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back()["title"], "text:warning_unable_open_chest_title");
    EXPECT_EQ(dialogs.back()["content"], "text:warning_chest_time_wrong_content");
    // The dialog is the last host call: nothing more is requested once the opening has failed.
    EXPECT_EQ(Journal().back(), "DIALOG");
    EXPECT_GE(Find("loading off", Find("PUT /islands/1/open_chest_with_key")), 0);
}

TEST_F(ChestFlowTest, AnUnconfirmedDataSyncLeavesTheSelectScreenUp) {
    ScriptChestStatus(1, 0, -10, {1});
    ChestUIView& key = ReadyKeyScreen();
    Click(*key.btnOpenChest);
    ASSERT_TRUE(Until([this] { return Current<ChestSelectRouter>() != nullptr; }));
    Run(0.5);
    // Replaced only now, so the syncs made while the scene opened were answered as usual and just
    // the one for this opening reports no success.
    dataSync = [](const std::string&) { return std::string(R"({"success":false})"); };
    const int before = static_cast<int>(Journal().size());
    Click(*Current<ChestSelectRouter>()->GetView()->btnOpen);
    // A fixed run instead of a wait, since the point is that nothing further happens: no opening
    // request, no result, and the same screen still up.
    Run(2);
    EXPECT_NE(Current<ChestSelectRouter>(), nullptr);
    EXPECT_GE(Find("loading off", before), 0);
    EXPECT_EQ(Find("PUT /islands/1/open_chest_with_key", before), -1);
    EXPECT_FALSE(result.has_value());
}

// The second tap comes 0.2 seconds after the first, before the scene's end is awaited. It must not
// raise the event again, hence one counted tap and one result.
TEST_F(ChestFlowTest, ABackdropTapOnTheKeyScreenEndsTheSceneOnce) {
    ScriptChestStatus(1, 0, -10);
    ReadyKeyScreen();
    auto common = context->chestCommonUIViewModel();
    ASSERT_NE(common, nullptr);
    int taps = 0;
    Rx::Disposable counting = common->OnClickDimEvent().Subscribe([&](Rx::Unit) { ++taps; });
    ChestCommonUIView* backdrop = context->chestSceneCommon.Get();
    ASSERT_NE(backdrop, nullptr);
    Click(*backdrop->btnDimView);
    Run(0.2);
    Click(*backdrop->btnDimView);
    ASSERT_TRUE(Until([this] { return result.has_value() && !SceneLoaded(); }));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(*result, Reason::OnClickDim);
    counting.Dispose();
}

TEST_F(ChestFlowTest, TheBackKeyIsRefusedWhileAChestRouterIsAttached) {
    ScriptChestStatus(1, 0, -10);
    auto stack = Mirelo::Navigation::NavigationStack::Create();
    OpenChestScene();
    // The stack element wraps the same context the chest routers are attached to, which is how the
    // stack can tell that the scene is in use.
    auto element = std::make_shared<Tavrinex::Navigation::SceneRouterContextStackElement>(context);
    stack->Push(Mirelo::Navigation::NavigationStack::Element(
        std::shared_ptr<Mirelo::Navigation::IStackElement>(element)));
    ASSERT_TRUE(Until([this] { return KeyScreen() != nullptr; }));
    // A refused pop returns false and leaves the element on the stack, so the count stays at 1.
    EXPECT_FALSE(stack->Pop());
    EXPECT_EQ(stack->Count(), 1);

    Current<ChestRouter>()->Dismiss(ChestRouter::LeaveReason::OnClickDim);
    ASSERT_TRUE(Until([this] { return result.has_value() && !SceneLoaded(); }));
    Run(0.2);
    // The element took itself off once the scene had unloaded.
    EXPECT_EQ(stack->Count(), 0);
}

TEST_F(ChestFlowTest, LeaveAndDoNothingClosesOnlyTheKeyScreen) {
    ReadyKeyScreen();
    // Held as a Ref and not as a plain reference, so the test can ask afterwards whether the view
    // still exists.
    Engine::Ref<ChestUIView> key(*KeyScreen());
    Current<ChestRouter>()->Dismiss(ChestRouter::LeaveReason::LeaveAndDoNothing);
    Run(1.5);
    EXPECT_FALSE(key);
    EXPECT_TRUE(SceneLoaded());
    EXPECT_FALSE(result.has_value());
    // The backdrop stays visible and the scene loaded: this reason leads to no Dismiss of the root
    // router, so nothing fades out.
    ASSERT_TRUE(context->chestSceneCommon);
    EXPECT_TRUE(context->chestSceneCommon->gameObject().activeSelf());
    EXPECT_EQ(Requests("DIALOG"), 0u);
}

TEST_F(ChestFlowTest, TheTutorialsSelectResultOnlyClosesTheSelectScreen) {
    ScriptChestStatus(1, 0, -10, {1});
    ChestUIView& key = ReadyKeyScreen();
    Click(*key.btnOpenChest);
    ASSERT_TRUE(Until([this] { return Current<ChestSelectRouter>() != nullptr; }));
    Run(0.5);
    // Index -1, no rewards, and the do-nothing flag set. The root router checks that flag first
    // and returns; without it the missing rewards would end the scene with Error.
    Current<ChestSelectRouter>()->Dismiss(ChestSelectResult(-1, std::nullopt, true));
    Run(1.5);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(SceneLoaded());
    // Neither the reveal nor the gem chest follows, and the key screen is not opened again.
    EXPECT_EQ(screens, (std::vector<std::string>{"key", "select"}));
}

}  // namespace
}  // namespace Mirelo::ChestScene
