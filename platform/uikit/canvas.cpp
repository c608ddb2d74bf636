/*
 * Places a root canvas for its render mode, lists the graphics below it and tests screen points
 * against them. CameraView is the switch behind most of this: without a view, overlay and camera
 * canvases fall back to plain screen pixels, while a world-space canvas is neither drawn nor hit.
 * UpdateRootRect fits the root rect to the pixel area, and Raycast calls it first so that hits
 * match the current placement. The list from graphics() is cached until the UI system's hierarchy
 * version changes, so enabling, disabling and reparenting have to mark the hierarchy changed.
 */
#include "platform/uikit/canvas.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/gfx/scene/camera.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/canvas_scaler.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_mask_2d.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"

namespace UiKit {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

Vector2 ScreenSize() {
    return UiSystem::Current().screenSize();
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Inside or on the edge of a convex quad given in order around it (either
// way round). Degenerate quads hold no point.
bool PointInQuad(Vector2 p, const Vector2 (&q)[4]) {
    // The cross product of the diagonals is twice the area: (1, 1) and (-1, 1) of a unit square
    // give 2. A quad flattened to a line must stop here, since for a point on that line all edge
    // products below are 0 and it would count as inside.
    if (std::fabs(Cross(q[2] - q[0], q[3] - q[1])) < 1e-6f) return false;
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        // The sign tells on which side of the edge p lies. Inside, it is the same for all four
        // edges; 0 means on the edge's line and decides nothing.
        const float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
        if (c > 0) {
            if (sign < 0) return false;
            sign = 1;
        } else if (c < 0) {
            if (sign > 0) return false;
            sign = -1;
        }
    }
    return true;
}

// Raycast places the canvas again each time, so an unmoved canvas must not have its transform
// written.
void SetIfChanged(RectTransform& rt, Vector3 position, Engine::Quaternion rotation, Vector3 scale) {
    if (!(rt.localPosition() == position)) rt.SetLocalPosition(position);
    if (!(rt.localRotation() == rotation)) rt.SetLocalRotation(rotation);
    if (!(rt.localScale() == scale)) rt.SetLocalScale(scale);
}

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == _renderMode) return;
    _renderMode = mode;
    // Lets a missing camera be reported again under the new mode.
    _warnedCamera = false;
    UiSystem::MarkHierarchyChanged();
    UpdateRootRect();
}

void Canvas::SetPlaneDistance(float value) {
    // NaN or infinity would go straight into the root's position, so the old distance is kept.
    if (!std::isfinite(value)) {
        Engine::Log::Error("[UiKit] Canvas of '" + name() +
                           "': plane distance refused, not finite");
        return;
    }
    _planeDistance = value;
    UpdateRootRect();
}

// Answers true on the first call for a flag and false until the flag is cleared, which keeps a
// lasting problem from logging every frame.
bool Canvas::WarnOnce(bool& flag) const {
    if (flag) return false;
    flag = true;
    return true;
}

float Canvas::scaleFactor() const {
    if (_renderMode == RenderMode::WorldSpace) return 1;
    const CanvasScaler* scaler = nullptr;
    // The first enabled scaler wins; disabled ones count as absent.
    for (CanvasScaler* s : gameObject().GetComponents<CanvasScaler>())
        if (s->isActiveAndEnabled()) {
            scaler = s;
            break;
        }
    if (!scaler) return 1;
    const float factor = scaler->ComputeScaleFactor(pixelRect().size());
    // Written as a negated comparison so that NaN fails too. UpdateRootRect divides by this
    // factor, so 0 must never leave here.
    if (!(factor > 0) || !std::isfinite(factor)) {
        if (WarnOnce(_warnedScale))
            Engine::Log::Warning("[UiKit] Canvas of '" + name() + "': scale factor " +
                                 std::to_string(factor) + " is not positive; using 1");
        return 1;
    }
    // A good factor rearms the warning for the next bad one.
    _warnedScale = false;
    return factor;
}

float Canvas::referencePixelsPerUnit() const {
    for (CanvasScaler* s : gameObject().GetComponents<CanvasScaler>())
        if (s->isActiveAndEnabled()) return s->referencePixelsPerUnit();
    return 100;
}

void Canvas::SetWorldCamera(Gfx::Camera* camera) {
    _camera = camera;
    _warnedCamera = false;
    UpdateRootRect();
}

std::optional<CanvasCameraView> Canvas::CameraView() const {
    // An overlay canvas ignores its camera even when one is set.
    if (_renderMode == RenderMode::ScreenSpaceOverlay) return std::nullopt;
    const Gfx::Camera* camera = _camera.Get();
    if (!camera) return std::nullopt;
    return CanvasCameraView::Of(*camera);
}

Rect Canvas::pixelRect() const {
    if (auto view = CameraView()) return view->pixelRect();
    Vector2 screen = ScreenSize();
    return {0, 0, screen.x, screen.y};
}

