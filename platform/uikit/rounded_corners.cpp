/*
 * Validates and stores a corner radius, and marks every Graphic on the same object for a vertex
 * update when the radius changes or the component is switched on or off.
 */
#include "platform/uikit/rounded_corners.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/graphic.h"

namespace UiKit {

void RoundedCorners::SetRadius(float value) {
    if (!std::isfinite(value) || value < 0) {
        Engine::Log::Error("[UiKit] RoundedCorners of '" + name() +
                           "': radius refused, it must be a finite number of at least 0");
        return;
    }
    // Setting the same radius again must not dirty the graphics.
    if (value == _radius) return;
    _radius = value;
    Changed();
}

void RoundedCorners::OnEnable() {
    Changed();
}

void RoundedCorners::OnDisable() {
    Changed();
}

void RoundedCorners::Changed() {
    for (Graphic* g : gameObject().GetComponents<Graphic>())
        g->SetVerticesDirty();
}

}  // namespace UiKit
