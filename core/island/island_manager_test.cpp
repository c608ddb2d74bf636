/*
 * Runs IslandManager against real files, an asset catalog and a mock server, and judges it from
 * outside. A typical test writes records or content to disk, drives one stream to its end with
 * Run, then compares three places that must agree: the published values, the files, and what the
 * catalog still holds loaded. The fixture subscribes before each test body, so records and
 * analytics events published on the way are collected too. The purchase tests add a product and a
 * user sync that copies the server's unlocks into the user record. Order matters throughout: a
 * record must be on disk before the load that is to publish it.
 */
#include "core/island/island_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/island/island_atlas_prefixs.h"
#include "core/island/level_const.h"
#include "core/state/store_test_fixture.h"
#include "foundation/events/analytics_event.h"
#include "platform/engine/file_util.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"

namespace Mirelo {
namespace {

using SaveSystem::IslandProduct;
using SaveSystem::IslandSaveData;
using SaveSystem::UserSaveData;
using Testing::StoreFixture;

// Catalog keys of the content assets. The UI sheets have keys of their own ("island_1_ui"), so a
// test can tell whether content and sheet were both released or just one of them.
const std::string kContent1 = "island_1_island/data/data.asset";
const std::string kContent2 = "island_2_island/data/data.asset";
const std::string kContent3 = "island_3_island/data/data.asset";

// Base fixture with islands 1, 2 and 3 on disk and none loaded. Tests that need an island that
// cannot load pick an id outside this range.
struct Islands : StoreFixture {
    std::vector<Events::AnalyticsEvent> analytics;
    // Records published after SetUp, in order and including null ones. An empty list therefore
    // means that nothing was published, not merely that the value stayed equal.
    std::vector<IslandManager::Record> statuses;
    // Declared after the two lists, so it is destroyed before them; the callbacks it keeps write
    // into those lists.
    Rx::CompositeDisposable watching;

    void SetUp() override {
        WriteIsland(1);
        WriteIsland(2);
        WriteIsland(3);
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         *events, Events::EventNames::AnalyticsLogEvent)
                         .Subscribe([this](const Events::Event& e) {
                             // Stores a copy of the event, so the list does not depend on how long
                             // the event's arguments live.
                             analytics.push_back(*e.args.at(0).As<Events::AnalyticsEvent>());
                         }));
        // The property replays its present value on subscription; Skip(1) drops that one so that
        // only real publications are recorded.
        watching.Add(islands().IslandStatus().Skip(1).Subscribe(
            [this](const IslandManager::Record& r) { statuses.push_back(r); }));
    }

    Assets::Catalog& catalog() { return Assets::Catalog::Current(); }
    // The user's record, with islands 1 and 2 unlocked and `current` current.
    void MakeUser(int current) {
        // The two unlocked lists run in parallel, one creation time for each island id, so they
        // must be kept at the same length. Island 3 stays locked, which the purchase tests rely
        // on.
        auto record = std::make_shared<UserSaveData>(kUserId);
        record->unlockedIslandIds = {1, 2};
        record->unlockedIslandCreatedTime = {kNow, kNow};
        record->currentIslandId = current;
        // A fatal assertion in a helper returns from the helper alone; the calling test is marked
        // failed but runs on.
        ASSERT_TRUE(Run(users().Update(record)).completed);
    }
    // A record with a single building, gid 1, whose maximum is 3. A buildingLevel of 1 or 2 thus
    // means unfinished, and the level doubles as a marker that shows which saved record was read
    // back.
    static IslandSaveData Progress(int islandId, int buildingLevel) {
        IslandSaveData record(islandId);
        SaveSystem::BuildingProgress progress(1);
        progress.level = buildingLevel;
        progress.maxLevel = 3;
        record.buildingProgresses.push_back(progress);
        return record;
    }
    // LoadIsland completes even when loading fails and then yields the island that was current
    // before. Completion alone proves nothing, so callers must compare the returned asset or its
    // id. A stream that ends without a value gives an empty reference here.
    IslandManager::IslandRef Load(int islandId) {
        auto outcome = Run(islands().LoadIsland(islandId));
        EXPECT_TRUE(outcome.completed) << outcome.message();
        return outcome.values.empty() ? IslandManager::IslandRef() : outcome.values.back();
    }
};