// Disabled canvases above do not count, so switching one off can turn a nested canvas into a root.
bool Canvas::isRootCanvas() const {
    for (Engine::Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes on to the top instead of stopping at the first match, so the outermost enabled canvas
    // is the one kept; with none above, the canvas itself is returned.
    for (Engine::Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) root = c;
    return root;
}

void Canvas::ForceUpdateCanvases() {
    UiSystem::Current().UpdateCanvases();
}

void Canvas::UpdateRootRect() {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) {
        if (WarnOnce(_warnedRect))
            Engine::Log::Warning("[UiKit] Canvas of '" + name() +
                                 "' has no RectTransform on its object; it cannot be placed");
        return;
    }
    // A world-space canvas keeps the placement its transform already has. The check for a missing
    // rect comes earlier so that this mode is warned about it too.
    if (_renderMode == RenderMode::WorldSpace) return;
    const float s = scaleFactor();
    std::optional<CanvasCameraView> camera = CameraView();
    const Rect pixels = pixelRect();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units: 1920 x 1080 pixels at factor 2 give 960 x 540, and the scale
    // set below stretches them back over all pixels.
    rt->SetSizeDelta({pixels.width / s, pixels.height / s});
    // Without a camera one world unit is one pixel, so the centred pivot goes to the middle of the
    // area, (960, 540) for 1920 x 1080. A height of 0 also ends here, as the division below could
    // not take it.
    if (!camera || !(pixels.height > 0)) {
        SetIfChanged(*rt, {pixels.x + pixels.width / 2, pixels.y + pixels.height / 2, 0},
                     Engine::Quaternion::identity(), {s, s, 1});
        return;
    }
    // Canvas units to world units, so the canvas fills the camera's view.
    const float unit = 2.0f * camera->orthographicSize / pixels.height * s;
    const Vector3 position = camera->position + camera->rotation * Vector3{0, 0, _planeDistance};
    SetIfChanged(*rt, position, camera->rotation, {unit, unit, unit});
}

std::optional<Gfx::ViewParams> Canvas::RenderView() const {
    if (_renderMode != RenderMode::ScreenSpaceOverlay) {
        if (auto camera = CameraView()) {
            Gfx::ViewParams view = camera->view;
            // The canvas is drawn over what the target already holds, so the camera's own clearing
            // must not run again.
            view.clearFlags = Gfx::ClearFlags::Nothing;
            return view;
        }
        if (_renderMode == RenderMode::WorldSpace) {
            if (WarnOnce(_warnedCamera))
                Engine::Log::Warning("[UiKit] world-space Canvas of '" + name() +
                                     "' has no camera; it is not drawn or ray cast");
            return std::nullopt;
        }
    }
    const Vector2 screen = ScreenSize();
    Gfx::ViewParams view;
    // One unit per pixel with the origin in a corner, which matches the placement in
    // UpdateRootRect and the direct copy in WorldToScreen.
    view.projection = Engine::Matrix4x4::Ortho(0, screen.x, 0, screen.y, -10000, 10000);
    view.target = _targetTexture.get();
    view.clearFlags = Gfx::ClearFlags::Nothing;
    return view;
}

bool Canvas::WorldToScreen(Vector3 world, Vector2& screen, float& distance) const {
    if (_renderMode != RenderMode::ScreenSpaceOverlay) {
        if (auto camera = CameraView()) {
            Vector3 p =
                camera->view.WorldToScreenPoint(world, camera->targetWidth, camera->targetHeight);
            screen = {p.x, p.y};
            distance = p.z;
            return true;
        }
        // On false neither output has been written.
        if (_renderMode == RenderMode::WorldSpace) return false;
    }
    // Without a camera the world position already is in pixels, and distance has no meaning.
    screen = {world.x, world.y};
    distance = 0;
    return true;
}

const Canvas::GraphicList& Canvas::graphics() {
    const uint64_t version = UiSystem::hierarchyVersion();
    if (_list.version == version) return _list;
    _list.graphics.clear();
    _list.groups.clear();
    _list.masks.clear();
    // Stores the version read before the walk, so a change marked during it leads to a rebuild on
    // the next call. The reference returned is to this same list, which a rebuild refills.
    _list.version = version;
    Walk(gameObject(), -1, -1);
    return _list;
}

// Goes depth first, parents before children and siblings in order; that order becomes the hit
// depth. Group and mask are indices of the nearest enclosing entry, -1 for none, and are passed by
// value so that one branch does not affect its siblings. Nested canvases do not stop the walk.
void Canvas::Walk(Engine::GameObject& go, int group, int mask) {
    if (!go.activeInHierarchy() || go.isPendingDestroy()) return;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->isActiveAndEnabled()) continue;
        _list.groups.push_back({g, group});
        // A second group on the same object becomes a child of the first, so both apply.
        group = int(_list.groups.size()) - 1;
    }
    for (RectMask2D* m : go.GetComponents<RectMask2D>()) {
        if (!m->isActiveAndEnabled()) continue;
        _list.masks.push_back({m, mask});
        mask = int(_list.masks.size()) - 1;
    }
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled())
            _list.graphics.push_back({g, RectTransform::Of(go), group, mask});
    Engine::Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i).gameObject(), group, mask);
}

