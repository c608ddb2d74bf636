// The chest service against the development mock server (or answers the test
// scripts for one uri): the island and gem openings, the rewards built from
// the local island record and the island's sheet, their analytics events and
// chest id, the errors, a second opening and the sheet's release.
#include "chest/services/chest_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "chest/chest_services.h"
#include "chest/services/building_reward_item_data.h"
#include "chest/services/diary_reward_item_data.h"
#include "core/island/zt_atlas.h"
#include "core/sync/scripted_host_fixture.h"
#include "foundation/events/analytics_event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "foundation/save_system/island_save_data.h"
#include "foundation/save_system/json_repository.h"
#include "platform/assets/catalog.h"
#include "platform/gfx/scene/asset_loaders.h"
#include "platform/gfx/sprite.h"
#include "platform/rx/composite_disposable.h"

namespace Mirelo::ChestScene {
namespace {

namespace fs = std::filesystem;
using SaveSystem::BuildingProgress;
using SaveSystem::BuildingState;
using SaveSystem::IslandSaveData;
using Utility::APIProvider;

// Finds the content folder: MIRELO_SOURCE_DIR wins and is taken without a check that it exists;
// otherwise the search climbs from the working directory to the first folder holding
// content/island_1_ui, so the tests run from a build folder nested anywhere below the sources.
fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/island_1_ui")) return at / "content";
        // The parent of a root folder is the root itself, so without this break a search that
        // finds nothing would never end.
        if (at == at.parent_path()) break;
    }
    return "content";
}

// What one stream delivered.
template <class T>
struct Outcome {
    // Stays empty when the stream fails or is superseded; an empty reward list still counts as one
    // value.
    std::vector<T> values;
    bool completed = false;
    std::exception_ptr error;
    bool ended() const { return completed || error; }
    // Rethrows the kept error to test its type. Returns a copy when it is an E or derives from E,
    // and nullopt both when there was no error and when it was of another type, so a test asserts
    // `error` first where the two must be told apart.
    template <class E>
    std::optional<E> FailedWith() const {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

// A copy of one event's name and parameters. Both getters use at(), so a missing key throws and
// fails the test instead of passing as 0 or an empty text.
struct Logged {
    std::string name;
    Events::AnalyticsEvent::Parameters parameters;
    int Int(const std::string& key) const { return parameters.at(key).get<int>(); }
    std::string Text(const std::string& key) const { return parameters.at(key).get<std::string>(); }
};

// Runs the real services from the container against the fixture's server. Each test seeds or
// scripts answers, saves the local record, opens a chest, then compares the stream's outcome with
// the events gathered in `analytics`.
struct ChestManagerTest : Testing::ScriptedHostFixture {
    std::vector<Logged> analytics;
    Rx::CompositeDisposable watching;

    ChestManagerTest() {
        Gfx::RegisterAssetLoaders();
        Assets::Catalog::Current().SetRoot(ShippedContent());
        ChestServices::Register(container);
        SeedServer();
        // Subscribed before any test body runs, so the chest_open of the first opening is caught.
        // Other analytics events on the bus are dropped, which lets the tests compare exact
        // counts.
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         Get<Events::EventStore>(), Events::EventNames::AnalyticsLogEvent)
                         .Subscribe([this](const Events::Event& e) {
                             const auto* event = e.args.at(0).As<Events::AnalyticsEvent>();
                             if (event &&
                                 (event->name == "chest_open" || event->name == "reward_get"))
                                 analytics.push_back({event->name, event->parameters});
                         }));
    }
    // The subscription writes through `this` into `analytics`, so it has to end before the members
    // and the base fixture are destroyed.
    ~ChestManagerTest() override { watching.Dispose(); }

    ChestManager& chests() { return Get<ChestManager>(); }