// ---- the current island's record

TEST_F(Islands, TheCurrentIslandsRecordLoadsAndFallsBackToANewOne) {
    MakeUser(2);
    ASSERT_TRUE(Run(islands().InitIslandStatus()).completed);
    ASSERT_NE(islands().IslandStatus().Value(), nullptr);
    EXPECT_EQ(islands().IslandStatus().Value()->islandId, 2) << "a new record, written nowhere";
    EXPECT_FALSE(std::filesystem::exists(RecordPath<IslandSaveData>(2)));

    // Now that a file exists, a second init has to read it instead of keeping the fallback record
    // already published.
    WriteRecord(Progress(2, 1));
    ASSERT_TRUE(Run(islands().InitIslandStatus()).completed);
    EXPECT_EQ(islands().IslandStatus().Value()->buildingProgresses.at(0).level, 1);

    // JSON cut off in the middle cannot be parsed. Init still completes and publishes a new record
    // for island 2; its empty building list shows that the level 1 record from the previous step
    // was not left standing.
    WriteText(RecordPath<IslandSaveData>(2), "{\"islandId\": 2, \"buildingProg");
    ASSERT_TRUE(Run(islands().InitIslandStatus()).completed);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[IslandManager Init Exception:] "));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[IslandManager] "));
    EXPECT_EQ(islands().IslandStatus().Value()->islandId, 2);
    EXPECT_TRUE(islands().IslandStatus().Value()->buildingProgresses.empty());
}

// Saving and publishing are separate outcomes: with island 1 current, a record of island 2 reaches
// the disk but no subscriber, while records of island 1 reach both.
TEST_F(Islands, UpdatePublishesOnlyTheCurrentIslandsRecord) {
    MakeUser(1);
    ASSERT_TRUE(Run(islands().Update(std::make_shared<IslandSaveData>(Progress(2, 2)))).completed);
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(ReadRecord<IslandSaveData>(2)->buildingProgresses.at(0).level, 2);

    auto current = std::make_shared<IslandSaveData>(Progress(1, 1));
    ASSERT_TRUE(Run(islands().Update(current)).completed);
    ASSERT_TRUE(Run(islands().Update(current)).completed);
    ASSERT_EQ(statuses.size(), 2u) << "forced: the same record twice notifies twice";
    EXPECT_EQ(statuses[1], current);

    // A null record completes like a normal update, and the count staying at 2 shows that it does
    // not publish null as "not loaded".
    EXPECT_TRUE(Run(islands().Update(nullptr)).completed);
    EXPECT_EQ(statuses.size(), 2u);
}

TEST_F(Islands, AnyIslandsRecordCanBeReadWithoutPublishing) {
    WriteRecord(Progress(3, 2));
    auto stored = Run(islands().GetIslandStatusById(3));
    ASSERT_EQ(stored.values.size(), 1u);
    // The lookup goes by building gid, not by position in the list, so it needs the index to have
    // been built after reading the file.
    EXPECT_EQ(stored.values[0]->GetBuildingProgress(1).level, 2) << "indexed";
    auto none = Run(islands().GetIslandStatusById(9));
    ASSERT_EQ(none.values.size(), 1u);
    // Island id 0, not the requested 9, is how a caller recognises that nothing was saved. This
    // differs from the init fallback, which carries the current island's id.
    EXPECT_EQ(none.values[0]->islandId, 0);
    EXPECT_TRUE(statuses.empty());
}

