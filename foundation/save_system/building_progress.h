// How far one building of an island is built: its level, the highest level
// the server has states for, the parts collected for it and its skins.
#pragma once

#include <string>
#include <vector>

#include "foundation/save_system/i_indexable.h"
#include "foundation/save_system/i_updatable.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

class BuildingProgress : public IIndexable, public IUpdatable<BuildingProgress> {
  public:
    BuildingProgress() = default;
    explicit BuildingProgress(int buildingGid) : buildingGid(buildingGid) {}

    // Debug text, never parsed.
    virtual std::string ToString() const;
    // The building gid.
    int GetIndexKey() const override { return buildingGid; }
    // Takes level, maxLevel, availablePartsAmount and skins (not the gid).
    void Update(const BuildingProgress& progress) override;

    int buildingGid = 0;
    int level = 0;  // 0 while not built
    int maxLevel = 0;
    int availablePartsAmount = 0;
    std::vector<int> skins;

    // A stored null skin list reads as empty.
    static constexpr Json::RecordOptions JsonOptions{Json::Naming::AsDeclared,
                                                     Json::NullPolicy::Empty};
    static auto JsonFields() {
        using B = BuildingProgress;
        return Json::Fields(Json::Field("buildingGid", &B::buildingGid),
                            Json::Field("level", &B::level), Json::Field("maxLevel", &B::maxLevel),
                            Json::Field("availablePartsAmount", &B::availablePartsAmount),
                            Json::Field("skins", &B::skins));
    }
};

}  // namespace Mirelo::SaveSystem
