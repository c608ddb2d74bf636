// Screen-to-world conversion for gestures: a screen point (pixels, bottom-left
// origin) is taken along its camera line onto the world plane z = depth, so a
// drag on the screen becomes a movement on the plane the scene lies on.
//
// ScreenCamera is the little a conversion needs from a camera: its world-to-
// clip matrix (GL clip space: x, y, z in [-1, 1]) and its viewport in screen
// pixels. Build it from an orthographic camera's position and size, or from
// any view-projection matrix (a Gfx::ViewParams gives
// {params.viewProjection(), its pixel rect}).
#pragma once

#include "platform/engine/math.h"

namespace Input {

struct ScreenCamera {
    Engine::Matrix4x4 viewProjection;
    Engine::Rect pixelRect;

    // A camera at `position` looking along world +z with no rotation, showing
    // `orthographicSize` world units above and below its centre and
    // orthographicSize * aspect to each side. An aspect of 0 or less is taken
    // from the pixel rect.
    static ScreenCamera Orthographic(Engine::Vector3 position, float orthographicSize, float aspect,
                                     Engine::Rect pixelRect, float nearClip = 0.3f,
                                     float farClip = 1000.0f);
    static ScreenCamera FromMatrix(const Engine::Matrix4x4& viewProjection,
                                   Engine::Rect pixelRect) {
        return {viewProjection, pixelRect};
    }
};

struct ScreenDepth {
    // The world plane z = depth.
    float depth = 0;

    // False, leaving `world` alone, when the camera cannot be inverted (a zero
    // size, an empty viewport) or its line runs parallel to the plane.
    bool TryConvert(Engine::Vector2 screenPoint, const ScreenCamera& camera,
                    Engine::Vector3& world) const;
    // The world point, or (0, 0, depth) when TryConvert fails.
    Engine::Vector3 Convert(Engine::Vector2 screenPoint, const ScreenCamera& camera) const;
    // World movement from lastScreenPoint to screenPoint; zero when either
    // point cannot be converted.
    Engine::Vector3 ConvertDelta(Engine::Vector2 lastScreenPoint, Engine::Vector2 screenPoint,
                                 const ScreenCamera& camera) const;
};

}  // namespace Input
