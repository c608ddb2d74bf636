// One user's game state, saved as
// "<persistent data>/Mirelo.SaveSystem.UserSaveData/<userId>.json": gems,
// charity energy, energy and keys, the chest timer, the unlocked, current,
// seen and completed islands and the islands whose chests still hold parts or
// diary pages. The lookups read indices that BuildIndex rebuilds after every
// load; a copy carries its indices with it.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/save_system/i_persistent_data.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

class UserSaveData : public IEntity<UserSaveData> {
  public:
    static constexpr std::string_view FullTypeName = "Mirelo.SaveSystem.UserSaveData";

    // User -1, island 1, the chest and sync times now.
    UserSaveData();
    explicit UserSaveData(int64_t userId);

    // Takes every saved field of `data`. First, when `data.currentIslandId`
    // is not among `data.unlockedIslandIds`, logs a warning and sets it to 1
    // in `data` itself.
    void Update(UserSaveData& data) override;
    int64_t saveKey() const override { return userId; }
    // Throws std::invalid_argument when an island id occurs twice in
    // unlockedIslandIds; a missing unlock time becomes the current time.
    void BuildIndex() override;

    bool IsIslandUnlocked(int islandId) const;
    bool IsIslandSeen(int islandId) const;
    bool IsIslandCompleted(int islandId) const;
    bool IsIslandHavingBuildingPartsLeft(int islandId) const;
    bool IsIslandHavingDairiesLeft(int islandId) const;
    // Unix seconds; 0 when the island is not unlocked.
    int64_t IslandCreatedAt(int islandId) const;
    // 0-based position by unlock time (equal times keep the ids' order); -1
    // when the island is not unlocked.
    int IslandUnlockOrder(int islandId) const;

    // Saved fields, in file order.
    int64_t userId = -1;
    int gemAmount = 0;
    int charityEnergyAmount = 0;
    std::vector<int> unlockedIslandIds;
    std::vector<int64_t> unlockedIslandCreatedTime;  // Unix seconds, parallel to unlockedIslandIds
    int currentIslandId = 1;
    std::vector<int> seenIslandIds;
    std::vector<int> completedIslandIds;
    int64_t nextChestWithKeyAt = 0;  // Unix seconds
    int keysLeft = 0;
    int energy = 0;
    int64_t lastSyncAt = 0;  // Unix seconds
    std::vector<int> islandGidsWithBuildingPartsLeft;
    std::vector<int> islandGidsWithDiariesLeft;

    // Lookup indices, never saved.
    std::unordered_map<int, int64_t> unlockedIslandTimeIndices;
    std::unordered_set<int> seenIslandIdIndices;
    std::unordered_set<int> completedIslandIdIndices;
    std::unordered_set<int> islandGidsWithBuildingPartsLeftIndices;
    std::unordered_set<int> islandGidsWithDiariesLeftIndices;

    static auto JsonFields() {
        using U = UserSaveData;
        return Json::Fields(
            Json::Field("userId", &U::userId), Json::Field("gemAmount", &U::gemAmount),
            Json::Field("charityEnergyAmount", &U::charityEnergyAmount),
            Json::Field("unlockedIslandIds", &U::unlockedIslandIds),
            Json::Field("unlockedIslandCreatedTime", &U::unlockedIslandCreatedTime),
            Json::Field("currentIslandId", &U::currentIslandId),
            Json::Field("seenIslandIds", &U::seenIslandIds),
            Json::Field("completedIslandIds", &U::completedIslandIds),
            Json::Field("nextChestWithKeyAt", &U::nextChestWithKeyAt),
            Json::Field("keysLeft", &U::keysLeft), Json::Field("energy", &U::energy),
            Json::Field("lastSyncAt", &U::lastSyncAt),
            Json::Field("islandGidsWithBuildingPartsLeft", &U::islandGidsWithBuildingPartsLeft),
            Json::Field("islandGidsWithDiariesLeft", &U::islandGidsWithDiariesLeft),
            Json::Property("saveKey", &U::saveKey));
    }

  private:
    // (island id, unlock time) in the order of unlockedIslandIds.
    std::vector<std::pair<int, int64_t>> _unlockOrder;
};

}  // namespace Mirelo::SaveSystem
