// The player's progress on one island, saved as
// "<persistent data>/Mirelo.SaveSystem.IslandSaveData/<islandId>.json":
// building levels and parts, the cost of every building level, visible and
// viewed inhabitants, inhabitant unlock times, story choices, diaries and the
// diary pages seen. The index-based lookups are valid after BuildIndex (run
// after every load); the changing lookups keep lists and indices together.
// A copy carries its lists and indices with it and shares nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/save_system/building_progress.h"
#include "foundation/save_system/building_state.h"
#include "foundation/save_system/diary.h"
#include "foundation/save_system/i_persistent_data.h"
#include "foundation/save_system/island_save_data_errors.h"
#include "foundation/save_system/story_line_progress.h"
#include "foundation/save_system/unlocked_inhabitant_info.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

class IslandSaveData : public IEntity<IslandSaveData> {
  public:
    static constexpr std::string_view FullTypeName = "Mirelo.SaveSystem.IslandSaveData";

    IslandSaveData() = default;
    explicit IslandSaveData(int islandId) : islandId(islandId) {}

    // Takes the eight lists of `data` (not the island id); indices are not rebuilt.
    void Update(IslandSaveData& data) override;
    int64_t saveKey() const override { return islandId; }
    // Written into the file only; not part of its path.
    std::string folderName() const { return "island_save_data"; }
    // Throws std::invalid_argument for a building gid, (building gid, level)
    // pair, story gid or diary gid that two entries share.
    void BuildIndex() override;

    // A copy of the state for the pair, else of the highest-level state whose
    // buildingId is `buildingGid`; BuildingStateNotFoundError when there is none.
    BuildingState GetBuildingState(int buildingGid, int level) const;
    // Searches the list: the highest-level state with this buildingId (the
    // stored one), or false and nullptr.
    bool TryGetHighestBuildingState(int buildingId, BuildingState*& buildingState);
    // Adds a state for a new pair; an indexed pair takes the costs and story line.
    void UpdateBuildingState(const BuildingState& state);
    // A copy of the stored progress, or a new one for the gid that is not added.
    BuildingProgress GetBuildingProgress(int buildingGid) const;
    // An indexed building takes level, maxLevel, parts and skins; a new one is added.
    void UpdateBuildingProgress(const BuildingProgress& progress);
    bool IsInhabitantUnlocked(int inhabitantId) const;
    bool IsInhabitantViewed(int inhabitantId) const;
    // Appends even when already listed.
    void MarkInhabitantAsViewed(int inhabitantId);
    // The stored diary itself; DiaryNotFoundError when there is none.
    Diary& GetDiary(int diaryId);
    const Diary& GetDiary(int diaryId) const;
    bool IsDiaryPageSeen(int diaryPageGid) const;
    // Appends even when already listed.
    void MarkDiaryPageAsSeen(int diaryPageGid);
    // A copy, or nullopt while the story has not been played.
    std::optional<StoryLineProgress> GetStoryLineProgress(int storyId) const;
    // An indexed story takes all three fields; a new one is added.
    void UpdateStoryLineProgress(const StoryLineProgress& progress);

    // Saved fields, in file order.
    int islandId = 0;
    std::vector<BuildingProgress> buildingProgresses;
    std::vector<BuildingState> buildingStates;
    std::vector<int> visibleCharacterGids;
    std::vector<int> viewedCharacterGids;
    std::vector<int> seenDiaryPagesGids;
    std::vector<UnlockedInhabitantInfo> unlockedInhabitantInfos;
    std::vector<StoryLineProgress> storyLineProgresses;
    std::vector<Diary> diaries;

    static auto JsonFields() {
        using I = IslandSaveData;
        return Json::Fields(Json::Field("islandId", &I::islandId),
                            Json::Field("buildingProgresses", &I::buildingProgresses),
                            Json::Field("buildingStates", &I::buildingStates),
                            Json::Field("visibleCharacterGids", &I::visibleCharacterGids),
                            Json::Field("viewedCharacterGids", &I::viewedCharacterGids),
                            Json::Field("seenDiaryPagesGids", &I::seenDiaryPagesGids),
                            Json::Field("unlockedInhabitantInfos", &I::unlockedInhabitantInfos),
                            Json::Field("storyLineProgresses", &I::storyLineProgresses),
                            Json::Field("diaries", &I::diaries),
                            Json::Property("folderName", &I::folderName),
                            Json::Property("saveKey", &I::saveKey));
    }

  private:
    // Indices hold positions in the lists; a position that no longer names its
    // entry (the list was changed behind the index) is looked up again.
    std::unordered_map<int, std::size_t> _buildingProgressIndices;
    std::map<std::pair<int, int>, std::size_t> _buildingStateIndices;
    std::unordered_set<int> _visibleCharacterGidsIndices;
    std::unordered_set<int> _viewedCharacterGidsIndices;
    std::unordered_map<int, std::size_t> _storyLineProgressIndices;
    std::unordered_map<int, std::size_t> _daiaryIndices;
    std::unordered_set<int> _seenDiaryPageIndices;

    BuildingProgress* FindBuildingProgress(int buildingGid);
    const BuildingProgress* FindBuildingProgress(int buildingGid) const;
    const BuildingState* FindBuildingState(int buildingGid, int level) const;
    BuildingState* FindBuildingState(int buildingGid, int level);
    const StoryLineProgress* FindStoryLineProgress(int storyGid) const;
    StoryLineProgress* FindStoryLineProgress(int storyGid);
    const Diary* FindDiary(int diaryGid) const;
};

}  // namespace Mirelo::SaveSystem
