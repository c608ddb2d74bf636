/*
 * Keeps a user's saved lists beside lookup indices derived from them. The constructors and Update
 * write only saved fields, BuildIndex derives the indices, and the island queries read only those.
 * A change to a saved list therefore reaches the queries only after BuildIndex runs again.
 */
#include "foundation/save_system/user_save_data.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/utility/time_stamp_util.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo::SaveSystem {

using Utility::TimeStampUtil;

UserSaveData::UserSaveData() : UserSaveData(-1) {}

// The clock is read once, so both times are equal. lastSyncAt copies nextChestWithKeyAt, which
// must stay declared before it because members are initialised in declaration order.
UserSaveData::UserSaveData(int64_t userId)
    : userId(userId),
      nextChestWithKeyAt(TimeStampUtil::NowInSeconds()),
      lastSyncAt(nextChestWithKeyAt) {}

void UserSaveData::Update(UserSaveData& data) {
    if (std::find(data.unlockedIslandIds.begin(), data.unlockedIslandIds.end(),
                  data.currentIslandId) == data.unlockedIslandIds.end()) {
        Engine::Log::Warning("currentIslandId: " + std::to_string(data.currentIslandId) +
                             ", unlockedIslandIds: " + Json::ToJson(data.unlockedIslandIds));
        // Corrected before the copying below, so both records agree: current island 5 with
        // unlocked [1, 2] becomes 1 in each.
        data.currentIslandId = 1;
    }
    userId = data.userId;
    gemAmount = data.gemAmount;
    charityEnergyAmount = data.charityEnergyAmount;
    unlockedIslandIds = data.unlockedIslandIds;
    unlockedIslandCreatedTime = data.unlockedIslandCreatedTime;
    currentIslandId = data.currentIslandId;
    seenIslandIds = data.seenIslandIds;
    completedIslandIds = data.completedIslandIds;
    nextChestWithKeyAt = data.nextChestWithKeyAt;
    keysLeft = data.keysLeft;
    energy = data.energy;
    lastSyncAt = data.lastSyncAt;
    islandGidsWithBuildingPartsLeft = data.islandGidsWithBuildingPartsLeft;
    islandGidsWithDiariesLeft = data.islandGidsWithDiariesLeft;
}

void UserSaveData::BuildIndex() {
    // Built in locals so that a duplicate id throws before any existing index has changed.
    std::unordered_map<int, int64_t> times;
    std::vector<std::pair<int, int64_t>> order;
    order.reserve(unlockedIslandIds.size());
    for (std::size_t i = 0; i < unlockedIslandIds.size(); ++i) {
        int id = unlockedIslandIds[i];
        // With ids [1, 2, 3] and times [100, 200], island 3 gets the current time. The saved list
        // is not extended, and surplus times are ignored.
        int64_t time = i < unlockedIslandCreatedTime.size() ? unlockedIslandCreatedTime[i]
                                                            : TimeStampUtil::NowInSeconds();
        if (!times.emplace(id, time).second)
            throw std::invalid_argument("UserSaveData: island " + std::to_string(id) +
                                        " occurs twice in unlockedIslandIds");
        order.emplace_back(id, time);
    }
    unlockedIslandTimeIndices = std::move(times);
    _unlockOrder = std::move(order);
    seenIslandIdIndices = {seenIslandIds.begin(), seenIslandIds.end()};
    completedIslandIdIndices = {completedIslandIds.begin(), completedIslandIds.end()};
    islandGidsWithBuildingPartsLeftIndices = {islandGidsWithBuildingPartsLeft.begin(),
                                              islandGidsWithBuildingPartsLeft.end()};
    islandGidsWithDiariesLeftIndices = {islandGidsWithDiariesLeft.begin(),
                                        islandGidsWithDiariesLeft.end()};
}

bool UserSaveData::IsIslandUnlocked(int islandId) const {
    return unlockedIslandTimeIndices.contains(islandId);
}

bool UserSaveData::IsIslandSeen(int islandId) const {
    return seenIslandIdIndices.contains(islandId);
}

bool UserSaveData::IsIslandCompleted(int islandId) const {
    return completedIslandIdIndices.contains(islandId);
}

bool UserSaveData::IsIslandHavingBuildingPartsLeft(int islandId) const {
    return islandGidsWithBuildingPartsLeftIndices.contains(islandId);
}

bool UserSaveData::IsIslandHavingDairiesLeft(int islandId) const {
    return islandGidsWithDiariesLeftIndices.contains(islandId);
}

int64_t UserSaveData::IslandCreatedAt(int islandId) const {
    auto it = unlockedIslandTimeIndices.find(islandId);
    return it == unlockedIslandTimeIndices.end() ? 0 : it->second;
}

int UserSaveData::IslandUnlockOrder(int islandId) const {
    if (!unlockedIslandTimeIndices.contains(islandId)) return -1;
    // Sorts a copy, since this method is const and _unlockOrder must keep the id order that
    // settles ties. Ids [4, 7, 9] with times [300, 100, 300] sort to 7, 4, 9, so island 9 gives 2.
    auto order = _unlockOrder;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i].first == islandId) return static_cast<int>(i);
    // Reached only if the public time index holds an id that _unlockOrder lacks.
    return -1;
}

}  // namespace Mirelo::SaveSystem