TEST_F(Islands, TheCurrentRecordAnswersLevelQueries) {
    MakeUser(1);
    EXPECT_EQ(islands().SumOfCurrentBuildingLevel(), 0) << "no record";
    auto record = std::make_shared<IslandSaveData>(1);
    // Building 4 has level -1 and must be skipped, not added: 2 + 0 + 3 = 5, whereas a plain sum
    // would give 4.
    for (auto [gid, level] : std::vector<std::pair<int, int>>{{1, 2}, {2, 0}, {3, 3}, {4, -1}}) {
        SaveSystem::BuildingProgress progress(gid);
        progress.level = level;
        record->buildingProgresses.push_back(progress);
    }
    ASSERT_TRUE(Run(islands().Update(record)).completed);
    EXPECT_EQ(islands().SumOfCurrentBuildingLevel(), 5);
    EXPECT_TRUE(islands().IsBuildingProgressContainsBuildingAtLevel(3, 3));
    EXPECT_FALSE(islands().IsBuildingProgressContainsBuildingAtLevel(3, 2));
    // A building without any progress is not treated as being at level 0.
    EXPECT_FALSE(islands().IsBuildingProgressContainsBuildingAtLevel(9, 0));
}

TEST_F(Islands, ClearDeletesRecordsAndScreenshots) {
    MakeUser(1);
    WriteRecord(Progress(1, 1));
    WriteRecord(Progress(2, 1));
    // The screenshot belongs to island 2 while the user is on island 1, so the deletion is shown
    // to reach beyond the current island.
    ASSERT_TRUE(
        Run(islands().SaveIslandScreenshot(2, std::make_shared<Gfx::Texture2D>(4, 4))).completed);
    ASSERT_TRUE(Run(islands().Clear()).completed);
    EXPECT_FALSE(std::filesystem::exists(RecordPath<IslandSaveData>(1)));
    EXPECT_FALSE(std::filesystem::exists(RecordPath<IslandSaveData>(2)));
    EXPECT_FALSE(std::filesystem::exists(folder + "/persistent/screenshots/island"));
    // Clear ends with a fresh init, so a non-null record is expected here. It is empty because the
    // saved progress was deleted before the init could read it.
    EXPECT_TRUE(islands().IslandStatus().Value()->buildingProgresses.empty());
}

// ---- island content

TEST_F(Islands, LoadIslandMakesTheIslandCurrentWithItsSheetAndRecord) {
    MakeUser(2);
    WriteRecord(Progress(2, 1));
    IslandManager::IslandRef island = Load(2);
    ASSERT_TRUE(island);
    EXPECT_EQ(island->id, 2);
    EXPECT_EQ(islands().CurrentIsland().Value(), island);
    ASSERT_NE(islands().currentIslandZtAtlas(), nullptr);
    ASSERT_NE(islands().currentIslandZtAtlas()->GetSprite("building_icon_1"), nullptr);
    EXPECT_TRUE(catalog().IsLoaded("island_2_ui"));
    EXPECT_EQ(islands().IslandStatus().Value()->buildingProgresses.at(0).level, 1);

    // Already current and loaded: nothing loads, the same asset comes back.
    const int references = catalog().ReferenceCount(kContent2);
    EXPECT_EQ(Load(2), island);
    EXPECT_EQ(catalog().ReferenceCount(kContent2), references);

    // An island never synced: its record is "not loaded".
    EXPECT_EQ(Load(3)->id, 3);
    // Loading replaces island 2's record with null instead of inventing a new one as init does.
    // Keeping the old record would show island 2's progress on island 3.
    EXPECT_EQ(islands().IslandStatus().Value(), nullptr);
}

TEST_F(Islands, AnIslandThatCannotLoadLeavesTheCurrentOne) {
    IslandManager::IslandRef first = Load(1);
    ASSERT_TRUE(first);
    // Island 7 has neither content nor sheet; island 8 has a sheet but no content. Because both
    // parts load together, the second case can leave a loaded sheet behind, so the failure path
    // has to release it and drop its table entry.
    for (int missing : {7, 8}) {
        if (missing == 8) WriteSheet("island_8_ui", {"a"});  // the sheet alone is there
        IslandManager::IslandRef shown = Load(missing);
        EXPECT_EQ(shown, first) << missing;
        EXPECT_EQ(islands().CurrentIsland().Value(), first) << missing;
        EXPECT_FALSE(islands().islandBundleManager().HasCatalogHandle(missing)) << missing;
        EXPECT_FALSE(catalog().IsLoaded("island_" + std::to_string(missing) + "_ui")) << missing;
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "LoadIsland(7)"));
}

