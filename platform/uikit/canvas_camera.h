// What a canvas reads from its camera (a gfx scene Camera): the view it is
// drawn with and where the camera stands, for placing a screen-space camera
// canvas in front of it and for projecting between screen and canvas.
#pragma once

#include <optional>

#include "platform/engine/math.h"
#include "platform/gfx/view_params.h"

namespace Gfx {
class Camera;
}

namespace UiKit {

struct CanvasCameraView {
    // Matrices, target (null: the Device's screen) and normalised viewport;
    // never clearing (the UI draws over what the camera drew).
    Gfx::ViewParams view;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    // Half the visible height in world units.
    float orthographicSize = 5;
    float depth = 0;
    // Size of the target in pixels (the screen's when the target is null).
    int targetWidth = 0;
    int targetHeight = 0;

    // The viewport in pixels of the target.
    Engine::Rect pixelRect() const;

    static CanvasCameraView Of(const Gfx::Camera& camera);
};

}  // namespace UiKit
