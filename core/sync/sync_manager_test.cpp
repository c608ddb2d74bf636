/*
 * Drives SyncManager from outside: each test scripts the server's and the host's answers, runs a
 * sync to its end and then compares the stores' published records, the save files, the issued
 * requests and the log. Local saves and server answers carry different values on purpose (gems 7
 * against 120, energy per key 6 against 4), so a single value tells which source a store ended up
 * with. Most tests script the good server first and then replace one answer, an order that matters
 * because the later script for a uri wins. Work advances only as frames are run, so a stream or
 * task is run to its end before its result is read. The last test leaves the scripted host and
 * builds the container through its own SetUp.
 */
#include "core/sync/sync_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sync/scripted_host_fixture.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "foundation/utility/time_stamp_util.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo::Testing {
namespace {

using Json::Value;
using SaveSystem::UserSaveData;

// Save folders, one per store. Within a folder the key tells the records apart: the user's id for
// the user record, the island's gid for an island, and 0 for the constants and the price list,
// which have one record each.
constexpr const char* kUserFolder = "Mirelo.SaveSystem.UserSaveData";
constexpr const char* kIslandFolder = "Mirelo.SaveSystem.IslandSaveData";
constexpr const char* kConstantsFolder = "Mirelo.SaveSystem.GameConstantsSaveData";
constexpr const char* kPricesFolder = "Mirelo.SaveSystem.GemProductSaveData";

// Stores the runtime's folders for the stores, and forgets them after.
struct PersistencePathsScope {
    // Paths are static state shared by the whole process, so they must be set before a store
    // touches its files and reset before another test runs with a different runtime.
    explicit PersistencePathsScope(Engine::Runtime& runtime) {
        SaveSystem::PersistencePaths::SetPersistentDataPath(
            runtime.application().persistentDataPath());
    }
    ~PersistencePathsScope() { SaveSystem::PersistencePaths::Reset(); }
};

Value Parse(const char* text) {
    return Json::Parse(text);
}

// Holds the scripted good server and short reads of the stores. The scripted ids and gids differ
// for islands (11 and 12 against 1 and 2), so a record that took the wrong one shows up.
class SyncManagerTest : public ScriptedHostFixture {
  protected:
    // A server that knows user 42 with islands 1 and 2 unlocked, 2 current.
    void ScriptServer() {
        // The chest status below carries the same two members with the value 1. A constants store
        // showing 4 and 7200 therefore took them from this answer and not from that one.
        Script("/gaming_constants",
               Parse(R"({"water_energy_per_key":4,"chest_with_key_interval":7200})"));
        Script("/users/42/gem", Parse(R"({"gem":120})"));
        Script("/users/42/charity_energy", Parse(R"({"charity_energy":9})"));
        Script("/islands/unlocked?with_created_at=true",
               Parse(R"([{"gid":1,"created_at":"2024-05-01T00:00:00Z"},
                         {"gid":2,"created_at":"2024-05-02T00:00:00Z"}])"));
        // The id 12 and the gid 2 name the same island; the user record must keep 2, because the
        // island requests and the island saves go by gid.
        Script("/islands/current", Parse(R"({"id":12,"gid":2,"title":"Two"})"));
        Script("/islands/seen", Parse("[1, 2]"));
        Script("/islands/finished", Parse("[1]"));
        Script("/unlocks/chest_with_key_status",
               Parse(R"({"next_chest_with_key_at":"2024-06-01T10:00:00Z","keys_left":3,
                         "water_energy":2,"island_gids_with_chest_with_key":[1],
                         "chest_with_key_interval":1,"water_energy_per_key":1,
                         "island_gids_with_building_parts_left":[2],
                         "island_gids_with_diaries_left":[1,2]})"));
        for (int island : {1, 2})
            ScriptIsland(island, "{}");
        // Maps server ids to gids for the price list: products name an island by its id, while the
        // stored prices name it by gid.
        Script("/islands",
               Parse(R"([{"id":11,"gid":1,"title":"One"},{"id":12,"gid":2,"title":"Two"}])"));
        // Product 100 resolves through id 12 to island 2, and product 102 through id 11 to island
        // 1 with the price 0. Product 101 names id 99, which no island has.
        Script("/gem_products/islands",
               Parse(R"({"products":[{"id":100,"price":300,"productable_id":12},
                                     {"id":101,"price":5,"productable_id":99},
                                     {"id":102,"price":0,"productable_id":11}],
                         "unlocked_product_ids":[102]})"));
    }
    // The five island answers, with this status body and empty lists.
    void ScriptIsland(int island, const std::string& status) {
        // This is the island's gid, which all five uris use, not the server id listed by
        // "/islands".
        const std::string id = std::to_string(island);
        Script("/islands/" + id + "/status", Json::Parse(status));
        Script("/buildings?island_id=" + id, Parse("[]"));
        Script("/inhabitants/seen?island_id=" + id, Parse("[]"));
        Script("/islands/" + id + "/diary_pages/seen", Parse("[]"));
        Script("/story_lines?island_id=" + id, Parse("[]"));
    }
    // The record published right now, which can be null before a load or a sync; tests assert it
    // before they read through it.
    UserManager::Record User() { return Get<UserManager>().UserStatus().Value(); }
    IslandManager::Record Island() { return Get<IslandManager>().IslandStatus().Value(); }
    // Reads an island through its store by gid, which also reaches islands that are saved but not
    // current and so never show in Island(). The two frames let the read end before its result is
    // taken.
    std::shared_ptr<SaveSystem::IslandSaveData> StoredIsland(int islandId) {
        auto stored = Rx::ToTask(Get<IslandManager>().GetIslandStatusById(islandId));
        Frames(2);
        return stored.Result();
    }
    // A uri that was not requested gives uris.size(), which is larger than every real index. In a
    // check "a < b" a missing a therefore fails, but a missing b passes, so the last uri of a
    // chain needs its own check against the size.
    size_t IndexOf(const std::vector<std::string>& uris, const std::string& uri) {
        return std::find(uris.begin(), uris.end(), uri) - uris.begin();
    }
};

