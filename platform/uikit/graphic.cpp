/*
 * Holds the state that drawable components share and rebuilds their geometry on demand. Setters
 * only store values and mark what they affect; geometry() does the work when asked, calling the
 * subclass's PopulateGeometry if the dirty flag is set or the rect differs from the one last
 * built. Animated colour channels pass through SetColor and its check. Enabling and disabling
 * report to the UI system and queue a layout rebuild.
 */
#include "platform/uikit/graphic.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/layout_rebuilder.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"

namespace UiKit {

Graphic::~Graphic() = default;

void Graphic::SetColor(Engine::Color value) {
    if (std::isnan(value.r) || std::isnan(value.g) || std::isnan(value.b) || std::isnan(value.a)) {
        Engine::Log::Error("[UiKit] " + DebugName() +
                           ": colour refused, a channel is not a number");
        return;
    }
    // Nothing is marked dirty here: a colour change leaves the cached geometry as it is.
    _color = value;
}

void Graphic::SetMaterial(std::shared_ptr<Gfx::Material> material) {
    // Setting the same material again keeps the cached geometry.
    if (_material == material) return;
    _material = std::move(material);
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (Engine::GameObject* go = &gameObject(); go;) {
        // The walk goes on to the top and later finds replace earlier ones, so the outermost
        // enabled canvas wins. Disabled canvases are passed over.
        for (Canvas* c : go->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) found = c;
        Engine::Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return found;
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::SetAllDirty() {
    SetVerticesDirty();
    SetLayoutDirty();
}

const UiGeometry& Graphic::geometry() {
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (!_warnedTransform) {
            _warnedTransform = true;
            Engine::Log::Warning("[UiKit] " + DebugName() +
                                 " has no RectTransform on its object; it draws nothing");
        }
        _geometry.Clear();
        return _geometry;
    }
    // Must come before the rect is read, since it may resize it; otherwise the geometry would be
    // built for the old size.
    WillPopulateGeometry();
    const Engine::Rect rect = rt->rect();
    if ((rect.width < 0 || rect.height < 0) && !_warnedRect) {
        _warnedRect = true;
        Engine::Log::Warning("[UiKit] " + DebugName() + ": its rect is " +
                             std::to_string(rect.width) + " x " + std::to_string(rect.height) +
                             ", a negative size; it draws nothing");
    }
    if (_geometryDirty || rect != _geometryRect) {
        _geometry.Clear();
        _geometryRect = rect;
        // Cleared before the build, so a SetVerticesDirty made during it survives and causes
        // another build next time.
        _geometryDirty = false;
        PopulateGeometry(_geometry, rect);
    }
    return _geometry;
}

namespace {
// The channel a clip names ("color.a" or "m_Color.a"), or 0.
char ColorChannel(std::string_view property) {
    if (property.starts_with("m_Color."))
        property.remove_prefix(8);
    else if (property.starts_with("color."))
        property.remove_prefix(6);
    else
        return 0;
    // Exactly one letter may follow the prefix: "color.a" gives 'a', while "color.rg" and "color."
    // give 0. The size test comes first so that an empty rest is not indexed.
    return property.size() == 1 &&
                   std::string_view("rgba").find(property[0]) != std::string_view::npos
               ? property[0]
               : 0;
}
}  // namespace

std::optional<float> Graphic::GetAnimatedFloat(std::string_view property) const {
    switch (ColorChannel(property)) {
        case 'r':
            return _color.r;
        case 'g':
            return _color.g;
        case 'b':
            return _color.b;
        case 'a':
            return _color.a;
        default:
            return std::nullopt;
    }
}

bool Graphic::SetAnimatedFloat(std::string_view property, float value) {
    Engine::Color c = _color;
    switch (ColorChannel(property)) {
        case 'r':
            c.r = value;
            break;
        case 'g':
            c.g = value;
            break;
        case 'b':
            c.b = value;
            break;
        case 'a':
            c.a = value;
            break;
        default:
            return false;
    }
    SetColor(c);
    // True means that the property is known, even when SetColor refused the value.
    return true;
}

void Graphic::OnEnable() {
    UiSystem::MarkHierarchyChanged();
    SetAllDirty();
}

void Graphic::OnDisable() {
    UiSystem::MarkHierarchyChanged();
    SetLayoutDirty();
}

}  // namespace UiKit
