// BuildingSkinComponent: one part of a building's level model that a skin
// (or the default look) shows; switching the skin turns its object on or off.
#pragma once

#include <memory>

#include "foundation/data/building_skin_data.h"
#include "platform/engine/component.h"

namespace Mirelo::IslandScene {

class BuildingSkinComponent : public Engine::Component {
  public:
    // The skin this part belongs to; null for a default part.
    std::shared_ptr<Data::BuildingSkinData> buildingSkin;

    // Activates or deactivates the part's object.
    void SetEnable(bool enabled) { gameObject().SetActive(enabled); }
    // The skin's id; 0 without a skin.
    int SkinId() const { return buildingSkin ? buildingSkin->id : 0; }
};

}  // namespace Mirelo::IslandScene