// Covers the whole path in one run: every value from the scripted answers must land in its store,
// and the requests must leave in the order of the steps.
TEST_F(SyncManagerTest, AFullSyncFillsConstantsThenUserThenIslandsAndPrices) {
    ScriptServer();
    ASSERT_TRUE(RunUntilEnded(sync().SyncAll()));

    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), 4);
    EXPECT_EQ(Get<GameConstantsManager>().ChestWithKeyInterval(), 7200);

    UserManager::Record user = User();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, kUserId);
    EXPECT_EQ(user->gemAmount, 120);
    EXPECT_EQ(user->charityEnergyAmount, 9);
    EXPECT_EQ(user->unlockedIslandIds, (std::vector<int>{1, 2}));
    // Times are stored as Unix seconds: 2024-05-01T00:00:00Z is 1714521600, and the next day is
    // 86400 more. Entry n belongs to entry n of unlockedIslandIds, so both lists must keep the
    // same order and length.
    EXPECT_EQ(user->unlockedIslandCreatedTime, (std::vector<int64_t>{1714521600, 1714608000}));
    EXPECT_EQ(user->currentIslandId, 2) << "the gid, not the server's id";
    EXPECT_EQ(user->seenIslandIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(user->completedIslandIds, (std::vector<int>{1}));
    EXPECT_EQ(user->nextChestWithKeyAt, 1717236000);
    EXPECT_EQ(user->keysLeft, 3);
    EXPECT_EQ(user->energy, 2);
    EXPECT_EQ(user->islandGidsWithBuildingPartsLeft, (std::vector<int>{2}));
    EXPECT_EQ(user->islandGidsWithDiariesLeft, (std::vector<int>{1, 2}));
    // The sync stamps the record with the current time, so only a few seconds of difference are
    // allowed for the run itself.
    EXPECT_NEAR(static_cast<double>(user->lastSyncAt),
                static_cast<double>(Utility::TimeStampUtil::NowInSeconds()), 5);
    EXPECT_TRUE(SaveExists(kUserFolder, kUserId));

    EXPECT_TRUE(SaveExists(kIslandFolder, 1));
    EXPECT_TRUE(SaveExists(kIslandFolder, 2));
    ASSERT_TRUE(Island());
    EXPECT_EQ(Island()->islandId, 2);

    GemProductManager::Record prices = Get<GemProductManager>().GemProductStatus().Value();
    // Product 100 gives {2, 100, 300} and product 102 gives {1, 102, 0}. A price of 0 is a valid
    // entry and stays in the list.
    EXPECT_EQ(prices->islandProducts,
              (std::vector<SaveSystem::IslandProduct>{{2, 100, 300}, {1, 102, 0}}))
        << "in answer order, by island gid, products of unknown islands dropped";

    // The order of the steps: constants, then the user's seven calls, then
    // the island and price calls.
    std::vector<std::string> uris = NetworkUris();
    const size_t constants = IndexOf(uris, "/gaming_constants");
    const size_t gem = IndexOf(uris, "/users/42/gem");
    const size_t charity = IndexOf(uris, "/users/42/charity_energy");
    const size_t island = IndexOf(uris, "/islands/1/status");
    const size_t products = IndexOf(uris, "/gem_products/islands");
    // Proves that the price request was issued at all; otherwise its index would equal the size
    // and the comparison with charity below would pass without it.
    ASSERT_LT(products, uris.size());
    // Only the order between steps is fixed. Calls within one step go out together, so their order
    // among themselves is not checked, apart from charity standing for the user step against the
    // later ones.
    EXPECT_LT(constants, gem);
    EXPECT_LT(charity, island);
    EXPECT_LT(charity, products);
    // The sum is 20: one constants call, seven for the user, five for each of two islands and two
    // for the prices. A repeated or additional request breaks it.
    EXPECT_EQ(uris.size(), 1u + 7u + 2u * 5u + 2u);
}

// With no server at all the steps still run in order, each on what the previous one left behind:
// the user's local record names island 1 as current, and that decides which island record is read.
TEST_F(SyncManagerTest, OfflineEveryStepFallsBackToTheLocalRecords) {
    WriteSave(kConstantsFolder, 0, R"({"waterEnergyPerKey":6,"chestWithKeyInterval":60})");
    WriteSave(kUserFolder, kUserId,
              R"({"userId":42,"gemAmount":7,"unlockedIslandIds":[1],"unlockedIslandCreatedTime":[1],
                  "currentIslandId":1,"lastSyncAt":1,"keysLeft":1})");
    WriteSave(kIslandFolder, 1, R"({"islandId":1,"visibleCharacterGids":[5]})");
    WriteSave(kPricesFolder, 0, R"({"islandProducts":[{"islandId":3,"productId":8,"price":50}]})");
    GoOffline();

    ASSERT_TRUE(RunUntilEnded(sync().SyncAll(), 2000)) << "a sync without a server still ends";

    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), 6);
    ASSERT_TRUE(User());
    EXPECT_EQ(User()->userId, kUserId);
    EXPECT_EQ(User()->gemAmount, 7);
    ASSERT_TRUE(Island());
    EXPECT_EQ(Island()->visibleCharacterGids, (std::vector<int>{5}));
    EXPECT_EQ(Get<GemProductManager>().GemProductStatus().Value()->islandProducts.size(), 1u);
    // Compares the whole text, so even writing the same values back in another layout would be
    // noticed; a deleted file fails the check as well.
    EXPECT_EQ(Engine::ReadFileText(SavePath(kConstantsFolder, 0)),
              R"({"waterEnergyPerKey":6,"chestWithKeyInterval":60})")
        << "a fallback never writes server data";
}

