/*
 * Checks a player's save record at three levels: its JSON text, the lookups BuildIndex derives
 * from the public lists, and its trip through a JsonRepository over files in a test folder. Tests
 * that fill the lists by hand call BuildIndex before they query, while records loaded by the
 * repository arrive with their lookups built. Where an expected value depends on the current time,
 * PinnedNow fixes the clock.
 */
#include "foundation/save_system/user_save_data.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/save_system/json_repository.h"
#include "foundation/save_system/save_system_test_support.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo::SaveSystem {
namespace {

using Json::DateTime;
using Json::DateTimeKind;
using Testing::PinnedNow;
using Testing::SaveFolderTest;

constexpr const char* kFolder = "Mirelo.SaveSystem.UserSaveData";

// 2024-05-01 00:00:00 UTC.
constexpr int64_t kNow = 1714521600;

TEST(UserSaveData, ANewRecordWritesItsFourteenFieldsThenSaveKey) {
    PinnedNow now(DateTime(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc));
    // The clock has to be pinned before the record is built: nextChestWithKeyAt and lastSyncAt
    // start as the current time, so both appear as 1714521600 in the text below.
    UserSaveData record(42);
    EXPECT_EQ(record.saveKey(), 42);
    // The whole text is compared, so field names, their order and the defaults are all part of the
    // stored format. Renaming or moving a field fails here.
    EXPECT_EQ(Json::ToJson(record),
              R"({"userId":42,"gemAmount":0,"charityEnergyAmount":0,"unlockedIslandIds":[],)"
              R"("unlockedIslandCreatedTime":[],"currentIslandId":1,"seenIslandIds":[],)"
              R"("completedIslandIds":[],"nextChestWithKeyAt":1714521600,"keysLeft":0,)"
              R"("energy":0,"lastSyncAt":1714521600,"islandGidsWithBuildingPartsLeft":[],)"
              R"("islandGidsWithDiariesLeft":[],"saveKey":42})");
    EXPECT_EQ(UserSaveData().saveKey(), -1);
}

TEST(UserSaveData, AFilledRecordReadsBackToTheSameText) {
    UserSaveData record(7);
    record.gemAmount = 120;
    record.charityEnergyAmount = 3;
    record.unlockedIslandIds = {1, 2};
    // The second time does not fit in 32 bits, so the round trip would fail if times were narrowed
    // to int on either side.
    record.unlockedIslandCreatedTime = {100, 9000000000};
    record.currentIslandId = 2;
    record.seenIslandIds = {1};
    record.completedIslandIds = {1};
    record.nextChestWithKeyAt = 200;
    record.keysLeft = 2;
    record.energy = 4;
    record.lastSyncAt = 300;
    record.islandGidsWithBuildingPartsLeft = {2};
    record.islandGidsWithDiariesLeft = {1, 2};
    std::string text = Json::ToJson(record);
    // Comparing text with text needs no equality operator on the record. A field that the writer
    // leaves out would pass unnoticed here; the literal text in the test above guards against
    // that.
    EXPECT_EQ(Json::ToJson(Json::FromJson<UserSaveData>(text)), text);
}

TEST(UserSaveData, MergeResetsACurrentIslandThatIsNotUnlocked) {
    struct Case {
        std::vector<int> unlocked;
        int current;
        int expected;
        const char* warning;  // nullptr: none
    };
    // In the first row 3 is not in [1,2], so it falls back to 1. In the second the value stays 1,
    // yet the warning is still due, because with an empty list even the default island counts as
    // not unlocked.
    const Case cases[] = {
        {{1, 2}, 3, 1, "currentIslandId: 3, unlockedIslandIds: [1,2]"},
        {{}, 1, 1, "currentIslandId: 1, unlockedIslandIds: []"},
        {{1, 2}, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        UserSaveData stored(5);
        UserSaveData incoming(5);
        incoming.unlockedIslandIds = c.unlocked;
        incoming.currentIslandId = c.current;
        incoming.gemAmount = 77;
        Engine::LogCapture log;
        stored.Update(incoming);
        EXPECT_EQ(stored.currentIslandId, c.expected);
        EXPECT_EQ(incoming.currentIslandId, c.expected) << "the incoming record is corrected too";
        // The reset does not cut the merge short: the other fields of the incoming record still
        // arrive.
        EXPECT_EQ(stored.gemAmount, 77);
        if (c.warning)
            EXPECT_TRUE(log.Contains(Engine::LogType::Warning, c.warning));
        else
            EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
    }
}

TEST(UserSaveData, UnlockOrderFollowsTimesThenTheIdsOrder) {
    UserSaveData record;
    record.unlockedIslandIds = {1, 2, 3};
    // Times pair with ids by position. Sorted, they are 100, 200, 300, which gives island 2 order
    // 0, island 3 order 1 and island 1 order 2.
    record.unlockedIslandCreatedTime = {300, 100, 200};
    record.BuildIndex();
    EXPECT_EQ(record.IslandUnlockOrder(1), 2);
    EXPECT_EQ(record.IslandUnlockOrder(2), 0);
    EXPECT_EQ(record.IslandUnlockOrder(3), 1);
    EXPECT_EQ(record.IslandCreatedAt(1), 300);

    // With equal times the position in the id list decides. The ids are deliberately not
    // ascending, so a tie broken by id would fail. Building again on the same record must also
    // replace the earlier orders.
    record.unlockedIslandIds = {3, 1, 2};
    record.unlockedIslandCreatedTime = {50, 50, 50};
    record.BuildIndex();
    EXPECT_EQ(record.IslandUnlockOrder(3), 0);
    EXPECT_EQ(record.IslandUnlockOrder(1), 1);
    EXPECT_EQ(record.IslandUnlockOrder(2), 2);

    // An unknown island answers -1 because 0 is already the order of the first one unlocked.
    EXPECT_EQ(record.IslandUnlockOrder(9), -1);
    EXPECT_EQ(record.IslandCreatedAt(9), 0);
    EXPECT_FALSE(record.IsIslandUnlocked(9));
}

TEST(UserSaveData, AMissingUnlockTimeIsNow) {
    PinnedNow now(DateTime::FromUnixTimeSeconds(kNow));
    UserSaveData record;
    record.unlockedIslandIds = {1, 2};
    record.unlockedIslandCreatedTime = {100};
    // The clock moves after the record is built, which shows that the gap is filled with the time
    // of BuildIndex and not that of construction. Island 2 has no entry in the shorter time list
    // and so gets kNow + 60.
    PinnedNow::Set(DateTime::FromUnixTimeSeconds(kNow + 60));
    record.BuildIndex();
    EXPECT_EQ(record.IslandCreatedAt(1), 100);
    EXPECT_EQ(record.IslandCreatedAt(2), kNow + 60);
}

TEST(UserSaveData, SetsCollapseRepeatsAndAnswerTheLookups) {
    UserSaveData record;
    record.seenIslandIds = {4, 4};
    record.completedIslandIds = {2};
    record.islandGidsWithBuildingPartsLeft = {3};
    record.islandGidsWithDiariesLeft = {5};
    record.BuildIndex();
    // A repeat in this list is harmless, unlike one in unlockedIslandIds, which makes BuildIndex
    // throw.
    EXPECT_EQ(record.seenIslandIdIndices.size(), 1u);
    EXPECT_TRUE(record.IsIslandSeen(4));
    EXPECT_TRUE(record.IsIslandCompleted(2));
    EXPECT_TRUE(record.IsIslandHavingBuildingPartsLeft(3));
    EXPECT_TRUE(record.IsIslandHavingDairiesLeft(5));
    EXPECT_FALSE(record.IsIslandSeen(2));
    EXPECT_FALSE(record.IsIslandHavingDairiesLeft(3));

    UserSaveData copy = record;
    EXPECT_TRUE(copy.IsIslandSeen(4)) << "a copy carries its indices";
    EXPECT_FALSE(UserSaveData().IsIslandSeen(4));
}

TEST(UserSaveData, ARepeatedUnlockedIslandFailsTheIndex) {
    UserSaveData record;
    record.unlockedIslandIds = {1, 1};
    EXPECT_THROW(record.BuildIndex(), std::invalid_argument);
}

TEST_F(SaveFolderTest, StoredUserRecordsFollowTheReadingRules) {
    struct Case {
        const char* name;
        const char* text;
        bool loads;
        void (*check)(const UserSaveData&);
    };
    // Rows that must not load carry no check, since the loop calls it only after a successful
    // load.
    const Case cases[] = {
        {"noCurrentIsland", R"({"userId":5,"gemAmount":3})", true,
         [](const UserSaveData& r) {
             EXPECT_EQ(r.currentIslandId, 1);
             EXPECT_EQ(r.gemAmount, 3);
         }},
        {"extraMember", R"({"userId":5,"hat":"green","gemAmount":2})", true,
         [](const UserSaveData& r) { EXPECT_EQ(r.gemAmount, 2); }},
        {"otherCase", R"({"USERID":5,"GemAmount":9,"unlockedislandids":[1]})", true,
         [](const UserSaveData& r) {
             EXPECT_EQ(r.userId, 5);
             EXPECT_EQ(r.gemAmount, 9);
             EXPECT_TRUE(r.IsIslandUnlocked(1)) << "indices are built after the load";
         }},
        {"saveKeyIgnored", R"({"userId":5,"saveKey":99})", true,
         [](const UserSaveData& r) { EXPECT_EQ(r.saveKey(), 5); }},
        {"nullList", R"({"userId":5,"seenIslandIds":null})", false, nullptr},
        {"repeatedIsland", R"({"userId":5,"unlockedIslandIds":[2,2]})", false, nullptr},
        {"objectForArray", R"({"userId":5,"seenIslandIds":{"a":1}})", false, nullptr},
        {"array", R"([{"userId":5}])", false, nullptr},
    };
    JsonRepository<UserSaveData> users;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same file and asks the same repository, so the test relies on
        // Get reading the file anew.
        WriteFile(kFolder, "5.json", c.text);
        Async::Task<std::optional<UserSaveData>> task = users.Get(5);
        ASSERT_EQ(task.IsSucceeded(), c.loads);
        if (c.loads) {
            // A task can succeed with an empty optional, so the record's presence is tested before
            // it is dereferenced.
            ASSERT_TRUE(task.Result());
            c.check(*task.Result());
        }
    }
}

TEST_F(SaveFolderTest, UserUpdateChecksTheCurrentIslandOnlyWhenMerging) {
    JsonRepository<UserSaveData> users;
    UserSaveData first(5);
    // Island 4 is not in the empty unlocked list, but with no stored record there is nothing to
    // merge into, so the value is written unchecked.
    first.currentIslandId = 4;
    ASSERT_TRUE(users.Update(first).IsSucceeded());
    EXPECT_EQ(users.Get(5).Result()->currentIslandId, 4) << "plain insert path";

    UserSaveData second(5);
    second.currentIslandId = 4;
    second.unlockedIslandIds = {1};
    ASSERT_TRUE(users.Update(second).IsSucceeded());
    // The merge corrects the caller's own record as well as the stored one, since 4 is not in {1}.
    EXPECT_EQ(second.currentIslandId, 1);
    EXPECT_EQ(users.Get(5).Result()->currentIslandId, 1);
}

TEST_F(SaveFolderTest, ATruncatedUserFileIsKeptAsideAndReplacedByTheUpdate) {
    const std::string old = R"({"userId":5,"gemAmount":12,"unlockedIsl)";
    WriteFile(kFolder, "5.json", old);
    JsonRepository<UserSaveData> users;
    Engine::LogCapture log;
    EXPECT_TRUE(users.Get(5).IsFaulted());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "5.json"));

    UserSaveData fresh(5);
    fresh.gemAmount = 30;
    fresh.unlockedIslandIds = {1};
    ASSERT_TRUE(users.Update(fresh).IsSucceeded());
    // The unreadable bytes must survive exactly, and the new file must hold just the fresh record,
    // with nothing merged from the old text.
    EXPECT_EQ(*ReadFile(kFolder, "5.json.bad"), old);
    EXPECT_EQ(*ReadFile(kFolder, "5.json"), Json::ToJson(fresh));
    EXPECT_EQ(users.Get(5).Result()->gemAmount, 30);
}

}  // namespace
}  // namespace Mirelo::SaveSystem
