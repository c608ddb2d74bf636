/*
 * Checks the island record alone in memory and then through JsonRepository. In memory a test fills
 * the public lists, calls BuildIndex and asks the lookups; the order matters because assigning a
 * list leaves the indices as they were. Through the repository the load runs BuildIndex, so
 * duplicates and null lists show up as a faulted task. State and ThreeLevels make the building
 * levels that several tests share. JSON and debug texts are compared as whole strings, so a change
 * in field order, null handling or number format fails a test.
 */
#include "foundation/save_system/island_save_data.h"

#include <gtest/gtest.h>
#include <string>

#include "foundation/save_system/json_repository.h"
#include "foundation/save_system/save_system_test_support.h"
#include "foundation/utility/pinned_zone.h"
#include "platform/json/json.h"

namespace Mirelo::SaveSystem {
namespace {

using Json::DateTime;
using Json::DateTimeKind;
using Testing::SaveFolderTest;

// A literal rather than IslandSaveData::FullTypeName: the file tests pin the folder name on disk,
// so a renamed type fails here instead of losing sight of existing saves.
constexpr const char* kFolder = "Mirelo.SaveSystem.IslandSaveData";

// `building` becomes both buildingGid, half of the indexed pair, and buildingId, which the
// top-level fallback searches by. A test that needs them to differ sets one afterwards. The
// required story line keeps the constructor's 0, which is not the null of a default state.
BuildingState State(int gid, int building, int level, int gems, int parts) {
    BuildingState state(gid, building, building, level);
    state.requiredGemAmount = gems;
    state.requiredBuildingPartsAmount = parts;
    return state;
}

// Building 7 at levels 1 to 3.
IslandSaveData ThreeLevels() {
    // State gids are building * 10 + level, so 72 in an assertion is building 7 at level 2; gems
    // are level * 10.
    IslandSaveData record(3);
    record.buildingStates = {State(71, 7, 1, 10, 1), State(72, 7, 2, 20, 2),
                             State(73, 7, 3, 30, 3)};
    // UpdateBuildingState merges only into indexed pairs, so the assigned list must be indexed
    // before the record is handed out. The indices hold positions, not pointers, and stay right in
    // the returned object.
    record.BuildIndex();
    return record;
}

// Empty lists are written as [] and not left out. The last two keys are computed on writing;
// saveKey repeats islandId.
TEST(IslandSaveData, ANewRecordWritesEightEmptyListsThenFolderNameAndSaveKey) {
    EXPECT_EQ(Json::ToJson(IslandSaveData(3)),
              R"({"islandId":3,"buildingProgresses":[],"buildingStates":[],)"
              R"("visibleCharacterGids":[],"viewedCharacterGids":[],"seenDiaryPagesGids":[],)"
              R"("unlockedInhabitantInfos":[],"storyLineProgresses":[],"diaries":[],)"
              R"("folderName":"island_save_data","saveKey":3})");
    // A default record has a usable key too: it would be stored as 0.json.
    EXPECT_EQ(IslandSaveData().saveKey(), 0);
}

TEST(IslandSaveData, SubRecordsWriteTheirFieldsInOrder) {
    // POSIX zone texts count hours west of Greenwich, so XST-8 is eight hours ahead of UTC and the
    // Local time below is written with +08:00. Without a fixed zone the expected text would depend
    // on the machine.
    Utility::Testing::PinnedZone zone("XST-8");
    IslandSaveData record(2);
    BuildingProgress progress(7);
    progress.level = 1;
    progress.maxLevel = 3;
    progress.availablePartsAmount = 4;
    progress.skins = {2};
    record.buildingProgresses = {progress};
    // The two constructors differ in one field: four arguments give requiredStoryLineId 0, the
    // default gives null.
    record.buildingStates = {BuildingState(1, 7, 7, 2), BuildingState()};
    record.visibleCharacterGids = {5};
    record.viewedCharacterGids = {5};
    record.seenDiaryPagesGids = {11};
    // The two dates cover the format's branches: 500 milliseconds become ".5" without trailing
    // zeros, a zero fraction is dropped, Utc ends in Z and Local in the zone's offset.
    record.unlockedInhabitantInfos = {
        UnlockedInhabitantInfo(5, DateTime(2024, 5, 1, 8, 30, 0, 500, DateTimeKind::Utc),
                               DateTime(2024, 5, 2, 0, 0, 0, DateTimeKind::Local))};
    StoryLineProgress story;
    story.storyGid = 4;
    story.storyLineId = 40;
    story.playerChoices = {1, 3};
    record.storyLineProgresses = {story};
    record.diaries = {Diary{9, 5, 3, 1, {DiaryPage{11}}}};

    const std::string expected =
        R"({"islandId":2,"buildingProgresses":[{"buildingGid":7,"level":1,"maxLevel":3,)"
        R"("availablePartsAmount":4,"skins":[2]}],"buildingStates":[{"gid":1,"buildingId":7,)"
        R"("buildingGid":7,"level":2,"requiredGemAmount":0,"requiredBuildingPartsAmount":0,)"
        R"("requiredStoryLineId":0},{"gid":0,"buildingId":0,"buildingGid":0,"level":0,)"
        R"("requiredGemAmount":0,"requiredBuildingPartsAmount":0,"requiredStoryLineId":null}],)"
        R"("visibleCharacterGids":[5],"viewedCharacterGids":[5],"seenDiaryPagesGids":[11],)"
        R"("unlockedInhabitantInfos":[{"gid":5,"unlockedAt":"2024-05-01T08:30:00.5Z",)"
        R"("visibleSince":"2024-05-02T00:00:00+08:00"}],"storyLineProgresses":[{"storyGid":4,)"
        R"("storyLineId":40,"playerChoices":[1,3]}],"diaries":[{"gid":9,"inhabitantGid":5,)"
        R"("diaryPagesCount":3,"unlockedDiaryPagesCount":1,"unlockedDiaryPages":[{"gid":11}]}],)"
        R"("folderName":"island_save_data","saveKey":2})";
    EXPECT_EQ(Json::ToJson(record), expected);

    // Reading the text and writing it again must give the same text, so a field lost or changed on
    // the way in shows up. BuildIndex is not needed because only the lists are used.
    IslandSaveData read = Json::FromJson<IslandSaveData>(expected);
    EXPECT_EQ(Json::ToJson(read), expected);
    EXPECT_EQ(read.unlockedInhabitantInfos[0].visibleSince.Kind(), DateTimeKind::Local);
    EXPECT_EQ(read.unlockedInhabitantInfos[0].unlockedAt.Kind(), DateTimeKind::Utc);
}

// Null is accepted for lists inside sub-records. A null for one of the island's own lists is
// different: with buildingStates it makes the load fail, as the last test shows. Fields absent
// from the text do not fail the read.
TEST(IslandSaveData, NullSubRecordListsReadAsEmpty) {
    IslandSaveData read = Json::FromJson<IslandSaveData>(
        R"({"islandId":1,"buildingProgresses":[{"buildingGid":7,"skins":null}],)"
        R"("storyLineProgresses":[{"storyGid":4,"playerChoices":null}],)"
        R"("diaries":[{"gid":9,"unlockedDiaryPages":null}]})");
    EXPECT_TRUE(read.buildingProgresses[0].skins.empty());
    EXPECT_TRUE(read.storyLineProgresses[0].playerChoices.empty());
    EXPECT_TRUE(read.diaries[0].unlockedDiaryPages.empty());
}

TEST(IslandSaveData, GetBuildingStateReturnsACopyOrTheTopLevel) {
    IslandSaveData record = ThreeLevels();
    BuildingState copy = record.GetBuildingState(7, 2);
    EXPECT_EQ(copy.gid, 72);
    // Changing the returned state must not reach the record, which still answers 20 gems.
    copy.requiredGemAmount = 999;
    EXPECT_EQ(record.GetBuildingState(7, 2).requiredGemAmount, 20);

    // No pair (7, 4) exists, so the lookup falls back to the highest level of building 7, which is
    // level 3 with gid 73.
    EXPECT_EQ(record.GetBuildingState(7, 4).gid, 73) << "past the top: the highest level";
    // Building 8 has neither the pair nor any level to fall back to. The error is caught by hand
    // because EXPECT_THROW would check its type but not its text.
    try {
        record.GetBuildingState(8, 1);
        FAIL() << "no error";
    } catch (const BuildingStateNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Building 8 level 1 state was not found.");
    }
}

TEST(IslandSaveData, TheTopLevelFallbackTakesTheFirstOfEqualLevels) {
    IslandSaveData record(1);
    BuildingState a = State(1, 7, 2, 0, 0), b = State(2, 7, 2, 0, 0);
    // BuildIndex refuses two states with one (buildingGid, level) pair. With 70 the pairs are (7,
    // 2) and (70, 2), while the search by buildingId still sees two states at level 2.
    b.buildingGid = 70;  // another pair, same buildingId and level
    record.buildingStates = {State(3, 7, 1, 0, 0), a, b};
    record.BuildIndex();
    // The candidates for building 7 have levels 1, 2 and 2 in list order. The first 2 wins, giving
    // gid 1; a search that also replaced on equal levels would give gid 2.
    EXPECT_EQ(record.GetBuildingState(7, 9).gid, 1);
    BuildingState* highest = nullptr;
    ASSERT_TRUE(record.TryGetHighestBuildingState(7, highest));
    // The pointer leads into buildingStates, so it is valid only until that vector reallocates or
    // is replaced.
    EXPECT_EQ(highest, &record.buildingStates[1]) << "the stored state itself";
    // `highest` still points at a state here, so the null check below proves that a failed search
    // clears it.
    EXPECT_FALSE(record.TryGetHighestBuildingState(8, highest));
    EXPECT_EQ(highest, nullptr);
}

TEST(IslandSaveData, UpdateBuildingStateMergesCostsOfAKnownPairAndAddsANewOne) {
    IslandSaveData record = ThreeLevels();
    // The arguments are gid, buildingGid, buildingId and level. The match is on (7, 2) alone; the
    // differing gid 500 and buildingId 600 are ignored, and the stored 72 and 7 stay.
    BuildingState change(500, 7, 600, 2);
    change.requiredGemAmount = 25;
    change.requiredBuildingPartsAmount = 5;
    change.requiredStoryLineId = 8;
    record.UpdateBuildingState(change);
    BuildingState stored = record.GetBuildingState(7, 2);
    EXPECT_EQ(stored.gid, 72);
    EXPECT_EQ(stored.buildingId, 7);
    EXPECT_EQ(stored.requiredGemAmount, 25);
    EXPECT_EQ(stored.requiredBuildingPartsAmount, 5);
    EXPECT_EQ(stored.requiredStoryLineId, 8);
    EXPECT_EQ(record.buildingStates.size(), 3u);

    // Level 4 is a new pair, so the whole state is appended, its own gid included.
    record.UpdateBuildingState(State(74, 7, 4, 40, 4));
    EXPECT_EQ(record.buildingStates.size(), 4u);
    EXPECT_EQ(record.GetBuildingState(7, 4).gid, 74);
}

TEST(IslandSaveData, BuildingProgressIsCopiedOutAndAddedOnUpdate) {
    IslandSaveData record(1);
    record.BuildIndex();
    // An unknown building yields a fresh progress that carries the gid asked for, so callers can
    // change it and pass it to UpdateBuildingProgress without a check of their own.
    BuildingProgress progress = record.GetBuildingProgress(7);
    EXPECT_EQ(progress.buildingGid, 7);
    EXPECT_EQ(progress.level, 0);
    EXPECT_TRUE(record.buildingProgresses.empty()) << "a new progress is not added";

    progress.level = 2;
    record.UpdateBuildingProgress(progress);
    ASSERT_EQ(record.buildingProgresses.size(), 1u);

    BuildingProgress more(7);
    more.level = 3;
    more.maxLevel = 5;
    more.availablePartsAmount = 6;
    more.skins = {1, 2};
    // The incoming values replace the stored ones and are not summed: level goes from 2 to 3, not
    // to 5, and the list keeps its single entry.
    record.UpdateBuildingProgress(more);
    ASSERT_EQ(record.buildingProgresses.size(), 1u);
    BuildingProgress stored = record.GetBuildingProgress(7);
    EXPECT_EQ(stored.level, 3);
    EXPECT_EQ(stored.maxLevel, 5);
    EXPECT_EQ(stored.availablePartsAmount, 6);
    EXPECT_EQ(stored.skins, (std::vector<int>{1, 2}));
}

TEST(IslandSaveData, StoryProgressIsCopiedOutMergedOrAdded) {
    IslandSaveData record(1);
    record.BuildIndex();
    // An empty optional tells a story not yet played from one played without choices.
    EXPECT_FALSE(record.GetStoryLineProgress(4));
    StoryLineProgress progress;
    progress.storyGid = 4;
    progress.storyLineId = 40;
    progress.playerChoices = {1};
    record.UpdateStoryLineProgress(progress);
    // The caller passes the full list of choices each time. It replaces the stored {1}; appending
    // would leave {1, 1, 2}.
    progress.playerChoices = {1, 2};
    record.UpdateStoryLineProgress(progress);
    ASSERT_EQ(record.storyLineProgresses.size(), 1u);
    std::optional<StoryLineProgress> copy = record.GetStoryLineProgress(4);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->playerChoices, (std::vector<int>{1, 2}));
    // The optional holds a copy, so a third choice added to it leaves the record at two.
    copy->playerChoices.push_back(3);
    EXPECT_EQ(record.GetStoryLineProgress(4)->playerChoices.size(), 2u);
}

TEST(IslandSaveData, ViewedMarksRepeatInTheListButNotInTheSet) {
    Testing::PinnedNow now(DateTime(2024, 1, 1, DateTimeKind::Utc));
    IslandSaveData record(1);
    record.visibleCharacterGids = {5, 6};
    record.BuildIndex();
    EXPECT_TRUE(record.IsInhabitantUnlocked(6));
    EXPECT_FALSE(record.IsInhabitantViewed(5));
    // Each mark appends to the saved list, while the lookup asks a set, where a repeat changes
    // nothing.
    record.MarkInhabitantAsViewed(5);
    record.MarkInhabitantAsViewed(5);
    EXPECT_EQ(record.viewedCharacterGids, (std::vector<int>{5, 5}));
    EXPECT_TRUE(record.IsInhabitantViewed(5));

    // The repeated 5 survives the save and BuildIndex accepts it, unlike a repeated building,
    // story or diary gid.
    IslandSaveData read = Json::FromJson<IslandSaveData>(Json::ToJson(record));
    read.BuildIndex();
    EXPECT_TRUE(read.IsInhabitantViewed(5));

    IslandSaveData copy = record;
    // The copy has its own list and its own set, so marking 6 in it must show in neither of the
    // source's.
    copy.MarkInhabitantAsViewed(6);
    EXPECT_TRUE(copy.IsInhabitantViewed(6));
    EXPECT_FALSE(record.IsInhabitantViewed(6)) << "a copy shares nothing with its source";
    EXPECT_EQ(record.viewedCharacterGids.size(), 2u);
}

TEST(IslandSaveData, DiariesAndSeenPages) {
    IslandSaveData record(1);
    record.diaries = {Diary{9, 5, 3, 1, {}}};
    record.seenDiaryPagesGids = {11};
    record.BuildIndex();
    EXPECT_TRUE(record.IsDiaryPageSeen(11));
    // The same rule as for viewed inhabitants: 12 is listed twice and looked up once, after the 11
    // that was loaded.
    record.MarkDiaryPageAsSeen(12);
    record.MarkDiaryPageAsSeen(12);
    EXPECT_TRUE(record.IsDiaryPageSeen(12));
    EXPECT_EQ(record.seenDiaryPagesGids, (std::vector<int>{11, 12, 12}));

    // GetDiary returns a reference, so an assignment through it changes the saved list with no
    // update call.
    record.GetDiary(9).unlockedDiaryPagesCount = 2;
    EXPECT_EQ(record.diaries[0].unlockedDiaryPagesCount, 2) << "the stored diary itself";
    try {
        record.GetDiary(10);
        FAIL() << "no error";
    } catch (const DiaryNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Diary 10 was not found.");
    }
}

TEST(IslandSaveData, MergeTakesTheListsAndLookupsNeverAnswerWithAnotherEntry) {
    IslandSaveData stored(4);
    stored.buildingProgresses = {BuildingProgress(7)};
    stored.BuildIndex();

    // The key 99 must not be taken over: Update copies lists only, and a changed islandId would
    // move the record to another file.
    IslandSaveData incoming(99);
    BuildingProgress three(3), seven(7);
    seven.level = 2;
    incoming.buildingProgresses = {three, seven};
    incoming.viewedCharacterGids = {5};
    // The index is left saying that building 7 is at position 0, but the new list is {3, 7}. A
    // lookup has to compare the entry it finds with the gid asked for and search again, reaching
    // position 1 with level 2.
    stored.Update(incoming);
    EXPECT_EQ(stored.islandId, 4);
    EXPECT_EQ(stored.viewedCharacterGids, (std::vector<int>{5}));
    // The index still holds building 7 at its old position, where 3 now is.
    EXPECT_EQ(stored.GetBuildingProgress(7).buildingGid, 7);
    EXPECT_EQ(stored.GetBuildingProgress(7).level, 2);
}

TEST(IslandSaveData, DuplicateKeysFailTheIndex) {
    struct Case {
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        const char* name;
        void (*fill)(IslandSaveData&);
    };
    // In each case the two entries share the indexed key. The two states have gids 1 and 2 and
    // still collide, because their key is (7, 2), not their own gid.
    const Case cases[] = {
        {"progress",
         [](IslandSaveData& r) {
             r.buildingProgresses = {BuildingProgress(7), BuildingProgress(7)};
         }},
        {"state",
         [](IslandSaveData& r) {
             r.buildingStates = {State(1, 7, 2, 0, 0), State(2, 7, 2, 0, 0)};
         }},
        {"story",
         [](IslandSaveData& r) {
             r.storyLineProgresses.resize(2);
             r.storyLineProgresses[0].storyGid = r.storyLineProgresses[1].storyGid = 4;
         }},
        {"diary",
         [](IslandSaveData& r) {
             r.diaries = {Diary{9, 0, 0, 0, {}}, Diary{9, 1, 0, 0, {}}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IslandSaveData record(1);
        c.fill(record);
        EXPECT_THROW(record.BuildIndex(), std::invalid_argument);
    }
}

TEST(IslandSaveData, StatesAreIndexedByTheExactPair) {
    IslandSaveData record(1);
    record.buildingStates.reserve(2000 * 50);
    // Builds 2000 * 50 = 100,000 distinct pairs, all with state gid 0. Any key that folds the pair
    // into too little would collide: by plain addition (1, 2) and (2, 1) are both 3. Levels stay
    // below 100, so gid * 100 + level is unique and names the state that was found.
    for (int gid = 1; gid <= 2000; ++gid)
        for (int level = 1; level <= 50; ++level)
            record.buildingStates.push_back(State(0, gid, level, gid * 100 + level, level));
    ASSERT_NO_THROW(record.BuildIndex());
    // ASSERT stops at the first wrong pair instead of reporting up to 100,000 failures.
    for (int gid = 1; gid <= 2000; ++gid)
        for (int level = 1; level <= 50; ++level)
            ASSERT_EQ(record.GetBuildingState(gid, level).requiredGemAmount, gid * 100 + level)
                << gid << "/" << level;
}

// The texts are compared exactly, including the ", " after the last list element. maxLevel does
// not appear in the progress text.
TEST(IslandSaveData, DebugTexts) {
    BuildingProgress progress(7);
    progress.level = 2;
    progress.availablePartsAmount = 3;
    progress.skins = {1, 4};
    EXPECT_EQ(progress.ToString(),
              "{\nbuildingGid: 7,\nlevel: 2\navailable parts amount: 3\nskins: [1, 4, ]\n}");
    EXPECT_EQ(State(72, 7, 2, 20, 2).ToString(),
              "{\ngid: 72, \nbuildingId: 7,\nlevel: 2\nrequiredGemAmount: 20,\n"
              "requiredBuildingPartsAmount: 2,\nrequiredStoryLineId: 0,\n}");
    StoryLineProgress story;
    story.storyGid = 4;
    story.storyLineId = 40;
    story.playerChoices = {1};
    EXPECT_EQ(story.ToString(), "{\nstory gid : 4story line id: 40,\nplayer choice: [1, ]\n}");
}

TEST_F(SaveFolderTest, IslandFilesRoundTripAndIgnoreTheirProperties) {
    JsonRepository<IslandSaveData> islands;
    IslandSaveData record = ThreeLevels();
    // Set after ThreeLevels built the indices; that is enough here, since only the lists are
    // written.
    record.visibleCharacterGids = {5};
    ASSERT_TRUE(islands.Insert(record).IsSucceeded());
    EXPECT_EQ(*ReadFile(kFolder, "3.json"), Json::ToJson(record));

    // The key comes from islandId, so the 8 stored as saveKey and the "x" stored as folderName
    // have no effect. The lists absent from this text are accepted.
    WriteFile(kFolder, "3.json",
              R"({"islandId":3,"visibleCharacterGids":[5],"folderName":"x","saveKey":8})");
    std::optional<IslandSaveData> read = islands.Get(3).Result();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->saveKey(), 3);
    EXPECT_TRUE(read->IsInhabitantUnlocked(5)) << "indices are built after the load";
}

TEST_F(SaveFolderTest, AnIslandFileWithTwoStatesForOnePairFailsToLoad) {
    // The two states differ in gid but share the pair (7, 2). The text parses; it is BuildIndex
    // that refuses it, and the exception reaches the caller as a faulted task.
    WriteFile(kFolder, "3.json",
              R"({"islandId":3,"buildingStates":[{"gid":1,"buildingGid":7,"level":2},)"
              R"({"gid":2,"buildingGid":7,"level":2}]})");
    JsonRepository<IslandSaveData> islands;
    EXPECT_TRUE(islands.Get(3).IsFaulted());
    WriteFile(kFolder, "3.json", R"({"islandId":3,"buildingStates":null})");
    EXPECT_TRUE(islands.Get(3).IsFaulted());
}

}  // namespace
}  // namespace Mirelo::SaveSystem