// One row names the step that fails; the test body picks its expected values by that name, which
// also becomes the suffix of the test's name.
struct StepFailure {
    const char* name;
    const char* uri;  // answered with status 500
};

class SyncAllStepFailure : public SyncManagerTest,
                           public ::testing::WithParamInterface<StepFailure> {};

// Steps are independent in failure: one bad answer sends its own store to the local record, while
// the others still take the server's values. No island file is written beforehand, so a file for
// island 1 can only come from a successful sync.
TEST_P(SyncAllStepFailure, OnlyTheFailedStepFallsBackToItsLocalRecord) {
    const std::string failed = GetParam().name;
    WriteSave(kConstantsFolder, 0, R"({"waterEnergyPerKey":6,"chestWithKeyInterval":60})");
    WriteSave(kUserFolder, kUserId,
              R"({"userId":42,"gemAmount":7,"unlockedIslandIds":[1],"unlockedIslandCreatedTime":[1],
                  "currentIslandId":1,"lastSyncAt":1})");
    WriteSave(kPricesFolder, 0, R"({"islandProducts":[{"islandId":3,"productId":8,"price":50}]})");
    ScriptServer();
    // Must follow ScriptServer, which would otherwise put the good answer back over this failure.
    Script(GetParam().uri, ServerAnswer{500, "{}"});

    ASSERT_TRUE(RunUntilEnded(sync().SyncAll()));

    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), failed == "constants" ? 6 : 4);
    EXPECT_EQ(User()->gemAmount, failed == "user" ? 7 : 120);
    // The first price identifies the source: {3, 8, 50} exists only in the local file, and {2,
    // 100, 300} only in the server's answers.
    const SaveSystem::IslandProduct expectedPrice = failed == "prices"
                                                        ? SaveSystem::IslandProduct(3, 8, 50)
                                                        : SaveSystem::IslandProduct(2, 100, 300);
    EXPECT_EQ(Get<GemProductManager>().GemProductStatus().Value()->islandProducts.front(),
              expectedPrice);
    ASSERT_TRUE(Island());
    // The expected island follows the user record that won: 1 from the local record when the user
    // step fails, and 2 from the server in the other cases.
    EXPECT_EQ(Island()->islandId, User()->currentIslandId);
    // When the user step fails, the local record still lists island 1 as unlocked, so that island
    // is synced and its file appears. It is absent only when its own status call fails.
    EXPECT_EQ(SaveExists(kIslandFolder, 1), failed != "islands") << "island 1 failed to sync";
}

// One failing call is enough to give up its whole step. In the user row only "/islands/current"
// fails, yet the gem amount stays 7 although the gem call answered 120, because a record is never
// assembled from part of the answers.
INSTANTIATE_TEST_SUITE_P(Steps, SyncAllStepFailure,
                         ::testing::Values(StepFailure{"constants", "/gaming_constants"},
                                           StepFailure{"user", "/islands/current"},
                                           StepFailure{"islands", "/islands/1/status"},
                                           StepFailure{"prices", "/islands"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bad answer of one step, at start-up's order: the local loads, then the
// full sync. The failed store keeps its saved record and logs why, every store
// keeps a valid record, and the next sync with good answers repairs it.
struct BadAnswer {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
    // characters that a test name allows.
    const char* name;
    const char* store;  // constants, user, islands or prices
    const char* uri;
    ServerAnswer answer;
    // A piece of text that the log must contain after the sync; it tells a refused value apart
    // from an answer that could not be read.
    const char* logged;
};

class SyncAllBadAnswer : public SyncManagerTest, public ::testing::WithParamInterface<BadAnswer> {
  protected:
    // These texts are compared with the files character for character, so the same constant must
    // be used for writing and for comparing. The user record has no such constant, since loading
    // it can write it back with new energy and keys.
    static constexpr const char* kConstants =
        R"({"waterEnergyPerKey":6,"chestWithKeyInterval":60})";
    static constexpr const char* kIsland = R"({"islandId":1,"visibleCharacterGids":[5]})";
    static constexpr const char* kPrices =
        R"({"islandProducts":[{"islandId":3,"productId":8,"price":50}]})";

    void WriteLocalState() {
        WriteSave(kConstantsFolder, 0, kConstants);
        WriteSave(kUserFolder, kUserId,
                  R"({"userId":42,"gemAmount":7,"unlockedIslandIds":[1],
                      "unlockedIslandCreatedTime":[1],"currentIslandId":1,"lastSyncAt":1})");
        WriteSave(kIslandFolder, 1, kIsland);
        WriteSave(kPricesFolder, 0, kPrices);
    }
    std::string Saved(const char* folder, int64_t key) {
        return Engine::ReadFileText(SavePath(folder, key)).value_or("");
    }
    // Whether the store named `store` shows the local records (else the
    // server's), in memory and in its file.
    void ExpectLocal(const std::string& store, bool local) {
        const SaveSystem::IslandProduct localPrice(3, 8, 50), serverPrice(2, 100, 300);
        if (store == "constants") {
            EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), local ? 6 : 4);
            // Also checks the negative case: with `local` false the file must differ from the
            // local text, so a sync that updated only memory fails here.
            EXPECT_EQ(Saved(kConstantsFolder, 0) == kConstants, local);
        } else if (store == "user") {
            EXPECT_EQ(User()->gemAmount, local ? 7 : 120);
            // Looks at one member instead of the whole text, because the user's file can be
            // rewritten by a load without taking anything from the server.
            EXPECT_EQ(Json::Parse(Saved(kUserFolder, kUserId))["gemAmount"], local ? 7 : 120);
        } else if (store == "islands") {
            // Only the file can tell for island 1: after a good user sync island 2 is current, so
            // a new record for island 1 is saved but not published.
            EXPECT_EQ(Saved(kIslandFolder, 1) == kIsland, local);
        } else {
            // Calling front() on an empty list is undefined, so the check stops here first. An
            // ASSERT leaves only this helper; the calling test goes on.
            ASSERT_FALSE(
                Get<GemProductManager>().GemProductStatus().Value()->islandProducts.empty());
            EXPECT_EQ(Get<GemProductManager>().GemProductStatus().Value()->islandProducts.front(),
                      local ? localPrice : serverPrice);
            EXPECT_EQ(Saved(kPricesFolder, 0) == kPrices, local);
        }
    }
};