// Island 1's record is published first, at level 2, so that a leftover would be visible. When
// island 2's file cannot be parsed the island still becomes current, but its record reads as not
// loaded.
TEST_F(Islands, ABrokenRecordOfTheLoadedIslandIsNotStoodInForByTheLastOne) {
    MakeUser(1);
    WriteRecord(Progress(1, 2));
    Load(1);
    WriteText(RecordPath<IslandSaveData>(2), "{\"islandId\": 2, \"buil");
    EXPECT_EQ(Load(2)->id, 2);
    EXPECT_EQ(islands().IslandStatus().Value(), nullptr);
}

TEST_F(Islands, ThePreviousAndCurrentIslandsAreReleasedOnce) {
    Load(1);
    Load(2);
    EXPECT_TRUE(catalog().IsLoaded(kContent1)) << "waits in the release slots";
    islands().ReleaseLastIslandData();
    EXPECT_FALSE(catalog().IsLoaded(kContent1));
    EXPECT_FALSE(catalog().IsLoaded("island_1_ui")) << "the sheet goes with its island";
    EXPECT_TRUE(catalog().IsLoaded(kContent2));
    EXPECT_TRUE(catalog().IsLoaded("island_2_ui"));
    // Emptying the log first makes the warning count cover the second release alone.
    log.Clear();
    islands().ReleaseLastIslandData();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u) << "nothing is released twice";

    islands().ReleaseCurrentIslandData();
    EXPECT_FALSE(catalog().IsLoaded(kContent2));
    EXPECT_FALSE(catalog().IsLoaded("island_2_ui"));
    EXPECT_NE(islands().currentIslandZtAtlas(), nullptr) << "the values stay published";
    // The engine unloaded it, so the same island loads again.
    EXPECT_EQ(Load(2)->id, 2);
    EXPECT_TRUE(catalog().IsLoaded(kContent2));
}

// The release slots hold one island. Loading 2 puts island 1 there; loading 3 needs the slot for
// island 2, so island 1 has to be released at that moment or its handle would be lost.
TEST_F(Islands, AnUnreleasedPreviousIslandIsFreedWhenReplaced) {
    Load(1);
    Load(2);
    Load(3);
    EXPECT_FALSE(catalog().IsLoaded(kContent1));
    EXPECT_TRUE(catalog().IsLoaded(kContent2));
    EXPECT_TRUE(catalog().IsLoaded(kContent3));
}

// Sheet handles are kept per island id, so removing island 1's entry must not touch island 2's.
TEST_F(Islands, TheSheetTableReleasesOnlyTheEntryItRemovesOrReplaces) {
    for (int id : {1, 2}) {
        auto sheet = Run(islands().LoadIslandZtAtlas(id));
        ASSERT_EQ(sheet.values.size(), 1u) << sheet.message();
    }
    islands().RelaseCatalogHandle(1);
    EXPECT_FALSE(catalog().IsLoaded("island_1_ui"));
    EXPECT_TRUE(islands().islandBundleManager().HasCatalogHandle(2));
    EXPECT_TRUE(catalog().IsLoaded("island_2_ui"));

    // The second load stores its handle over the first one's, which must be released in the
    // process. The count is then 1; a forgotten handle would leave it at 2 and keep the sheet
    // loaded after its release.
    ASSERT_EQ(Run(islands().LoadIslandZtAtlas(1)).values.size(), 1u);
    ASSERT_EQ(Run(islands().LoadIslandZtAtlas(1)).values.size(), 1u);
    EXPECT_EQ(catalog().ReferenceCount("island_1_ui"), 1);
}

