// What one camera view draws with: view and projection matrices, the target
// (a render texture or the Device's screen), the viewport within it and how
// it is cleared first; plus the orthographic helpers a camera fills them from
// and the conversions between world, viewport and screen points.
//
// World space is y up; a camera looks along its +z (its forward), and view
// space follows GL (looking down -z), so View() mirrors z.
#pragma once

#include "platform/engine/math.h"
#include "platform/gfx/texture.h"

namespace Gfx {

enum class ClearFlags {
    SolidColor,  // colour and depth
    Depth,       // depth only
    Nothing,
};

struct ViewParams {
    Engine::Matrix4x4 view;
    Engine::Matrix4x4 projection;
    // Null: the Device's screen. Not owned; must outlive the drawing.
    RenderTexture* target = nullptr;
    // Normalized: (0, 0, 1, 1) is the whole target.
    Engine::Rect viewport{0, 0, 1, 1};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Engine::Color backgroundColor = Engine::Color::black();
    // Seconds, for shaders that animate (mirelo_Time).
    float time = 0;

    Engine::Matrix4x4 viewProjection() const { return projection * view; }
    // The viewport in pixels of a target of that size.
    RectInt PixelRect(int targetWidth, int targetHeight) const;

    // (0, 0) bottom-left to (1, 1) top-right of the viewport; z is the distance
    // in front of the camera.
    Engine::Vector3 WorldToViewportPoint(Engine::Vector3 world) const;
    Engine::Vector3 ViewportToWorldPoint(Engine::Vector3 viewport) const;
    // Pixels of a target of that size, (0, 0) its bottom-left corner.
    Engine::Vector3 WorldToScreenPoint(Engine::Vector3 world, int targetWidth,
                                       int targetHeight) const;
    Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 screen, int targetWidth,
                                       int targetHeight) const;
};

namespace Ortho {

// Half the view's height is `size` world units; its width is size * aspect * 2.
Engine::Matrix4x4 Projection(float size, float aspect, float nearClip, float farClip);
// The world-to-view matrix of a camera at `position` turned by `rotation`.
Engine::Matrix4x4 View(Engine::Vector3 position,
                       Engine::Quaternion rotation = Engine::Quaternion::identity());
// A whole view of an orthographic camera over a target of that size.
ViewParams MakeView(Engine::Vector3 position, float size, int targetWidth, int targetHeight,
                    float nearClip = 0.3f, float farClip = 1000.0f);

}  // namespace Ortho

}  // namespace Gfx