TEST_P(SyncAllBadAnswer, KeepsTheSavedRecordAndTheNextSyncRepairsIt) {
    const BadAnswer c = GetParam();
    WriteLocalState();
    // Loads the local records first, so the bad answer meets stores that already hold something
    // and must neither replace it in memory nor in the file.
    ASSERT_TRUE(RunUntilEnded(sync().InitAll()));
    ScriptServer();
    // Replaces one answer of the good server; every other call of the sync still succeeds.
    Script(c.uri, c.answer);

    ASSERT_TRUE(RunUntilEnded(sync().SyncAll()));
    ExpectLocal(c.store, true);
    EXPECT_TRUE(log.Contains(c.logged)) << "the failure is logged";
    // Every store holds a valid record.
    EXPECT_GT(Get<GameConstantsManager>().EnergyPerKey(), 0);
    ASSERT_TRUE(User());
    EXPECT_EQ(User()->userId, kUserId);
    ASSERT_TRUE(Island());
    EXPECT_EQ(Island()->islandId, User()->currentIslandId);
    ASSERT_TRUE(Get<GemProductManager>().GemProductStatus().Value());
    // The other stores took the server's records.
    for (std::string other : {"constants", "user", "prices"})
        if (other != c.store) ExpectLocal(other, false);

    // Puts the good answer back for the uri that was spoiled, and the second sync must then move
    // the failed store to the server's values without a restart.
    ScriptServer();
    ASSERT_TRUE(RunUntilEnded(sync().SyncAll()));
    ExpectLocal(c.store, false);
    // Covers the whole test, including the first load and the reloads after a failure.
    EXPECT_FALSE(log.Contains("Init Exception")) << "every saved record still loads";
}