TEST_F(Islands, ACompletedIslandHasEveryStoryBuildingAndInhabitantDone) {
    WriteIsland(5,
                R"("buildings": [{"id": 1}, {"id": 2}],
                   "inhabitants": [{"id": 7}],
                   "storyGraphs": [{"fields": {"storyGid": 9}, "nodes": []}])");
    WriteIsland(6);
    // Builds a record that meets each condition for island 5: building 1 is at 3 of 3, inhabitant
    // 7 is visible and story 9 has a progress. Building 2 is left out on purpose, since a building
    // without a progress does not block completion.
    auto done = [] {
        IslandSaveData record(5);
        SaveSystem::BuildingProgress built(1);
        built.level = 3;
        built.maxLevel = 3;
        record.buildingProgresses.push_back(built);  // building 2 has no progress
        record.visibleCharacterGids = {7};
        SaveSystem::StoryLineProgress story;
        story.storyGid = 9;
        record.storyLineProgresses.push_back(story);
        return record;
    };
    struct Case {
        const char* name;
        int island;
        // Changes the finished record in one respect, so a failing case points at a single
        // condition. The last case replaces the whole record, because island 6 needs one with its
        // own id.
        std::function<void(IslandSaveData&)> change;
        bool want;
    };
    const std::vector<Case> cases = {
        {"all done", 5, [](IslandSaveData&) {}, true},
        {"a story not played", 5, [](IslandSaveData& r) { r.storyLineProgresses.clear(); }, false},
        {"a building below its max level", 5,
         [](IslandSaveData& r) { r.buildingProgresses[0].level = 2; }, false},
        {"an inhabitant not visible", 5, [](IslandSaveData& r) { r.visibleCharacterGids.clear(); },
         false},
        {"an island with nothing to do", 6, [](IslandSaveData& r) { r = IslandSaveData(6); }, true},
    };
    EXPECT_FALSE(islands().CheckIsCurrentIslandCompleted()) << "no island loaded";
    for (const Case& c : cases) {
        // Each case starts from a fresh record and goes through the disk: it is written first and
        // loaded afterwards, since the load is what publishes it.
        IslandSaveData record = done();
        c.change(record);
        WriteRecord(record);
        ASSERT_EQ(Load(c.island)->id, c.island) << c.name;
        ASSERT_NE(islands().IslandStatus().Value(), nullptr) << c.name;
        EXPECT_EQ(islands().CheckIsCurrentIslandCompleted(), c.want) << c.name;
        Load(1);  // so that the next case loads its island and record anew
    }
    // Island 6 counted as complete a moment ago with an empty record. Without the file the load
    // publishes null, and the answer turns false although the island has nothing to do.
    std::filesystem::remove(RecordPath<IslandSaveData>(6));
    Load(6);
    EXPECT_FALSE(islands().CheckIsCurrentIslandCompleted()) << "no record";
}

// ---- screenshots and previews

TEST_F(Islands, ScreenshotsAreSavedAsJpegAndReadWithThePlaceholder) {
    auto texture = std::make_shared<Gfx::Texture2D>(8, 6);
    // A weak reference observes the texture without keeping it alive. Together with the move
    // below, this leaves the manager as the sole owner, so expiry proves that it let go.
    std::weak_ptr<Gfx::Texture2D> watched = texture;
    ASSERT_TRUE(Run(islands().SaveIslandScreenshot(12, std::move(texture))).completed);
    EXPECT_TRUE(watched.expired()) << "the texture is destroyed after writing";
    const std::string path = folder + "/persistent/screenshots/island/12.jpg";
    ASSERT_TRUE(std::filesystem::exists(path));

    WritePlaceholder(12);
    auto shot = Run(islands().GetIslandScreenshot(12));
    ASSERT_EQ(shot.values.size(), 1u) << shot.message();
    ASSERT_GE(shot.values[0].userScreenshotData.size(), 2u);
    // A JPEG file begins with the bytes FF D8, so these two checks show the format that was
    // written, not just that some data came back.
    EXPECT_EQ(shot.values[0].userScreenshotData[0], 0xFF);
    EXPECT_EQ(shot.values[0].userScreenshotData[1], 0xD8);
    ASSERT_NE(shot.values[0].defaultScreenshot, nullptr);
    EXPECT_EQ(shot.values[0].defaultScreenshot->name(), "placeholder_island_12");

    // The two missing files are treated differently: no user screenshot is normal and gives empty
    // bytes, while a missing placeholder fails the stream.
    auto none = Run(islands().GetIslandScreenshot(3));
    ASSERT_EQ(none.values.size(), 1u);
    EXPECT_TRUE(none.values[0].userScreenshotData.empty());
    EXPECT_TRUE(Run(islands().GetIslandScreenshot(40)).error) << "no placeholder";
}

