// Graphic: the base of everything a canvas draws (Image, TextComponent): a
// colour, an optional material, whether it is a target of UI ray casts, and
// its geometry in its rect, built on demand and kept until something that
// shapes it changes (the rect's size or a property marked dirty).
//
// A graphic needs a RectTransform on its object and an enabled canvas above
// it; without them it draws nothing and is never hit (the missing rect
// transform is logged once, as is a rect of negative size). A rect of size 0
// (a progress fill at 0) draws nothing, silently.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/anim/animatable_properties.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/uikit/fwd.h"
#include "platform/uikit/ui_geometry.h"

namespace Gfx {
class Material;
}

namespace UiKit {

class Graphic : public Engine::Component, public Anim::IAnimatableProperties {
  public:
    ~Graphic() override;

    Engine::Color color() const { return _color; }
    // A colour with a channel that is not a number is refused with a logged error.
    void SetColor(Engine::Color value);

    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // Null: the renderer's built-in material for this kind of graphic.
    const std::shared_ptr<Gfx::Material>& material() const { return _material; }
    void SetMaterial(std::shared_ptr<Gfx::Material> material);

    // Null when the object has a plain transform.
    RectTransform* rectTransform() const;
    // The root canvas above the graphic, or null.
    Canvas* canvas() const;

    // The geometry needs rebuilding before the next draw.
    void SetVerticesDirty() { _geometryDirty = true; }
    // Its layout inputs changed (the layout it is part of is queued).
    void SetLayoutDirty();
    void SetAllDirty();

    // The geometry in the rect transform's space, rebuilt when dirty.
    const UiGeometry& geometry();

    // Animation clips: "color.r/g/b/a" (also as "m_Color.*").
    std::optional<float> GetAnimatedFloat(std::string_view property) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Graphic() = default;
    // Runs before the rect is read for a geometry build (it may resize it).
    virtual void WillPopulateGeometry() {}
    // Fills `out` (empty) for a rect of the rect transform's space.
    virtual void PopulateGeometry(UiGeometry& out, const Engine::Rect& rect) = 0;

  private:
    Engine::Color _color = Engine::Color::white();
    bool _raycastTarget = true;
    std::shared_ptr<Gfx::Material> _material;
    UiGeometry _geometry;
    Engine::Rect _geometryRect;
    bool _geometryDirty = true;
    bool _warnedTransform = false;
    bool _warnedRect = false;
};

}  // namespace UiKit