    // Island 1 with buildings 1 to 3 and inhabitants 1 and 2, whose diaries 1
    // and 2 the server starts with (page 1 unlocked, 2 to 6 locked).
    void SeedServer() {
        auto& data = server.data();
        // The id (11) and the gid (1) differ on purpose of the lookup: OpenChest, the request uris
        // and the local record all use the gid.
        data.AddIsland(
            {.id = 11, .gid = 1, .title = "one", .has_unlocked = true, .is_current = true});
        for (int gid = 1; gid <= 3; ++gid)
            data.AddBuilding({.gid = gid, .island_id = 1, .title = "b" + std::to_string(gid)});
        data.AddInhabitant({.gid = 1, .name = "a", .island_id = 1});
        data.AddInhabitant({.gid = 2, .name = "b", .island_id = 1});
    }

    // The local record of island 1: building 1 not started (levels 1 and 2
    // need 5 and 10 parts), building 2 at level 2 with 3 parts (levels 1 to
    // 3 need 4, 8 and 12), diary 1 of inhabitant 1.
    static IslandSaveData Record() {
        IslandSaveData record(1);
        // 100 * gid + level gives each state its own number, for example 203 for building 2 at
        // level 3; this holds while levels stay below 100.
        auto state = [](int gid, int level, int parts) {
            BuildingState s(100 * gid + level, gid, gid, level);
            s.requiredBuildingPartsAmount = parts;
            return s;
        };
        record.buildingStates = {state(1, 1, 5), state(1, 2, 10), state(2, 1, 4), state(2, 2, 8),
                                 state(2, 3, 12)};
        // Only building 2 gets a progress entry. Building 1 has states but no progress, which is
        // the case where the service must assume level 0 and no parts.
        BuildingProgress two(2);
        two.level = 2;
        two.maxLevel = 3;
        two.availablePartsAmount = 3;
        record.buildingProgresses = {two};
        record.diaries = {{.gid = 1, .inhabitantGid = 1, .diaryPagesCount = 3}};
        return record;
    }
    static void Save(const IslandSaveData& record) {
        // Must run before the opening it serves, because building names, levels and diary owners
        // in the rewards come from this record and not from the answer.
        SaveSystem::JsonRepository<IslandSaveData> repository;
        repository.Insert(record).Result();
    }

    // Subscribes without running any frames, so a test can look at a stream that is still pending.
    // The callbacks share ownership of the outcome, so it stays valid however long `watching`
    // keeps the subscription.
    template <class T>
    std::shared_ptr<Outcome<T>> Listen(const Rx::Observable<T>& stream) {
        auto outcome = std::make_shared<Outcome<T>>();
        watching.Add(stream.Subscribe([outcome](const T& v) { outcome->values.push_back(v); },
                                      [outcome](const Rx::Error& e) { outcome->error = e; },
                                      [outcome] { outcome->completed = true; }));
        return outcome;
    }
    // Subscribes first, as the stream is hot, then runs frames until it ends. After 400 frames it
    // gives up and returns an outcome with neither `completed` nor `error` set, so a stuck opening
    // shows as a failed assertion and not as a hang.
    template <class T>
    Outcome<T> Run(const Rx::Observable<T>& stream) {
        auto outcome = Listen(stream);
        for (int i = 0; i < 400 && !outcome->ended(); ++i)
            Frames(1);
        return *outcome;
    }

    // Counts the requests whose uri matches exactly over the whole test so far; repeated tries of
    // one opening count separately.
    size_t Sent(const std::string& uri) const {
        size_t n = 0;
        for (const auto& sent : NetworkUris())
            n += sent == uri;
        return n;
    }

    // An answer body of the open-chest form.
    static Json::Value Answer(Json::Value parts, Json::Value pages, int gems) {
        // The first three fields are fixed because the rewards do not depend on them. The gem
        // chest's test uses the same form with empty lists.
        return {{"next_chest_with_key_at", "2024-05-01T10:00:00.000Z"},
                {"keys_left", 2},
                {"water_energy", 1},
                {"building_parts", std::move(parts)},
                {"diary_pages", std::move(pages)},
                {"gem_amount", gems}};
    }
};