// The rows fall into two groups. Zero, negative and absent constants are readable answers whose
// value is refused, so they log the refusal; broken JSON, a wrong shape or a missing body fails
// the sync of its step. A missing body for "/islands/current" is an error, whereas the seen and
// finished lists read it as empty.
INSTANTIATE_TEST_SUITE_P(
    Answers, SyncAllBadAnswer,
    ::testing::Values(
        BadAnswer{"zeroEnergyPerKey",
                  "constants",
                  "/gaming_constants",
                  {200, R"({"water_energy_per_key":0,"chest_with_key_interval":7200})"},
                  "refused the energy per key"},
        BadAnswer{"negativeEnergyPerKey",
                  "constants",
                  "/gaming_constants",
                  {200, R"({"water_energy_per_key":-3,"chest_with_key_interval":7200})"},
                  "refused the energy per key"},
        BadAnswer{"constantsWithoutMembers",
                  "constants",
                  "/gaming_constants",
                  {200, "{}"},
                  "refused the energy per key"},
        BadAnswer{"unreadableConstants",
                  "constants",
                  "/gaming_constants",
                  {200, "not json"},
                  "game constants sync failed"},
        BadAnswer{
            "truncatedGems", "user", "/users/42/gem", {200, R"({"gem":)"}, "user sync failed"},
        BadAnswer{"chestStatusOfTheWrongShape",
                  "user",
                  "/unlocks/chest_with_key_status",
                  {200, "[1, 2]"},
                  "user sync failed"},
        BadAnswer{"noCurrentIslandAnswer",
                  "user",
                  "/islands/current",
                  {200, std::nullopt},
                  "user sync failed"},
        BadAnswer{"truncatedIslandStatus",
                  "islands",
                  "/islands/1/status",
                  {200, "{"},
                  "island sync failed"},
        BadAnswer{"productsOfTheWrongShape",
                  "prices",
                  "/gem_products/islands",
                  {200, R"({"products":5})"},
                  "gem product sync failed"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes why the constants load before the user: loading the user turns the energy of completed
// tasks into keys, and that needs the energy per key.
TEST_F(SyncManagerTest, TheLocalLoadsChargeTheUserAtTheLoadedEnergyPerKey) {
    // The value 2 makes the division visible: the saved energy 1 plus 3 from the two tasks is 4,
    // which gives 2 keys and leaves 0 energy.
    WriteSave(kConstantsFolder, 0, R"({"waterEnergyPerKey":2,"chestWithKeyInterval":60})");
    WriteSave(kUserFolder, kUserId,
              R"({"userId":42,"energy":1,"unlockedIslandIds":[1],"unlockedIslandCreatedTime":[1],
                  "currentIslandId":1,"lastSyncAt":1})");
    WriteSave(kIslandFolder, 1, R"({"islandId":1,"visibleCharacterGids":[5]})");
    WriteSave(kPricesFolder, 0, R"({"islandProducts":[{"islandId":3,"productId":8,"price":50}]})");
    // A great and a normal task since the last sync: 3 energy.
    bridge->Answer(
        "getCompletedTasks",
        std::string(R"([{"id":1,"title":"a","tagColor":0,"tagTextColor":0,"tagShadowColor":0,
                         "isGreatBall":true,"dueDate":0,"isReminderEnabled":false,"checkListItemCount":0},
                        {"id":2,"title":"b","tagColor":0,"tagTextColor":0,"tagShadowColor":0,
                         "isGreatBall":false,"dueDate":0,"isReminderEnabled":false,"checkListItemCount":0}])"));

    ASSERT_TRUE(RunUntilEnded(sync().InitAll()));

    EXPECT_TRUE(NetworkUris().empty()) << "local loads only";
    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), 2);
    ASSERT_TRUE(User());
    EXPECT_EQ(User()->keysLeft, 2) << "4 energy at 2 per key: the constants loaded first";
    EXPECT_EQ(User()->energy, 0);
    // The charged keys must reach the file as well, not only the published record.
    EXPECT_EQ(Json::Parse(*Engine::ReadFileText(SavePath(kUserFolder, kUserId)))["keysLeft"], 2);
    ASSERT_TRUE(Island());
    EXPECT_EQ(Island()->visibleCharacterGids, (std::vector<int>{5}));
    EXPECT_EQ(Get<GemProductManager>().GemProductStatus().Value()->islandProducts,
              (std::vector<SaveSystem::IslandProduct>{{3, 8, 50}}));
}

// Bad but tolerable answers are tidied before the record is built, so that what is saved can be
// loaded again.
TEST_F(SyncManagerTest, RepeatedUnlockedIslandsAndMissingListsAreNormalisedBeforeSaving) {
    ScriptServer();
    // Gid 2 arrives twice with different times. Dropping the later entry must drop its time too,
    // which leaves ids {1, 2} beside the times of May 1 and May 2.
    Script("/islands/unlocked?with_created_at=true",
           Parse(R"([{"gid":1,"created_at":"2024-05-01T00:00:00Z"},
                     {"gid":2,"created_at":"2024-05-02T00:00:00Z"},
                     {"gid":2,"created_at":"2024-05-03T00:00:00Z"}])"));
    // The two lists cover both ways of being missing: here the body is the JSON value null, and
    // for the finished islands there is no body at all.
    Script("/islands/seen", ServerAnswer{200, "null"});
    Script("/islands/finished", ServerAnswer{200, std::nullopt});
    // Leaves out several members and sends one list as null; neither may fail the sync, and the
    // null list must read as empty.
    Script("/unlocks/chest_with_key_status",
           Parse(R"({"next_chest_with_key_at":"2024-06-01T10:00:00Z","keys_left":1,
                     "island_gids_with_building_parts_left":null})"));

    // Asking for the error keeps this test honest: without it a failed sync would fall back to the
    // local record and still succeed.
    auto synced = Rx::ToTask(sync().SyncUserStatus(kUserId, true, std::nullopt));
    ASSERT_TRUE(RunUntilEnded(Rx::FromTask(synced)));
    ASSERT_TRUE(synced.IsSucceeded()) << Engine::Log::Describe(synced.Error());

    EXPECT_EQ(User()->unlockedIslandIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(User()->unlockedIslandCreatedTime, (std::vector<int64_t>{1714521600, 1714608000}))
        << "the first entry keeps its time";
    EXPECT_TRUE(User()->seenIslandIds.empty());
    EXPECT_TRUE(User()->completedIslandIds.empty());
    EXPECT_TRUE(User()->islandGidsWithBuildingPartsLeft.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "repeat island 2"));

    // The saved record loads and saves again.
    auto reloaded = Rx::ToTask(Get<UserManager>().Init());
    // Gives the reload time to read the file back before its state is checked.
    Frames(2);
    ASSERT_TRUE(reloaded.IsSucceeded());
    // Init reports a record it cannot load through the log and not through a failed task, so
    // success alone would not prove that the saved file is valid.
    EXPECT_FALSE(log.Contains("[UserManager Init Exception:]"));
    EXPECT_EQ(User()->unlockedIslandIds, (std::vector<int>{1, 2}));
}

