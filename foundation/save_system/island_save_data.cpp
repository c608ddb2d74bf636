/*
 * Merges, indexes and searches the lists that make up one island's record. The lists hold the
 * data; the sets and the maps from key to list position are derived from them by BuildIndex.
 * Update copies lists without touching the indices, so BuildIndex has to run before the record is
 * queried again. The Find methods go through Lookup and Resolve, and the single-entry updates
 * build on them: they merge into the entry found, or append one and index it.
 */
#include "foundation/save_system/island_save_data.h"

#include <stdexcept>

namespace Mirelo::SaveSystem {

namespace {

// The entry an index position names, checked against its key; when the list
// changed behind the index, the first entry with that key.
template <class Item, class Key, class KeyOf>
Item* Resolve(std::vector<Item>& list, std::size_t position, const Key& key, KeyOf keyOf) {
    // The position is only a hint: with keys 7, 8, 9 indexed at 0, 1, 2 and the 7 erased, position
    // 2 for key 9 is out of range and the scan finds it at 1.
    if (position < list.size() && keyOf(list[position]) == key) return &list[position];
    for (Item& item : list)
        if (keyOf(item) == key) return &item;
    return nullptr;
}

template <class Map, class Item, class Key, class KeyOf>
Item* Lookup(const Map& index, std::vector<Item>& list, const Key& key, KeyOf keyOf) {
    auto it = index.find(key);
    // The scan only helps keys the index knows. An entry added to the list without an index entry
    // stays unfound until BuildIndex runs.
    if (it == index.end()) return nullptr;
    return Resolve(list, it->second, key, keyOf);
}

// The exact pair is the key, since the int from GetIndexKey can be the same for two different
// pairs.
std::pair<int, int> PairOf(const BuildingState& state) {
    return {state.buildingGid, state.level};
}
int GidOf(const BuildingProgress& progress) {
    return progress.buildingGid;
}
int StoryOf(const StoryLineProgress& progress) {
    return progress.storyGid;
}
int DiaryGidOf(const Diary& diary) {
    return diary.gid;
}

}  // namespace

// islandId is not taken over. Until BuildIndex runs, the gid sets still answer for the old lists,
// as they have no fallback scan.
void IslandSaveData::Update(IslandSaveData& data) {
    buildingProgresses = data.buildingProgresses;
    buildingStates = data.buildingStates;
    visibleCharacterGids = data.visibleCharacterGids;
    viewedCharacterGids = data.viewedCharacterGids;
    storyLineProgresses = data.storyLineProgresses;
    seenDiaryPagesGids = data.seenDiaryPagesGids;
    unlockedInhabitantInfos = data.unlockedInhabitantInfos;
    diaries = data.diaries;
}

void IslandSaveData::BuildIndex() {
    // Built aside and swapped in, so a failed build leaves the old indices.
    std::unordered_map<int, std::size_t> progresses;
    // emplace refuses a key it already holds: gids 7, 9, 7 index as 7 at 0 and 9 at 1, then throw
    // at position 2. With duplicates let in, a merge would reach only one of them.
    for (std::size_t i = 0; i < buildingProgresses.size(); ++i)
        if (!progresses.emplace(buildingProgresses[i].buildingGid, i).second)
            throw std::invalid_argument(
                "IslandSaveData " + std::to_string(islandId) + ": building " +
                std::to_string(buildingProgresses[i].buildingGid) + " has two progresses");
    std::map<std::pair<int, int>, std::size_t> states;
    for (std::size_t i = 0; i < buildingStates.size(); ++i)
        if (!states.emplace(PairOf(buildingStates[i]), i).second)
            throw std::invalid_argument(
                "IslandSaveData " + std::to_string(islandId) + ": building " +
                std::to_string(buildingStates[i].buildingGid) + " level " +
                std::to_string(buildingStates[i].level) + " has two states");
    std::unordered_map<int, std::size_t> stories;
    for (std::size_t i = 0; i < storyLineProgresses.size(); ++i)
        if (!stories.emplace(storyLineProgresses[i].storyGid, i).second)
            throw std::invalid_argument("IslandSaveData " + std::to_string(islandId) + ": story " +
                                        std::to_string(storyLineProgresses[i].storyGid) +
                                        " has two progresses");
    std::unordered_map<int, std::size_t> diaryIndex;
    for (std::size_t i = 0; i < diaries.size(); ++i)
        if (!diaryIndex.emplace(diaries[i].gid, i).second)
            throw std::invalid_argument("IslandSaveData " + std::to_string(islandId) + ": diary " +
                                        std::to_string(diaries[i].gid) + " occurs twice");

    _buildingProgressIndices = std::move(progresses);
    _buildingStateIndices = std::move(states);
    _visibleCharacterGidsIndices = {visibleCharacterGids.begin(), visibleCharacterGids.end()};
    _viewedCharacterGidsIndices = {viewedCharacterGids.begin(), viewedCharacterGids.end()};
    _storyLineProgressIndices = std::move(stories);
    _daiaryIndices = std::move(diaryIndex);
    _seenDiaryPageIndices = {seenDiaryPagesGids.begin(), seenDiaryPagesGids.end()};
}

// The pointer leads into the vector, so an append to buildingProgresses may leave it dangling.
BuildingProgress* IslandSaveData::FindBuildingProgress(int buildingGid) {
    return Lookup(_buildingProgressIndices, buildingProgresses, buildingGid, GidOf);
}
const BuildingProgress* IslandSaveData::FindBuildingProgress(int buildingGid) const {
    // Casting const away works because the non-const overload changes nothing; the return type
    // puts const back.
    return const_cast<IslandSaveData*>(this)->FindBuildingProgress(buildingGid);
}
BuildingState* IslandSaveData::FindBuildingState(int buildingGid, int level) {
    return Lookup(_buildingStateIndices, buildingStates, std::pair(buildingGid, level), PairOf);
}
const BuildingState* IslandSaveData::FindBuildingState(int buildingGid, int level) const {
    return const_cast<IslandSaveData*>(this)->FindBuildingState(buildingGid, level);
}
StoryLineProgress* IslandSaveData::FindStoryLineProgress(int storyGid) {
    return Lookup(_storyLineProgressIndices, storyLineProgresses, storyGid, StoryOf);
}
const StoryLineProgress* IslandSaveData::FindStoryLineProgress(int storyGid) const {
    return const_cast<IslandSaveData*>(this)->FindStoryLineProgress(storyGid);
}
const Diary* IslandSaveData::FindDiary(int diaryGid) const {
    auto* self = const_cast<IslandSaveData*>(this);
    return Lookup(_daiaryIndices, self->diaries, diaryGid, DiaryGidOf);
}

// Returns a copy, so changing it leaves the record alone. Any level without a state gets the
// highest one: with levels 1 to 3 stored, level 5 and level 0 both yield level 3. The fallback
// matches on buildingId, the exact lookup on buildingGid.
BuildingState IslandSaveData::GetBuildingState(int buildingGid, int level) const {
    if (const BuildingState* state = FindBuildingState(buildingGid, level)) return *state;
    // Past the top level: the highest state of the building (first of equal levels).
    const BuildingState* highest = nullptr;
    for (const BuildingState& state : buildingStates)
        if (state.buildingId == buildingGid && (!highest || state.level > highest->level))
            highest = &state;
    if (highest) return *highest;
    throw BuildingStateNotFoundError(buildingGid, level);
}

// The strict comparison keeps the first of equal levels. On success the pointer leads into
// buildingStates, so writes through it change the record, and an append to the list may invalidate
// it.
bool IslandSaveData::TryGetHighestBuildingState(int buildingId, BuildingState*& buildingState) {
    buildingState = nullptr;
    for (BuildingState& state : buildingStates)
        if (state.buildingId == buildingId &&
            (!buildingState || state.level > buildingState->level))
            buildingState = &state;
    return buildingState != nullptr;
}

void IslandSaveData::UpdateBuildingState(const BuildingState& state) {
    if (BuildingState* stored = FindBuildingState(state.buildingGid, state.level)) {
        stored->Update(state);
        return;
    }
    buildingStates.push_back(state);
    // Assignment rather than emplace: the key may still be indexed at a position whose entry has
    // gone, and that must be overwritten.
    _buildingStateIndices[PairOf(state)] = buildingStates.size() - 1;
}

BuildingProgress IslandSaveData::GetBuildingProgress(int buildingGid) const {
    if (const BuildingProgress* progress = FindBuildingProgress(buildingGid)) return *progress;
    // No stored progress reads as level 0 with no parts; this default is not added to the record.
    return BuildingProgress(buildingGid);
}

void IslandSaveData::UpdateBuildingProgress(const BuildingProgress& progress) {
    if (BuildingProgress* stored = FindBuildingProgress(progress.buildingGid)) {
        stored->Update(progress);
        return;
    }
    buildingProgresses.push_back(progress);
    _buildingProgressIndices[progress.buildingGid] = buildingProgresses.size() - 1;
}

bool IslandSaveData::IsInhabitantUnlocked(int inhabitantId) const {
    return _visibleCharacterGidsIndices.contains(inhabitantId);
}

bool IslandSaveData::IsInhabitantViewed(int inhabitantId) const {
    return _viewedCharacterGidsIndices.contains(inhabitantId);
}

void IslandSaveData::MarkInhabitantAsViewed(int inhabitantId) {
    // List and set change together: BuildIndex refills the set from the list, so a gid put only in
    // the set would be lost at the next rebuild. A second call for the same gid adds it to the
    // list again.
    viewedCharacterGids.push_back(inhabitantId);
    _viewedCharacterGidsIndices.insert(inhabitantId);
}

Diary& IslandSaveData::GetDiary(int diaryId) {
    // The static_cast picks the const overload, which does the lookup; without it this method
    // would call itself endlessly.
    return const_cast<Diary&>(static_cast<const IslandSaveData&>(*this).GetDiary(diaryId));
}

const Diary& IslandSaveData::GetDiary(int diaryId) const {
    if (const Diary* diary = FindDiary(diaryId)) return *diary;
    throw DiaryNotFoundError(diaryId);
}

bool IslandSaveData::IsDiaryPageSeen(int diaryPageGid) const {
    return _seenDiaryPageIndices.contains(diaryPageGid);
}

void IslandSaveData::MarkDiaryPageAsSeen(int diaryPageGid) {
    seenDiaryPagesGids.push_back(diaryPageGid);
    _seenDiaryPageIndices.insert(diaryPageGid);
}

std::optional<StoryLineProgress> IslandSaveData::GetStoryLineProgress(int storyId) const {
    if (const StoryLineProgress* progress = FindStoryLineProgress(storyId)) return *progress;
    // Absence stays visible to the caller here, where GetBuildingProgress makes up a default and
    // GetDiary throws.
    return std::nullopt;
}

void IslandSaveData::UpdateStoryLineProgress(const StoryLineProgress& progress) {
    if (StoryLineProgress* stored = FindStoryLineProgress(progress.storyGid)) {
        stored->Update(progress);
        return;
    }
    storyLineProgresses.push_back(progress);
    // Taken after the append, so the position is that of the new last entry: 0 when the list was
    // empty.
    _storyLineProgressIndices[progress.storyGid] = storyLineProgresses.size() - 1;
}

}  // namespace Mirelo::SaveSystem
