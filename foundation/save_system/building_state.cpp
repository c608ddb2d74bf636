/*
 * Formats a building level as text, mixes its building gid and level into one int, and merges
 * another state's costs into it. The merge leaves the ids and the level alone, so the
 * (buildingGid, level) pair the island record indexes by stays valid.
 */
#include "foundation/save_system/building_state.h"

#include <cstdint>

namespace Mirelo::SaveSystem {

std::string BuildingState::ToString() const {
    std::string text = "{\n";
    text += "gid: " + std::to_string(gid) + ", \n";
    text += "buildingId: " + std::to_string(buildingId) + ",\n";
    text += "level: " + std::to_string(level) + "\n";
    text += "requiredGemAmount: " + std::to_string(requiredGemAmount) + ",\n";
    text += "requiredBuildingPartsAmount: " + std::to_string(requiredBuildingPartsAmount) + ",\n";
    text += "requiredStoryLineId: " +
            (requiredStoryLineId ? std::to_string(*requiredStoryLineId) : std::string()) + ",\n";
    text += "}";
    return text;
}

int BuildingState::GetIndexKey(int buildingGid, int level) {
    // splitmix64 finaliser over both values, folded to 32 bits.
    uint64_t x = (uint64_t(uint32_t(buildingGid)) << 32) | uint32_t(level);
    // The casts through uint32_t keep a negative level from sign-extending into the gid's half:
    // gid 1 and level 2 start as 0x0000000100000002. Two pairs can still end on the same int,
    // since 64 bits fold to 32.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return int(uint32_t(x ^ (x >> 32)));
}

void BuildingState::Update(const BuildingState& state) {
    requiredGemAmount = state.requiredGemAmount;
    requiredBuildingPartsAmount = state.requiredBuildingPartsAmount;
    requiredStoryLineId = state.requiredStoryLineId;
}

}  // namespace Mirelo::SaveSystem
