/*
 * Switches the parts of one slot: SetSkin trades the default part for those whose skin id matches,
 * and ContainSkin answers from a set of ids built once.
 */
#include "island/world/building_skin.h"

namespace Mirelo::IslandScene {

void BuildingSkin::Init() {
    if (auto* part = defaultSkin.Get()) part->SetEnable(true);
    for (const auto& ref : skinComponents)
        if (auto* part = ref.Get()) part->SetEnable(false);
}

bool BuildingSkin::ContainSkin(int skinId) {
    return skinIds().count(skinId) > 0;
}

// An id that none of the parts carries leaves the whole slot off, the default part included.
void BuildingSkin::SetSkin(int skinId) {
    if (auto* part = defaultSkin.Get()) part->SetEnable(false);
    for (const auto& ref : skinComponents)
        if (auto* part = ref.Get()) part->SetEnable(part->SkinId() == skinId);
}

const std::set<int>& BuildingSkin::skinIds() {
    if (!_skinIdsBuilt) {
        // Parts added after this first use are not in the set.
        _skinIdsBuilt = true;
        for (const auto& ref : skinComponents)
            if (auto* part = ref.Get(); part && part->buildingSkin)
                _skinIds.insert(part->buildingSkin->id);
    }
    return _skinIds;
}

}  // namespace Mirelo::IslandScene