const std::string kOpenIsland1 = "/islands/1/open_chest_with_key";
const std::string kOpenGem = "/unlocks/open_gem_chest_with_key";

// ---- island chest

TEST_F(ChestManagerTest, AnIslandChestGivesPartsThenPagesThenGemsWithOneChestId) {
    Save(Record());
    Outcome<RewardItems> outcome = Run(chests().OpenChest(1));
    ASSERT_TRUE(outcome.completed) << (outcome.error ? "failed" : "did not end");
    ASSERT_EQ(outcome.values.size(), 1u);
    const RewardItems& items = outcome.values[0];

    // The mock server gives 10 parts of buildings 1 and 2, page 2 of diary 1
    // and 99 gems.
    ASSERT_EQ(items.size(), 4u);
    ASSERT_EQ(items[0]->type(), RewardItemType::BuildingPart);
    ASSERT_EQ(items[1]->type(), RewardItemType::BuildingPart);
    ASSERT_EQ(items[2]->type(), RewardItemType::Diary);
    ASSERT_EQ(items[3]->type(), RewardItemType::Gem);

    struct Part {
        int buildingId, oldCount, maxCount;
        bool isNew;
    };
    // Building 1 has no progress, so its next level is 0 + 1 = 1, which needs 5. Building 2 is at
    // level 2 with 3 parts, so level 3 counts, which needs 12. oldCount is the stock before the
    // chest: the 10 parts won are not added to it.
    const Part parts[] = {{1, 0, 5, true}, {2, 3, 12, false}};
    for (int i = 0; i < 2; ++i) {
        // The cast is unchecked; the type assertions above make it valid.
        const auto& part = static_cast<const BuildingRewardItemData&>(*items[i]);
        EXPECT_EQ(part.buildingId, parts[i].buildingId);
        EXPECT_EQ(part.oldCount, parts[i].oldCount) << part.buildingId;
        EXPECT_EQ(part.maxCount, parts[i].maxCount) << part.buildingId;
        EXPECT_EQ(part.isNew(), parts[i].isNew) << part.buildingId;
        EXPECT_EQ(part.count(), 10);
        ASSERT_NE(part.icon, nullptr);
        EXPECT_EQ(part.icon->name(), "building_icon_" + std::to_string(part.buildingId));
    }
    // The answer names only the page and its diary. The character comes from the local record,
    // where diary 1 belongs to inhabitant 1, and it also picks the icon.
    const auto& page = static_cast<const DiaryRewardItemData&>(*items[2]);
    EXPECT_EQ(page.diaryGid, 1);
    EXPECT_EQ(page.diaryPageGid, 2);
    EXPECT_EQ(page.characterGid, 1);
    EXPECT_EQ(page.count(), 1);
    EXPECT_TRUE(page.isNew());
    ASSERT_NE(page.icon, nullptr);
    EXPECT_EQ(page.icon->name(), "characters_icon_1");
    EXPECT_EQ(items[3]->count(), 99);
    EXPECT_FALSE(items[3]->isNew());

    // One chest_open plus one reward_get for each of the four items.
    ASSERT_EQ(analytics.size(), 5u);
    EXPECT_EQ(analytics[0].name, "chest_open");
    EXPECT_EQ(analytics[0].Int("island_id"), 1);
    // Read from the first event and not compared with a fixed number, since the id depends on the
    // process's random seed and the current time.
    const int chestId = analytics[0].Int("chest_id");
    const std::vector<std::pair<std::string, int>> rewards = {
        {"parts_1", 10}, {"parts_2", 10}, {"diary_2", 1}, {"gem", 99}};
    for (size_t i = 0; i < rewards.size(); ++i) {
        // Entry 0 is the chest_open, so reward i sits at i + 1, in the same order as the items.
        const Logged& event = analytics[i + 1];
        EXPECT_EQ(event.name, "reward_get");
        EXPECT_EQ(event.Text("reward_name"), rewards[i].first);
        EXPECT_EQ(event.Int("amount"), rewards[i].second);
        EXPECT_EQ(event.Text("source"), "chest");
        EXPECT_EQ(event.Int("chest_id"), chestId);
    }

    EXPECT_EQ(Sent(kOpenIsland1), 1u);
    EXPECT_EQ(Sent("/islands/1/mark_as_current"), 1u) << "the island becomes the current one";
    ASSERT_NE(chests().atlas(), nullptr);
}

