// One level of one building with its cost: the gems and parts it takes and
// the story line the server names as required for it.
#pragma once

#include <optional>
#include <string>

#include "foundation/save_system/i_indexable.h"
#include "foundation/save_system/i_updatable.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

class BuildingState : public IIndexable, public IUpdatable<BuildingState> {
  public:
    // All zero, no story line.
    BuildingState() = default;
    // Both costs 0 and the story line present as 0.
    BuildingState(int gid, int buildingGid, int buildingId, int level)
        : gid(gid),
          buildingId(buildingId),
          buildingGid(buildingGid),
          level(level),
          requiredStoryLineId(0) {}

    virtual std::string ToString() const;
    // A mixed hash of (buildingGid, level), for display and debugging; the
    // island record indexes states by the exact pair instead.
    static int GetIndexKey(int buildingGid, int level);
    int GetIndexKey() const override { return GetIndexKey(buildingGid, level); }
    // Takes the two costs and the story line only.
    void Update(const BuildingState& state) override;

    int gid = 0;         // the server's id of this level
    int buildingId = 0;  // the server's building reference (its gid)
    int buildingGid = 0;
    int level = 0;
    int requiredGemAmount = 0;
    int requiredBuildingPartsAmount = 0;
    std::optional<int> requiredStoryLineId;

    static auto JsonFields() {
        using B = BuildingState;
        return Json::Fields(
            Json::Field("gid", &B::gid), Json::Field("buildingId", &B::buildingId),
            Json::Field("buildingGid", &B::buildingGid), Json::Field("level", &B::level),
            Json::Field("requiredGemAmount", &B::requiredGemAmount),
            Json::Field("requiredBuildingPartsAmount", &B::requiredBuildingPartsAmount),
            Json::Field("requiredStoryLineId", &B::requiredStoryLineId));
    }
};

}  // namespace Mirelo::SaveSystem