TEST_F(Islands, PreviewsComeInInputOrder) {
    // Fields are island id, product id and price. The ids are given in descending order, so a
    // result sorted by id would be noticed.
    const std::vector<IslandProduct> products = {{3, 30, 300}, {1, 10, 100}};
    auto fromProducts = Run(islands().RequestAllIslandPreviewItemData(products));
    ASSERT_EQ(fromProducts.values.size(), 1u) << fromProducts.message();
    const auto& previews = fromProducts.values[0];
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].islandId, 3);
    EXPECT_EQ(previews[0].productId, 30);
    EXPECT_EQ(previews[0].price, 300);
    EXPECT_EQ(previews[1].islandId, 1);
    EXPECT_EQ(previews[0].screenshot.defaultScreenshot->name(), "placeholder_island_3");
    EXPECT_EQ(previews[0].GetNameKey(), "island_3_name");
    EXPECT_EQ(previews[0].GetDescriptionKey(), "island_3_description");

    auto fromIds = Run(islands().RequestAllIslandPreviewItemData(std::vector<int>{2, 1}));
    ASSERT_EQ(fromIds.values.size(), 1u);
    EXPECT_EQ(fromIds.values[0].at(0).islandId, 2);
    // A list of plain ids carries no product, so product id and price stay 0.
    EXPECT_EQ(fromIds.values[0].at(0).productId, 0);
    EXPECT_EQ(fromIds.values[0].at(0).price, 0);

    // No elements: an empty list at once, before any frame.
    for (auto stream : {islands().RequestAllIslandPreviewItemData(std::vector<int>{}),
                        islands().RequestAllIslandPreviewItemData(std::vector<IslandProduct>{})}) {
        // The flag starts false and no frame is run, so it turns true only if the value arrives
        // during the Subscribe call itself.
        bool empty = false;
        stream.Subscribe([&](const std::vector<IslandPreviewItemData>& v) { empty = v.empty(); });
        EXPECT_TRUE(empty);
    }
    // Island 1 could be previewed, but the missing placeholder of island 40 fails the whole list;
    // no partial result is delivered.
    EXPECT_TRUE(Run(islands().RequestAllIslandPreviewItemData(std::vector<int>{1, 40})).error);
}

// ---- buying islands

struct Purchases : Islands {
    void SetUp() override {
        Islands::SetUp();
        Utility::API::Mock::Product product;
        product.id = 30;
        product.price = 300;
        product.productable_type = std::string(Utility::API::Mock::ProductableType::Island);
        product.productable_id = 103;
        server.data().AddProduct(product);
        MakeUser(1);
        // The server sync as far as the unlocked islands go.
        sync.behaviour = [this](const Testing::FakeUserStatusSync::Call&) {
            // Works on a copy because the published record may be read elsewhere and must not
            // change. The times are refilled to the length of the new id list to keep the two
            // parallel.
            auto record = std::make_shared<UserSaveData>(*users().UserStatus().Value());
            record->unlockedIslandIds = server.data().UnlockedIslandGids();
            record->unlockedIslandCreatedTime.assign(record->unlockedIslandIds.size(), kNow);
            return users().Update(record);
        };
    }
};

TEST_F(Purchases, ABoughtIslandIsLoggedAndUnlockedOnTheServer) {
    auto purchase = Run(islands().PurchaseIsland(3, 30, 300));
    EXPECT_TRUE(purchase.completed) << purchase.message();
    EXPECT_EQ(CountRequests("POST /gem_products/30/purchases"), 1u);
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].name, "island_build");
    EXPECT_EQ(analytics[0].parameters.at("island_id"), 3);
    EXPECT_EQ(analytics[0].parameters.at("cost"), 300);
    EXPECT_TRUE(sync.calls.empty()) << "the unlock arrives with the next sync";
    EXPECT_FALSE(users().UserStatus().Value()->IsIslandUnlocked(3));
}