TEST_F(SyncManagerTest, AUserSyncEndsAFixedRealTimeAfterPublishingAlsoWithTimeStopped) {
    ScriptServer();
    // Game time now stands still, so a settle delay counted in game time would never end and the
    // loop below would run out.
    runtime.loop().SetTimeScale(0);
    bool ended = false;
    // A negative value means "not published yet"; real time since start-up is never negative.
    double publishedAt = -1;
    // Subscribed before the sync starts, so the publication cannot be missed. Only the first
    // record of this user sets the time; later ones must not shorten the measured delay.
    auto published = Get<UserManager>().UserStatus().Subscribe([&](const UserManager::Record& r) {
        if (r && r->userId == kUserId && publishedAt < 0)
            publishedAt = runtime.loop().realtimeSinceStartup();
    });
    sync()
        .SyncUserStatus(kUserId, true, std::nullopt)
        .Subscribe([](const Rx::Unit&) {}, [&] { ended = true; });
    // Allows 200 frames of 0.01 seconds, 2 seconds in all, which is well above the 0.3 second
    // delay yet keeps a sync that never ends from hanging the test.
    for (int i = 0; i < 200 && !ended; ++i)
        Frame(0.01);
    ASSERT_TRUE(ended);
    ASSERT_GE(publishedAt, 0);
    // The tolerance of 0.02 is two frames, since both the publication and the end can only be seen
    // at frame steps.
    EXPECT_NEAR(runtime.loop().realtimeSinceStartup() - publishedAt,
                SyncManager::kUserStatusSettleSeconds, 0.02);
}

TEST_F(SyncManagerTest, AFailedUserSyncPassesItsErrorOnlyWhenAskedTo) {
    Script("/users/42/gem", ServerAnswer{500, "{}"});
    // Both syncs start at the call and meet the same failing answer; they differ only in whether
    // the caller asked for the error.
    auto rethrown = Rx::ToTask(sync().SyncUserStatus(kUserId, true, std::nullopt));
    auto quiet = Rx::ToTask(sync().SyncUserStatus(kUserId, false, std::nullopt));
    ASSERT_TRUE(RunUntilEnded(Rx::FromTask(rethrown)));
    ASSERT_TRUE(RunUntilEnded(Rx::FromTask(quiet)));
    ASSERT_TRUE(rethrown.IsFaulted());
    // The caller gets the original error with its type, so it can still tell a bad status from
    // other failures.
    EXPECT_THROW(std::rethrow_exception(rethrown.Error()), Utility::APIProvider::IllegalStatusCode);
    EXPECT_TRUE(quiet.IsSucceeded());
    ASSERT_TRUE(User());
    // No user file was written in this test, so the fallback must produce a record for the
    // requested user even from nothing.
    EXPECT_EQ(User()->userId, kUserId) << "the local reload made the user's record";
}

TEST_F(SyncManagerTest, AnIslandRecordIsBuiltFromItsFiveAnswers) {
    // Building 10 has both a level and parts, 30 only a level and 20 only parts. The payload of a
    // story line is a string that itself holds a JSON array, so it has to be parsed a second time:
    // "[1,4,9]" becomes three choices.
    Script("/islands/3/status", Parse(R"({
        "upgraded_building_levels":[{"gid":10,"building_level":2},{"gid":30,"building_level":1}],
        "building_parts_available":[{"gid":10,"building_parts_available":4},
                                    {"gid":20,"building_parts_available":6}],
        "visible_inhabitant_gids":[7,8],
        "story_line_progresses":[{"story_line_id":500,"payload":"[1,4,9]"},
                                 {"story_line_id":999,"payload":"[2]"}],
        "diaries":[{"gid":70,"inhabitant_gid":7,"diary_pages_count":3,
                    "unlocked_diary_pages_count":1,"unlocked_diary_pages":[{"gid":701,"diary_gid":70}]},
                   {"gid":70,"inhabitant_gid":8,"diary_pages_count":9}],
        "unlocked_inhabitant_infos":[
            {"gid":7,"unlocked_at":"2024-05-01T00:00:00Z","visible_since":"2024-05-02T00:00:00Z"},
            {"gid":8,"unlocked_at":"2024-05-01T00:00:00Z","visible_since":"2024-05-03T00:00:00Z"}]})"));
    // The building has the id 1 and the gid 10, and the record is asked for 10. Its states cover
    // levels 1 and 3, so the highest one differs from the level 2 that the status reports.
    Script("/buildings?island_id=3", Parse(R"([{"id":1,"gid":10,"building_states":[
        {"id":101,"building_id":10,"level":1,"required_gem_amount":5,"required_building_parts_amount":2},
        {"id":102,"building_id":10,"level":3,"required_gem_amount":9,"required_building_parts_amount":4,
         "required_story_line_id":500}]}])"));
    Script("/inhabitants/seen?island_id=3", Parse("[7]"));
    Script("/islands/3/diary_pages/seen", Parse("[701]"));
    // Story line progress names the id 500, and this list translates it to a gid. The id 999 has
    // no entry here, so its progress cannot be placed.
    Script("/story_lines?island_id=3", Parse(R"([{"id":500,"gid":41},{"id":500,"gid":42}])"));

    std::vector<int> appeared;
    // Listens before the sync starts, because the events are published while it runs.
    auto appearances =
        Events::EventStoreReactiveExtensions::SubscribeEvent(
            Get<Events::EventStore>(), Events::EventNames::ScheduleInhabitantAppear)
            .Subscribe([&](const Events::Event& event) {
                appeared.push_back(event.context.As<SaveSystem::UnlockedInhabitantInfo>()->gid);
            });
    auto synced = Rx::ToTask(sync().SyncIslandStatus(3));
    ASSERT_TRUE(RunUntilEnded(Rx::FromTask(synced)));
    ASSERT_TRUE(synced.IsSucceeded()) << Engine::Log::Describe(synced.Error());
    EXPECT_EQ(appeared, (std::vector<int>{7, 8}));

    // Island 3 is not the current one, so its record is read from the store by gid instead of from
    // the published stream.
    auto record = StoredIsland(3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->buildingStates.size(), 2u);
    EXPECT_EQ(record->GetBuildingState(10, 3).requiredStoryLineId, 500);
    SaveSystem::BuildingProgress built = record->GetBuildingProgress(10);
    EXPECT_EQ(built.level, 2);
    EXPECT_EQ(built.maxLevel, 3) << "the highest level the states cover";
    EXPECT_EQ(built.availablePartsAmount, 4);
    // The level comes from the status and the maximum from the building states. Building 30 has no
    // states, so its maximum is 0, below its level; code that compares the two must expect that.
    SaveSystem::BuildingProgress noStates = record->GetBuildingProgress(30);
    EXPECT_EQ(noStates.level, 1);
    EXPECT_EQ(noStates.maxLevel, 0);
    // Parts alone are enough to create an entry: building 20 is not among the upgraded ones, so
    // its level is 0 while its 6 parts are kept.
    SaveSystem::BuildingProgress partsOnly = record->GetBuildingProgress(20);
    EXPECT_EQ(partsOnly.level, 0);
    EXPECT_EQ(partsOnly.availablePartsAmount, 6);
    EXPECT_EQ(record->visibleCharacterGids, (std::vector<int>{7, 8}));
    EXPECT_EQ(record->viewedCharacterGids, (std::vector<int>{7}));
    EXPECT_EQ(record->seenDiaryPagesGids, (std::vector<int>{701}));
    ASSERT_EQ(record->storyLineProgresses.size(), 1u) << "story line 999 is unknown: dropped";
    EXPECT_EQ(record->storyLineProgresses[0].storyGid, 42) << "a repeated id takes the later gid";
    EXPECT_EQ(record->storyLineProgresses[0].playerChoices, (std::vector<int>{1, 4, 9}));
    ASSERT_EQ(record->diaries.size(), 1u) << "the repeated diary is dropped";
    // Diary 70 arrives for inhabitant 7 and then for inhabitant 8. The first one stays, unlike the
    // story lines, where the later entry wins.
    EXPECT_EQ(record->diaries[0].inhabitantGid, 7);
    ASSERT_EQ(record->diaries[0].unlockedDiaryPages.size(), 1u);
    EXPECT_EQ(record->diaries[0].unlockedDiaryPages[0].gid, 701);
    EXPECT_EQ(record->unlockedInhabitantInfos.size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "repeats diary 70"));
    // The published record may be null here, as no user with a current island was synced, so it is
    // checked before its id is read.
    EXPECT_FALSE(Island() && Island()->islandId == 3)
        << "island 3 is not current: saved, not published";
}