void Canvas::ResolveGroups(const GraphicList& list, std::vector<GroupState>& out) {
    out.resize(list.groups.size());
    for (size_t i = 0; i < list.groups.size(); ++i) {
        const GroupNode& node = list.groups[i];
        GroupState s;
        // Walk adds a parent before its children, so its state is already resolved here. A parent
        // at alpha 0.5 and a group of 0.5 give 0.25; ignoring parents starts afresh.
        if (node.parent >= 0 && !node.group->ignoreParentGroups()) s = out[node.parent];
        s.alpha *= node.group->alpha();
        s.interactable = s.interactable && node.group->interactable();
        s.blocksRaycasts = s.blocksRaycasts && node.group->blocksRaycasts();
        out[i] = s;
    }
}

// Appends one hit for each graphic under the point, in list order and without sorting; earlier
// results in out are kept.
void Canvas::Raycast(Vector2 point, std::vector<RaycastResult>& out) {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    UpdateRootRect();
    std::optional<CanvasCameraView> camera = CameraView();
    if (_renderMode == RenderMode::WorldSpace && !camera) {
        RenderView();  // logs the missing camera once
        return;
    }
    if (camera && !camera->pixelRect().Contains(point)) return;

    const GraphicList& list = graphics();
    std::vector<GroupState> groups;
    ResolveGroups(list, groups);

    // Whether the point lies in a rect, as seen on the screen.
    auto hitsRect = [&](const RectTransform& rt, float* distance) {
        std::array<Vector3, 4> corners = rt.GetWorldCorners();
        Vector2 quad[4];
        float d = 0;
        for (int i = 0; i < 4; ++i)
            if (!WorldToScreen(corners[i], quad[i], d) || (camera && d < 0)) return false;
        if (!PointInQuad(point, quad)) return false;
        if (distance) {
            Vector2 unused;
            // The distance is that of the rect's centre, the midpoint of two opposite corners, not
            // of the point that was hit.
            WorldToScreen((corners[0] + corners[2]) * 0.5f, unused, *distance);
        }
        return true;
    };
    // -1 unknown, 0 outside, 1 inside: each mask is tested once per ray cast.
    std::vector<int8_t> maskInside(list.masks.size(), -1);
    auto insideMasks = [&](int m) {
        // Follows the chain outwards: the point must lie in every enclosing mask, and one miss is
        // enough to reject it.
        for (; m >= 0; m = list.masks[m].parent) {
            if (maskInside[m] < 0) {
                const RectTransform* rt = RectTransform::Of(list.masks[m].mask->gameObject());
                maskInside[m] = rt && hitsRect(*rt, nullptr) ? 1 : 0;
            }
            if (maskInside[m] == 0) return false;
        }
        return true;
    };

    for (size_t i = 0; i < list.graphics.size(); ++i) {
        const GraphicEntry& entry = list.graphics[i];
        Graphic* g = entry.graphic;
        if (!g->raycastTarget()) continue;
        // A group that does not block ray casts removes its graphics here, while one that is
        // merely not interactable still yields hits, marked as such below.
        if (entry.group >= 0 && !groups[entry.group].blocksRaycasts) continue;
        const RectTransform* rt = entry.rect;
        if (!rt) continue;
        float distance = 0;
        if (!hitsRect(*rt, &distance)) continue;
        if (!insideMasks(entry.mask)) continue;
        RaycastResult hit;
        hit.gameObject = &g->gameObject();
        hit.graphic = g;
        hit.canvas = this;
        hit.screenPosition = point;
        hit.distance = distance;
        hit.sortingOrder = _sortingOrder;
        // The place in the list serves as depth, so graphics later in the walk get higher numbers.
        hit.depth = int(i);
        hit.overlay = !camera;
        hit.interactable = entry.group < 0 || groups[entry.group].interactable;
        hit.cameraDepth = camera ? camera->depth : 0;
        if (camera)
            hit.worldPosition = camera->view.ScreenToWorldPoint(
                {point.x, point.y, distance}, camera->targetWidth, camera->targetHeight);
        else
            hit.worldPosition = {point.x, point.y, rt->position().z};
        out.push_back(hit);
    }
}

void Canvas::OnEnable() {
    UiSystem& system = UiSystem::Current();
    system.Register(*this);
    UiSystem::MarkHierarchyChanged();
    UpdateRootRect();
}

void Canvas::OnDisable() {
    // The UI system may already be gone during shutdown, so its absence is accepted here, unlike
    // in OnEnable.
    if (UiSystem* system = UiSystem::TryCurrent()) system->Unregister(*this);
    UiSystem::MarkHierarchyChanged();
}

void Canvas::OnTransformParentChanged() {
    // A new parent can change which canvas is the root and which list the graphics belong to.
    UiSystem::MarkHierarchyChanged();
}

}  // namespace UiKit
