// Image: a sprite drawn in its rect; without a sprite, a plain quad of its
// colour (a cleared icon shows as its colour, as scene engines do).
//
//   Simple  the sprite stretched over the rect, or fitted inside it keeping
//           its aspect with preserveAspect (placed by the pivot).
//   Sliced  nine-slice: the sprite's borders keep their size (in canvas
//           units: sprite pixels / (sprite pixels per unit / the canvas's
//           reference pixels per unit)), shrunk together when the rect is
//           smaller than both borders; the centre stretches (or is left
//           out without fillCenter). Without a sprite, or with one without
//           borders, it draws as Simple (logged once).
//   Filled  part of the sprite, by fillAmount in [0, 1]: horizontally from
//           the left or right, vertically from the bottom or top, or
//           radially over 360 degrees from the bottom, right, top or left,
//           clockwise or not.
//
// As a layout element it asks for the sprite's size in canvas units.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/uikit/graphic.h"
#include "platform/uikit/layout_element.h"

namespace Gfx {
class Sprite;
}

namespace UiKit {

class Image : public Graphic, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom,
    // Right, Top, Left (where the fill starts).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const std::shared_ptr<Gfx::Sprite>& sprite() const { return _sprite; }
    // Null shows a plain quad of the colour.
    void SetSprite(std::shared_ptr<Gfx::Sprite> sprite);

    Type type() const { return _type; }
    void SetType(Type type);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);
    bool fillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value);

    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    // The origin enum's value for the fill method (see above).
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return _fillAmount; }
    // Clamped to [0, 1]; a value that is not a number is refused with a logged error.
    void SetFillAmount(float value);
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value);

    // Sets the rect's size to the sprite's size in canvas units.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

    // Animation clips: the Graphic's colour channels and "m_FillAmount".
    std::optional<float> GetAnimatedFloat(std::string_view property) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

  protected:
    void PopulateGeometry(UiGeometry& out, const Engine::Rect& rect) override;

  private:
    // Canvas units per sprite pixel.
    float UnitsPerPixel() const;
    // The rect fitted to the sprite's aspect when preserveAspect is on.
    Engine::Rect Fitted(Engine::Rect rect) const;
    void PopulateSimple(UiGeometry& out, Engine::Rect rect, Engine::Rect uv);
    void PopulateSliced(UiGeometry& out, const Engine::Rect& rect, const Engine::Rect& uv);
    void PopulateFilled(UiGeometry& out, const Engine::Rect& rect, const Engine::Rect& uv);
    void PopulateRadial(UiGeometry& out, const Engine::Rect& rect, const Engine::Rect& uv);
    void Changed();

    std::shared_ptr<Gfx::Sprite> _sprite;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _warnedSlicing = false;
};

}  // namespace UiKit