TEST_F(SyncManagerTest, AFailedIslandFailsItsSyncAndTheAllIslandsSyncFallsBack) {
    ScriptServer();
    // The sync of all islands takes its list from the published user record; without this step it
    // would have no island to ask for.
    ASSERT_TRUE(RunUntilEnded(sync().SyncUserStatus(kUserId, true, std::nullopt)));
    Script("/islands/1/status", ServerAnswer{404, "{}"});
    // The single sync and the sync of all islands both meet the failing status of island 1: the
    // first hands the error to its caller, the second absorbs it.
    auto one = Rx::ToTask(sync().SyncIslandStatus(1));
    auto all = Rx::ToTask(sync().SyncAllIslandStatus());
    ASSERT_TRUE(RunUntilEnded(Rx::FromTask(one)));
    ASSERT_TRUE(RunUntilEnded(Rx::FromTask(all)));
    EXPECT_TRUE(one.IsFaulted());
    EXPECT_TRUE(all.IsSucceeded());
    ASSERT_TRUE(Island());
    EXPECT_EQ(Island()->islandId, 2) << "the current island's local record";
}

TEST_F(SyncManagerTest, AUserWithoutIslandsSyncsNoIsland) {
    // No user record was loaded or synced in this test, so there is no unlocked island to go
    // through. An empty list must still end the stream instead of leaving it waiting.
    ASSERT_TRUE(RunUntilEnded(sync().SyncAllIslandStatus()));
    EXPECT_TRUE(NetworkUris().empty());
}

TEST_F(SyncManagerTest, TwoIslandsWithOneIdFailThePriceSync) {
    ScriptServer();
    WriteSave(kPricesFolder, 0, R"({"islandProducts":[{"islandId":3,"productId":8,"price":50}]})");
    // Id 11 stands for both gid 1 and gid 2, so a product that names 11 cannot be assigned to one
    // island. The whole list is refused rather than guessed.
    Script("/islands", Parse(R"([{"id":11,"gid":1},{"id":11,"gid":2}])"));
    auto rethrown = Rx::ToTask(sync().SyncGemProducts(std::nullopt, true));
    auto quiet = Rx::ToTask(sync().SyncGemProducts(std::nullopt, false));
    ASSERT_TRUE(RunUntilEnded(Rx::FromTask(rethrown)));
    ASSERT_TRUE(RunUntilEnded(Rx::FromTask(quiet)));
    EXPECT_TRUE(rethrown.IsFaulted());
    EXPECT_TRUE(quiet.IsSucceeded());
    // The scripted products alone were good, so seeing the local entry shows that nothing from the
    // failed sync was kept.
    EXPECT_EQ(Get<GemProductManager>().GemProductStatus().Value()->islandProducts,
              (std::vector<SaveSystem::IslandProduct>{{3, 8, 50}}))
        << "the local list, re-read";
}