TEST_F(ChestManagerTest, RewardsReadTheBuildingsProgressAndNextLevelFromTheLocalRecord) {
    IslandSaveData record = Record();
    auto progress = [](int gid, int level, int parts) {
        BuildingProgress p(gid);
        p.level = level;
        p.availablePartsAmount = parts;
        return p;
    };
    // Building 3: level 0 holding parts. Building 9: at its top level 2.
    record.buildingProgresses.push_back(progress(3, 0, 2));
    record.buildingProgresses.push_back(progress(9, 2, 0));
    // Each triple is building, level and needed parts. Building 9 gets two states with different
    // needs, 7 and 9, so the expected maxCount shows which level was read.
    for (auto [gid, level, parts] : {std::tuple{3, 1, 6}, {9, 1, 7}, {9, 2, 9}}) {
        BuildingState state(100 * gid + level, gid, gid, level);
        state.requiredBuildingPartsAmount = parts;
        record.buildingStates.push_back(state);
    }
    Save(record);
    // The buildings are answered as 9, 3, 2, 1, the reverse of the record's order, so the
    // comparison by index below proves that the rewards follow the answer.
    Script(kOpenIsland1, Answer({{{"building_gid", 9}, {"amount", 1}},
                                 {{"building_gid", 3}, {"amount", 2}},
                                 {{"building_gid", 2}, {"amount", 3}},
                                 {{"building_gid", 1}, {"amount", 4}}},
                                Json::Value::array(), 0));

    Outcome<RewardItems> outcome = Run(chests().OpenChest(1));
    ASSERT_TRUE(outcome.completed);
    struct Expected {
        int buildingId, oldCount, maxCount;
        bool isNew;
        int count;
    };
    // Building 9 is at level 2 and has no level 3 state, so its maxCount falls back to level 2's
    // 9, not level 1's 7. Building 3 looks up level 0 + 1 = 1 and finds 6; its 2 saved parts are
    // enough to make it not new.
    const Expected expected[] = {
        {9, 0, 9, false, 1},   // top level: the highest saved level's need
        {3, 2, 6, false, 2},   // level 0 with parts is not new
        {2, 3, 12, false, 3},  // the next level's need
        {1, 0, 5, true, 4},    // nothing saved: level 0, no parts
    };
    const RewardItems& items = outcome.values.at(0);
    ASSERT_EQ(items.size(), std::size(expected)) << "no gem record for 0 gems";
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& part = static_cast<const BuildingRewardItemData&>(*items[i]);
        EXPECT_EQ(part.buildingId, expected[i].buildingId);
        EXPECT_EQ(part.oldCount, expected[i].oldCount) << part.buildingId;
        EXPECT_EQ(part.maxCount, expected[i].maxCount) << part.buildingId;
        EXPECT_EQ(part.isNew(), expected[i].isNew) << part.buildingId;
        EXPECT_EQ(part.count(), expected[i].count) << part.buildingId;
    }
    // Island 1's sheet has no icon for building 9.
    EXPECT_EQ(static_cast<const BuildingRewardItemData&>(*items[0]).icon, nullptr);
}

