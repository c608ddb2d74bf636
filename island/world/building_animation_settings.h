// BuildingAnimationSettings: the tuning of the building sequences: the island
// camera's moves onto a building and back, the upgrade blend on a level
// model (the shared upgrade material's "_BlendWeight" running from 1 to 0),
// and the inspect camera's move. One instance is shared by every building
// view of the island; the blend writes its current value here.
#pragma once

#include <memory>

#include "platform/gfx/fwd.h"
#include "platform/tween/ease.h"

namespace Mirelo::IslandScene {

struct BuildingAnimationSettings {
    static constexpr const char* kBlendWeight = "_BlendWeight";

    Tween::Ease zoomInEase = Tween::Ease::Linear;
    float zoomInDuration = 0.6f;
    Tween::Ease zoomOutEase = Tween::Ease::Linear;
    float zoomOutDuration = 0.6f;
    // Between the end of the building animation and the move back.
    float zoomOutDelay = 1;
    // Shown on a level model while it animates; may be null.
    std::shared_ptr<Gfx::Material> upgradeMaterial;
    float upgradeDuration = 2;
    Tween::Ease upgradeEase = Tween::Ease::Linear;
    // The running blend's value.
    float upgradeAnimationValue = 0;
    Tween::Ease inspectMovingEase = Tween::Ease::Linear;
    float inspectMovingDuration = 0.6f;
};

}  // namespace Mirelo::IslandScene