TEST_F(SyncManagerTest, ClearingDropsUserIslandsAndPricesButNotTheConstants) {
    ScriptServer();
    ASSERT_TRUE(RunUntilEnded(sync().SyncAll()));
    // Makes sure there was something to clear, so the checks after the clearing cannot pass on an
    // empty disk.
    ASSERT_TRUE(SaveExists(kUserFolder, kUserId));
    ASSERT_TRUE(RunUntilEnded(sync().ClearAllSyncedData()));
    EXPECT_FALSE(SaveExists(kIslandFolder, 1));
    EXPECT_FALSE(SaveExists(kIslandFolder, 2));
    EXPECT_TRUE(Get<GemProductManager>().GemProductStatus().Value()->islandProducts.empty());
    // The store must publish a new record after clearing; a null one would break this read.
    EXPECT_TRUE(User()->unlockedIslandIds.empty()) << "a fresh default record";
    EXPECT_TRUE(SaveExists(kConstantsFolder, 0));
    // The 4 came from the server during the sync, so it shows that the loaded constants survive in
    // memory as well as on disk.
    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), 4);
}

struct NativeSyncCase {
    const char* name;
    // When false, the host never replies, so an attempt can end only by its timeout.
    bool answers;
    bool rethrow;
    bool expectFailure;
    // Read only in rows that expect no failure, since a failed task has no result.
    bool expectResult;
};

class SyncNativeDataTest : public SyncManagerTest,
                           public ::testing::WithParamInterface<NativeSyncCase> {};

TEST_P(SyncNativeDataTest, AsksTheHostWithinItsAttempts) {
    const NativeSyncCase c = GetParam();
    std::vector<std::string> payloads;
    dataSync = [&](const std::string& payload) -> std::optional<std::string> {
        // Recorded before the early return, so unanswered attempts leave a payload too.
        payloads.push_back(payload);
        if (!c.answers) return std::nullopt;
        return std::string(R"({"success":true})");
    };
    // Three attempts of 4 seconds each make 12 seconds of game time when the host stays silent.
    auto result = Rx::ToTask(sync().SyncNativeData(true, c.rethrow, 4, 3));
    // Runs at most 140 frames of 0.1 seconds, 14 seconds in all, leaving 2 seconds of room beyond
    // the 12 that the attempts need.
    for (int i = 0; i < 14 * 10 && !result.IsCompleted(); ++i)
        Frame(0.1);
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.IsFaulted(), c.expectFailure);
    if (!c.expectFailure) {
        EXPECT_EQ(result.Result(), c.expectResult);
    }
    // The retry count is the total number of attempts, not the number of repeats after a first
    // one: silence gives 3 requests, not 4. An answer ends the work after the first.
    EXPECT_EQ(Requests("DATA_SYNC"), c.answers ? 1u : 3u);
    EXPECT_EQ(payloads.front(), R"({"isForeground":true})");
    if (!c.answers) {
        // A lower bound that shows each attempt waited out its timeout before the next was sent;
        // the half second allows for frame steps.
        EXPECT_GE(runtime.loop().time(), 12.0 - 0.5);
        EXPECT_TRUE(log.Contains("native data sync failed"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncNativeDataTest,
                         ::testing::Values(NativeSyncCase{"answered", true, false, false, true},
                                           NativeSyncCase{"silentHost", false, false, false, false},
                                           NativeSyncCase{"silentHostRethrown", false, true, true,
                                                          false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scripts no answers, so the mock server's own data feeds every step. This checks that the mock's
// answers have the shapes that the sync can read.
TEST_F(SyncManagerTest, AFullSyncAgainstTheDevelopmentMockServerFillsTheStores) {
    Utility::API::Mock::Island island;
    island.id = 1;
    island.gid = 1;
    island.title = "First";
    island.has_unlocked = true;
    island.is_current = true;
    island.created_at = Json::DateTime::Parse("2024-05-01T00:00:00Z");
    server.data().AddIsland(island);

    ASSERT_TRUE(RunUntilEnded(sync().SyncAll()));

    EXPECT_FALSE(log.Contains("sync failed")) << "every step took the mock's answers";
    // Set nowhere in this test: it is the mock server's own constant, and differs from the 4 of
    // the scripted server.
    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), 5);
    ASSERT_TRUE(User());
    EXPECT_EQ(User()->unlockedIslandIds, (std::vector<int>{1}));
    EXPECT_EQ(User()->currentIslandId, 1);
    EXPECT_TRUE(SaveExists(kIslandFolder, 1));
    ASSERT_TRUE(Island());
    EXPECT_EQ(Island()->islandId, 1);
}

class SetUpTable : public BridgeFixture {};

TEST_F(SetUpTable, BuildsTheSyncOverTheHostLinkAndHandsItToTheStores) {
    // Declared before the table, so it is destroyed after it: the paths stay set for as long as
    // the container's objects live.
    PersistencePathsScope paths(runtime);
    DIContainer table;
    table.SetUp();
    SyncManager* sync = table.GetObject<SyncManager>();
    ASSERT_NE(sync, nullptr);
    // Both lookups must give the same object. Two instances would mean that stores asking for the
    // interface use another sync than code asking for the class.
    EXPECT_EQ(table.GetObject<IUserStatusSync>(), sync) << "one instance under both keys";
    EXPECT_NE(table.GetObject<TaskStore>(), nullptr);
    EXPECT_EQ(table.GetObject<IGameManager>(), nullptr) << "no start-up object is loaded";
}

}  // namespace
}  // namespace Mirelo::Testing