TEST_F(ChestManagerTest, AnEmptyAnswerGivesAnEmptyListAfterOneChestOpenEvent) {
    Save(Record());
    Script(kOpenIsland1, Answer(Json::Value::array(), Json::Value::array(), 0));
    Outcome<RewardItems> outcome = Run(chests().OpenChest(1));
    ASSERT_TRUE(outcome.completed);
    // An empty list is still delivered as a value, which sets an empty chest apart from a
    // superseded opening, whose stream completes with none.
    ASSERT_EQ(outcome.values.size(), 1u);
    EXPECT_TRUE(outcome.values[0].empty());
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].name, "chest_open");
}

// Rewards are logged while the list is being built, so those ahead of the bad one have already
// been reported when the opening fails. The caller gets no partial list.
TEST_F(ChestManagerTest, ARewardTheRecordCannotPlaceFailsTheOpeningAfterTheEventsBeforeIt) {
    struct Case {
        const char* what;
        Json::Value answer;
        std::string message;
        size_t rewardEvents;
    };
    // In both cases the first reward can be placed and the second cannot. Building 9 has no
    // progress, so level 0 + 1 = 1 is looked up and named in the message. The 5 gems come last in
    // the order and are never reached.
    const Case cases[] = {
        {"a building without any state",
         Answer({{{"building_gid", 1}, {"amount", 1}}, {{"building_gid", 9}, {"amount", 1}}},
                Json::Value::array(), 5),
         "Building 9 level 1 state was not found.", 1},
        {"a page of a diary the record lacks",
         Answer(Json::Value::array(),
                {{{"gid", 2}, {"diary_gid", 1}}, {{"gid", 4}, {"diary_gid", 2}}}, 5),
         "Diary 2 was not found.", 1},
    };
    Save(Record());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so the events of the case before have to go.
        analytics.clear();
        Script(kOpenIsland1, c.answer);
        Outcome<RewardItems> outcome = Run(chests().OpenChest(1));
        ASSERT_TRUE(outcome.error);
        EXPECT_TRUE(outcome.values.empty());
        try {
            std::rethrow_exception(outcome.error);
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The chest_open plus the single reward placed before the failure: 1 + 1 = 2.
        ASSERT_EQ(analytics.size(), 1 + c.rewardEvents);
        EXPECT_EQ(analytics[0].name, "chest_open");
    }
}

