/*
 * Copies a camera's view, pose and target size into a plain value, which pixelRect then reads
 * without going back to the camera. A later change of the camera shows only in a new snapshot
 * taken with Of.
 */
#include "platform/uikit/canvas_camera.h"

#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"

namespace UiKit {

Engine::Rect CanvasCameraView::pixelRect() const {
    Gfx::RectInt r = view.PixelRect(targetWidth, targetHeight);
    return {float(r.x), float(r.y), float(r.width), float(r.height)};
}

CanvasCameraView CanvasCameraView::Of(const Gfx::Camera& camera) {
    CanvasCameraView out;
    out.view = camera.viewParams();
    out.view.clearFlags = Gfx::ClearFlags::Nothing;
    out.position = camera.transform().position();
    out.rotation = camera.transform().rotation();
    out.orthographicSize = camera.orthographicSize();
    out.depth = camera.depth();
    out.targetWidth = camera.targetWidth();
    out.targetHeight = camera.targetHeight();
    return out;
}

}  // namespace UiKit
