// TextComponent: a text drawn in its rect, laid out by platform/text (fonts
// with fallbacks, shaping, wrapping, alignment, auto-size, the <b> and
// <size=...> rich-text tags) and drawn as glyph quads from the fonts' atlases.
//
// The text is UTF-16, indexed by code unit as the layout's character records
// are. Property changes mark the layout dirty; it is redone at the frame's UI
// update (before drawing) or at once by ForceMeshUpdate(). textInfo() is the
// last layout made. Sizes are in the rect's units; spacings in hundredths of
// the font size; margins shrink the layout box (left, top, right, bottom).
//
// As a layout element it asks for its unwrapped width and for its height
// when wrapped at its rect's current width.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_settings.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/layout_element.h"

namespace Text {
class FontAsset;
}

namespace UiKit {

enum class TextAlignment {
    TopLeft,
    TopCenter,
    TopRight,
    TopJustified,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    MiddleJustified,
    BottomLeft,
    BottomCenter,
    BottomRight,
    BottomJustified,
};

class TextComponent : public Graphic, public ILayoutElement {
  public:
    TextComponent();
    ~TextComponent() override;

    const std::u16string& text() const { return _text; }
    std::string textUtf8() const;
    void SetText(std::u16string_view text);
    void SetText(std::string_view utf8);

    // Null: the layout engine's default font.
    const std::shared_ptr<Text::FontAsset>& font() const { return _font; }
    void SetFont(std::shared_ptr<Text::FontAsset> font);

    // Sizes that are not finite or not above 0 are refused with a logged error.
    float fontSize() const { return _settings.fontSize; }
    void SetFontSize(float size);
    bool enableAutoSizing() const { return _settings.autoSize; }
    void SetEnableAutoSizing(bool value);
    float fontSizeMin() const { return _settings.fontSizeMin; }
    void SetFontSizeMin(float size);
    float fontSizeMax() const { return _settings.fontSizeMax; }
    void SetFontSizeMax(float size);

    float characterSpacing() const { return _settings.characterSpacing; }
    void SetCharacterSpacing(float value);
    float lineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float value);
    // (left, top, right, bottom).
    Engine::Vector4 margin() const;
    void SetMargin(Engine::Vector4 value);

    TextAlignment alignment() const { return _alignment; }
    void SetAlignment(TextAlignment value);
    // WordWrap, NoWrap, or NoWrapKeepWhiteSpace (no wrapping, white space
    // kept as typed).
    Text::WrapMode textWrappingMode() const { return _settings.wrapMode; }
    void SetTextWrappingMode(Text::WrapMode mode);
    // Lines laid out from the right, in stored order (see text_settings.h).
    bool isRightToLeftText() const { return _settings.rightToLeft; }
    void SetIsRightToLeftText(bool value);
    bool richText() const { return _settings.richText; }
    void SetRichText(bool value);
    // Resizes the rect to the text's unwrapped preferred size at each layout.
    bool autoSizeTextContainer() const { return _autoSizeContainer; }
    void SetAutoSizeTextContainer(bool value);

    // Lays the text out now in the rect (and rebuilds the geometry).
    void ForceMeshUpdate();
    bool layoutDirty() const { return _layoutDirty; }
    // The last layout: lines, characters (with their origins), glyphs.
    const Text::TextLayout& textInfo() const { return _layout; }
    // The font size the last layout used (the chosen one with auto-size).
    float layoutFontSize() const { return _layout.fontSize; }
    float renderedWidth() const { return _layout.renderedWidth; }
    float renderedHeight() const { return _layout.renderedHeight; }

    // The size the text asks for within width x height (wrapping at width),
    // margins included; renders no glyphs.
    Engine::Vector2 GetPreferredValues(float width, float height);
    Engine::Vector2 GetPreferredValues();

    float preferredWidth() const override;
    float preferredHeight() const override;

    // Animation clips: the Graphic's colour channels and "m_fontSize".
    std::optional<float> GetAnimatedFloat(std::string_view property) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

    void OnEnable() override;

  protected:
    void WillPopulateGeometry() override;
    void PopulateGeometry(UiGeometry& out, const Engine::Rect& rect) override;

  private:
    friend class UiSystem;
    Text::TextSettings Settings() const;
    void Changed();
    bool CheckSize(float size, const char* what);

    std::u16string _text;
    std::shared_ptr<Text::FontAsset> _font;
    Text::TextSettings _settings;
    TextAlignment _alignment = TextAlignment::TopLeft;
    bool _autoSizeContainer = false;
    Text::TextLayout _layout;
    Engine::Vector2 _layoutBox{-1, -1};
    bool _layoutDirty = true;
    bool _queued = false;
};

}  // namespace UiKit