TEST_F(ChestManagerTest, ServerErrorsReachTheCallerAndNothingIsLogged) {
    Save(Record());
    struct Case {
        const char* what;
        Testing::ServerAnswer answer;
        int status;  // of IllegalStatusCode; 0: not that error
    };
    // The first two cases fail on the status alone. The third has status 200, but building_parts
    // is a number where a list is expected, so it fails while the body is read and arrives as a
    // different error type.
    const Case cases[] = {
        {"chest timer not yet run out", {423, R"({"error":"locked"})"}, 423},
        {"no key", {402, R"({"error":"payment"})"}, 402},
        {"a body that is no chest", {200, R"({"building_parts": 7})"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(kOpenIsland1, c.answer);
        Outcome<RewardItems> outcome = Run(chests().OpenChest(1));
        ASSERT_TRUE(outcome.error);
        EXPECT_TRUE(outcome.values.empty());
        if (c.status) {
            auto illegal = outcome.FailedWith<APIProvider::IllegalStatusCode>();
            ASSERT_TRUE(illegal);
            EXPECT_EQ(illegal->statusCode(), c.status);
        } else {
            EXPECT_TRUE(outcome.FailedWith<APIProvider::UnproccessableResponseBody>());
        }
    }
    // `analytics` is not cleared between the cases, so this one check covers all three: chest_open
    // is logged only after a usable answer.
    EXPECT_TRUE(analytics.empty());
}

TEST_F(ChestManagerTest, WithoutConnectionTheOpeningFailsAfterThreeTries) {
    Save(Record());
    GoOffline();
    Outcome<RewardItems> outcome = Run(chests().OpenChest(1));
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.FailedWith<APIProvider::NetworkUnavailable>());
    // One call of OpenChest makes all three tries, and the caller sees a single error after the
    // last. Run's frame limit has to leave room for all of them.
    EXPECT_EQ(Sent(kOpenIsland1), 3u);
    EXPECT_TRUE(analytics.empty());
}

TEST_F(ChestManagerTest, ASecondOpeningEndsTheFirstWithoutAValue) {
    Save(Record());
    // Listen and not Run: no frame may pass here, or the first opening could be answered before
    // the second one starts.
    auto first = Listen(chests().OpenChest(1));
    ASSERT_FALSE(first->ended());
    auto second = Listen(chests().OpenChest(1));
    // Checked before any frame runs, so the first stream must be completed inside the second
    // OpenChest call itself.
    EXPECT_TRUE(first->completed) << "at the second call";
    for (int i = 0; i < 400 && !second->ended(); ++i)
        Frames(1);
    EXPECT_TRUE(first->values.empty());
    ASSERT_TRUE(second->completed);
    EXPECT_EQ(second->values.size(), 1u);
    // The first request may still have reached the server, so the test counts chest_open events,
    // which come from answers that were used, and not requests.
    size_t opened = 0;
    for (const Logged& event : analytics)
        opened += event.name == "chest_open";
    EXPECT_EQ(opened, 1u) << "only one opening's answer is used";
}

TEST_F(ChestManagerTest, ReleasingTheRewardsLetsGoOfTheChestIslandsSheet) {
    auto& catalog = Assets::Catalog::Current();
    // Also shows that a release is allowed at any time, so a screen may call it without knowing
    // whether a chest was opened.
    chests().ReleaseRewardData();  // nothing taken yet: nothing happens
    Save(Record());
    ASSERT_TRUE(Run(chests().OpenChest(1)).completed);
    EXPECT_TRUE(catalog.IsLoaded("island_1_ui"));
    // The opening leaves two things held, the loaded sheet and the island's catalog handle; both
    // are checked again after the release.
    EXPECT_TRUE(Get<IslandManager>().islandBundleManager().HasCatalogHandle(1));

    chests().ReleaseRewardData();
    EXPECT_EQ(chests().atlas(), nullptr);
    EXPECT_FALSE(Get<IslandManager>().islandBundleManager().HasCatalogHandle(1));
    // The sheet leaves the catalog only if the release gives up the handle as well as the
    // manager's own pointer.
    EXPECT_FALSE(catalog.IsLoaded("island_1_ui"));
}

// ---- gem chest

TEST_F(ChestManagerTest, TheGemChestGivesOneGemRecordAndLogsItsRewardAfterward) {
    struct Case {
        const char* what;
        // Without a scripted answer the mock server replies by itself.
        std::optional<Json::Value> scripted;
        int gems;
    };
    const Case cases[] = {
        {"the mock server's gems", std::nullopt, 99},
        {"no gems", Answer(Json::Value::array(), Json::Value::array(), 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        analytics.clear();
        if (c.scripted) Script(kOpenGem, *c.scripted);
        // Sampled inside the value callback, which is why this test subscribes directly and does
        // not use Listen. It pins the order chest_open, value, reward_get; an island opening logs
        // its rewards before the value.
        size_t loggedAtValue = 0;
        auto outcome = std::make_shared<Outcome<std::optional<GemRewardItemData>>>();
        watching.Add(chests().OpenGemChest().Subscribe(
            [&, outcome](const std::optional<GemRewardItemData>& gem) {
                loggedAtValue = analytics.size();
                outcome->values.push_back(gem);
            },
            [outcome](const Rx::Error& e) { outcome->error = e; },
            [outcome] { outcome->completed = true; }));
        for (int i = 0; i < 400 && !outcome->ended(); ++i)
            Frames(1);

        ASSERT_TRUE(outcome->completed);
        ASSERT_EQ(outcome->values.size(), 1u);
        ASSERT_TRUE(outcome->values[0].has_value());
        EXPECT_EQ(outcome->values[0]->type(), RewardItemType::Gem);
        EXPECT_EQ(outcome->values[0]->count(), c.gems);
        EXPECT_EQ(loggedAtValue, 1u) << "only chest_open before the value";
        // The reward_get is logged for 0 gems too, matching the record that is always present; an
        // island chest with 0 gems gives neither.
        ASSERT_EQ(analytics.size(), 2u);
        EXPECT_EQ(analytics[0].name, "chest_open");
        // A gem chest belongs to no island and logs 0 in its place.
        EXPECT_EQ(analytics[0].Int("island_id"), 0);
        EXPECT_EQ(analytics[1].Text("reward_name"), "gem");
        EXPECT_EQ(analytics[1].Int("amount"), c.gems);
        EXPECT_EQ(analytics[1].Int("chest_id"), analytics[0].Int("chest_id"));
    }
    // The full list over both cases is one opening request each, so no mark_as_current and no
    // repeated try is among them.
    EXPECT_EQ(NetworkUris(), std::vector<std::string>(2, kOpenGem))
        << "the gem path sends nothing else";
}

TEST_F(ChestManagerTest, AGemChestRefusalReachesTheCaller) {
    // The refusal has no body, so the status alone must be enough to produce the error.
    Script(kOpenGem, Testing::ServerAnswer{402, std::nullopt});
    auto outcome = Run(chests().OpenGemChest());
    auto illegal = outcome.FailedWith<APIProvider::IllegalStatusCode>();
    ASSERT_TRUE(illegal);
    EXPECT_EQ(illegal->statusCode(), 402);
    EXPECT_TRUE(outcome.values.empty());
    EXPECT_TRUE(analytics.empty());
}

// ---- chest id

TEST(ChestId, FoldsEachPartToThirtyTwoBitsAndMixesBothIntoTheSeed) {
    // Below 2^32, so its high half is 0 and folding leaves it unchanged; the expected values can
    // use it directly.
    const int64_t now = 1714521600;
    // 42 + 2^32 folds to 42 ^ 1 = 43.
    EXPECT_EQ(ChestManager::ChestId(7, 42 + (int64_t{1} << 32), now),
              ChestManager::ChestId(7, 43, now));
    // Hand-computed: seed 0 mixes to 42, then ((42 <<< 5) + 42) ^ now.
    EXPECT_EQ(ChestManager::ChestId(0, 42, now), static_cast<int32_t>((42 * 32 + 42) ^ now));
    // The seed and the time each change the id on their own, so openings by one user in different
    // seconds of a run differ here.
    EXPECT_NE(ChestManager::ChestId(1, 42, now), ChestManager::ChestId(2, 42, now));
    EXPECT_NE(ChestManager::ChestId(1, 42, now), ChestManager::ChestId(1, 42, now + 1));
    EXPECT_EQ(ChestManager::ProcessSeed(), ChestManager::ProcessSeed());
}

// ---- records

TEST(RewardItemData, TextKeysAndFixedFields) {
    BuildingRewardItemData part(7, 1, 5, false, 2, nullptr);
    EXPECT_EQ(part.GetNameKey(), "building_7_name");
    EXPECT_EQ(part.GetDescriptionKey(), "building_7_description");
    // A building record's count and new mark can be changed after it is built, while a diary
    // page's are fixed.
    part.SetCount(4);
    part.SetIsNew(true);
    EXPECT_EQ(part.count(), 4);
    EXPECT_TRUE(part.isNew());

    // Three different ids show which one each key uses: the name takes the character's 3 and the
    // title the page's 12, never the diary's 1.
    DiaryRewardItemData page(1, 12, 3, nullptr);
    EXPECT_EQ(page.GetCharacterNameKey(), "cha_3_name");
    EXPECT_EQ(page.GetDiaryPageTitleKey(), "diary_12_title");
}

}  // namespace
}  // namespace Mirelo::ChestScene
