// Canvas: the root of a UI hierarchy, which draws the graphics under it (in
// hierarchy order, later ones on top) and answers UI ray casts.
//
//   ScreenSpaceOverlay  covers the screen (UiSystem::screenSize), drawn on top
//                       of everything. The canvas's rect becomes the screen
//                       divided by the scale factor, centred on the screen, so
//                       world units are screen pixels.
//   ScreenSpaceCamera   placed planeDistance in front of its camera (a gfx
//                       scene Camera, orthographic) and scaled to fill the
//                       camera's view; drawn into the camera's target with
//                       its view. Without a camera it behaves as an overlay.
//   WorldSpace          placed by its own transform; drawn and ray cast
//                       through its camera. Without one it is neither (a
//                       warning is logged once).
//
// A canvas on an object below another enabled canvas is part of that one.
// Screen-space canvases are meant to be roots of their scene: they set their
// local position, rotation and scale.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/view_params.h"
#include "platform/uikit/canvas_camera.h"
#include "platform/uikit/fwd.h"

namespace Gfx {
class Camera;
class RenderTexture;
}  // namespace Gfx

namespace UiKit {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Engine::Component {
  public:
    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);

    // Higher draws later and is hit first, among canvases of the same kind.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int value) { _sortingOrder = value; }

    // The camera of a screen-space camera or world-space canvas; null when
    // none was given or it has been destroyed.
    Gfx::Camera* worldCamera() const { return _camera.Get(); }
    void SetWorldCamera(Gfx::Camera* camera);

    // Distance from the camera of a screen-space camera canvas, world units.
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float value);

    // An overlay canvas drawn into this texture instead of the screen.
    const std::shared_ptr<Gfx::RenderTexture>& targetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<Gfx::RenderTexture> texture) {
        _targetTexture = std::move(texture);
    }

    // From the CanvasScaler on this object (1 without one, or for world
    // space); a factor that is not positive and finite reads as 1.
    float scaleFactor() const;
    float referencePixelsPerUnit() const;
    // The part of the screen (or of the camera's target) the canvas covers,
    // in pixels.
    Engine::Rect pixelRect() const;

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself when it is one).
    Canvas* rootCanvas();

    // Places every root canvas's rect and rebuilds pending layouts now
    // (otherwise done once per frame before drawing).
    static void ForceUpdateCanvases();
    // Places this canvas's rect for the current screen, scaler and camera.
    void UpdateRootRect();

    // The camera's view, when this canvas draws through a camera.
    std::optional<CanvasCameraView> CameraView() const;
    // The view the canvas is drawn with; nullopt when it cannot be drawn.
    std::optional<Gfx::ViewParams> RenderView() const;
    // A world point in screen pixels, and its distance in front of the
    // camera (0 for overlays); false when the canvas has no view.
    bool WorldToScreen(Engine::Vector3 world, Engine::Vector2& screen, float& distance) const;

    // The graphics under the canvas in drawing order, with the canvas groups
    // and rect masks above each. Rebuilt when a UI hierarchy changed.
    struct GroupNode {
        const CanvasGroup* group;
        int parent;  // -1 for none
    };
    struct MaskNode {
        const RectMask2D* mask;
        int parent;
    };
    struct GraphicEntry {
        Graphic* graphic;
        const RectTransform* rect;  // null when the object has a plain transform
        int group;                  // innermost group, -1 for none
        int mask;                   // innermost mask, -1 for none
    };
    struct GraphicList {
        uint64_t version = 0;
        std::vector<GraphicEntry> graphics;
        std::vector<GroupNode> groups;
        std::vector<MaskNode> masks;
    };
    const GraphicList& graphics();

    // The effective values of the list's groups, parents folded in.
    struct GroupState {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static void ResolveGroups(const GraphicList& list, std::vector<GroupState>& out);

    // Hits of the canvas's graphics at a screen point, appended in no
    // particular order (EventSystem sorts them).
    void Raycast(Engine::Vector2 screenPoint, std::vector<RaycastResult>& out);

    // Draw calls of the canvas's last drawing.
    int lastDrawCalls() const { return _lastDrawCalls; }
    void SetLastDrawCalls(int value) { _lastDrawCalls = value; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  private:
    void Walk(Engine::GameObject& go, int group, int mask);
    bool WarnOnce(bool& flag) const;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    Engine::Ref<Gfx::Camera> _camera;
    float _planeDistance = 100;
    std::shared_ptr<Gfx::RenderTexture> _targetTexture;
    GraphicList _list;
    int _lastDrawCalls = 0;
    mutable bool _warnedScale = false;
    mutable bool _warnedCamera = false;
    mutable bool _warnedRect = false;
};

}  // namespace UiKit