// Product 99 is unknown to the server, which answers with an error status. The outcome is
// therefore certain and no sync is needed, unlike when the answer is lost.
TEST_F(Purchases, AServerRefusalIsPassedOnWithoutAnEvent) {
    auto purchase = Run(islands().PurchaseIsland(3, 99, 300));
    EXPECT_TRUE(purchase.FailedWith<Utility::APIProvider::IllegalStatusCode>())
        << purchase.message();
    EXPECT_TRUE(analytics.empty());
    EXPECT_TRUE(sync.calls.empty());
}

TEST_F(Purchases, ALostAnswerIsNotResentAndTheUserSyncTellsTheOutcome) {
    // Requests to this path get no answer, yet the server still carries out the purchase, as the
    // unlock checked at the end shows.
    unanswered.insert("/gem_products/30/purchases");
    Testing::Outcome<Rx::Unit> purchase;
    // Subscribed by hand instead of through Run, because the test itself has to let time pass
    // before the failure arrives.
    islands()
        .PurchaseIsland(3, 30, 300)
        .Subscribe([](Rx::Unit) {}, [&](const Rx::Error& e) { purchase.error = e; },
                   [&] { purchase.completed = true; });
    RunFor(31);
    Frames(5);
    EXPECT_EQ(CountRequests("POST /gem_products/30/purchases"), 1u);
    EXPECT_TRUE(purchase.FailedWith<Utility::APIProvider::NetworkUnavailable>())
        << purchase.message();
    ASSERT_EQ(sync.calls.size(), 1u);
    EXPECT_FALSE(sync.calls[0].isRethrow);
    // The caller sees a failure and still finds the island unlocked, since the sync fetched the
    // server's state. Code that reacts to the error should look at the user record before offering
    // the purchase again.
    EXPECT_TRUE(users().UserStatus().Value()->IsIslandUnlocked(3));
    EXPECT_TRUE(analytics.empty());
}

// ---- small pieces

TEST_F(Islands, TheOfflineFlagReplaysAndNotifiesEveryValue) {
    std::vector<bool> seen;
    Rx::ScopedDisposable d =
        islands().offlineModeEvent().Subscribe([&](bool v) { seen.push_back(v); });
    islands().SetOfflineMode(true);
    islands().SetOfflineMode(true);
    islands().SetOfflineMode(false);
    // The leading false is the value replayed on subscription. The two trues in a row show that
    // setting an unchanged value still notifies.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
    EXPECT_FALSE(islands().isOfflineMode());
}

TEST(ZtAtlas, FindsTheFirstSpriteOfANameThenThePackedSheet) {
    auto texture = std::make_shared<Gfx::Texture2D>(8, 4);
    auto sprite = [&](float x, std::string name) {
        return std::make_shared<Gfx::Sprite>(texture, Engine::Rect{x, 0, 4, 4},
                                             Engine::Vector2{0.5f, 0.5f}, 100.0f, std::move(name));
    };
    // Two sprites share one name and differ in their place on the texture. Comparing pointers
    // shows that the one listed first wins.
    auto first = sprite(0, "building_icon_12");
    ZtAtlas atlas({first, sprite(4, "building_icon_12")});
    EXPECT_EQ(atlas.GetSprite(std::string(IslandAtlasPrefixs::BUILDING_ICON_PREFIX) + "12"), first);
    EXPECT_EQ(atlas.GetSprite("Building_icon_12"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(atlas.GetSprite("characters_icon_1"), nullptr);
}

// Levels 0 to 2 give 4, 8 and 12, that is four more per level. Outside that range the count is 0,
// so level 3 does not continue to 16 and -1 is accepted as input.
TEST(LevelConst, ComponentCountsPerLevel) {
    for (auto [level, count] :
         std::vector<std::pair<int, int>>{{-1, 0}, {0, 4}, {1, 8}, {2, 12}, {3, 0}})
        EXPECT_EQ(LevelConst::GetLevelMaxComponentCount(level), count) << level;
}

}  // namespace
}  // namespace Mirelo
