/*
 * Holds a text and its settings, has the layout engine arrange it, and turns the resulting glyphs
 * into textured quads. Setters that accept a change end in Changed(), which marks the layout dirty
 * and queues the component with the UiSystem. ForceMeshUpdate() makes the layout and remembers the
 * box it was made for. Before drawing, WillPopulateGeometry() repeats that if the layout is dirty
 * or the box has changed, so PopulateGeometry() can simply read the stored glyphs. Preferred sizes
 * are measured separately and leave the stored layout as it was.
 */
#include "platform/uikit/text_component.h"

#include <cmath>
#include <limits>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/gfx/texture_2d.h"
#include "platform/text/font_asset.h"
#include "platform/text/text_layout_engine.h"
#include "platform/text/utf16.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"

namespace UiKit {

namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// Looked up at each call instead of being kept, so the engine belongs to the runtime that is
// current at that moment.
Text::TextLayoutEngine& LayoutEngine() {
    return Engine::Runtime::Current().Service<Text::TextLayoutEngine>();
}

// TextAlignment lists four horizontal choices for each vertical one, so the remainder by 4 is the
// column and the quotient the row. MiddleRight is 6: 6 % 4 = 2 is Right, and 6 / 4 = 1 is Middle.
// Reordering the enum would break both functions.
Text::HorizontalAlignment HorizontalOf(TextAlignment a) {
    switch (static_cast<int>(a) % 4) {
        case 0:
            return Text::HorizontalAlignment::Left;
        case 1:
            return Text::HorizontalAlignment::Center;
        case 2:
            return Text::HorizontalAlignment::Right;
        default:
            return Text::HorizontalAlignment::Justified;
    }
}

Text::VerticalAlignment VerticalOf(TextAlignment a) {
    switch (static_cast<int>(a) / 4) {
        case 0:
            return Text::VerticalAlignment::Top;
        case 1:
            return Text::VerticalAlignment::Middle;
        default:
            return Text::VerticalAlignment::Bottom;
    }
}

}  // namespace

TextComponent::TextComponent() = default;
TextComponent::~TextComponent() = default;

std::string TextComponent::textUtf8() const {
    return Text::ToUtf8(_text);
}

void TextComponent::SetText(std::u16string_view text) {
    if (text == _text) return;
    _text.assign(text);
    Changed();
}

void TextComponent::SetText(std::string_view utf8) {
    // A temporary made here lives until the call returns, by which time the other overload has
    // copied the characters into _text.
    SetText(std::u16string_view(Text::ToUtf16(utf8)));
}

void TextComponent::SetFont(std::shared_ptr<Text::FontAsset> font) {
    // This compares pointers, so another asset with the same contents still counts as a change.
    if (font == _font) return;
    _font = std::move(font);
    Changed();
}

// The finite test is needed besides the comparison because infinity is above 0. The caller must
// return without storing the size when this is false.
bool TextComponent::CheckSize(float size, const char* what) {
    if (std::isfinite(size) && size > 0) return true;
    Engine::Log::Error(std::string("[UiKit] TextComponent of '") + name() + "': " + what +
                       " refused, it must be a finite number above 0");
    return false;
}

void TextComponent::SetFontSize(float size) {
    // The check comes first so that a bad size is always logged; a refused size leaves the old one
    // and its layout in place.
    if (!CheckSize(size, "font size") || size == _settings.fontSize) return;
    _settings.fontSize = size;
    Changed();
}

void TextComponent::SetEnableAutoSizing(bool value) {
    if (value == _settings.autoSize) return;
    _settings.autoSize = value;
    Changed();
}

void TextComponent::SetFontSizeMin(float size) {
    if (!CheckSize(size, "minimum font size")) return;
    _settings.fontSizeMin = size;
    Changed();
}

void TextComponent::SetFontSizeMax(float size) {
    if (!CheckSize(size, "maximum font size")) return;
    _settings.fontSizeMax = size;
    Changed();
}

void TextComponent::SetCharacterSpacing(float value) {
    // NaN equals nothing, not even itself, so it would pass the comparison below and be stored.
    // Zero and negative spacings are accepted.
    if (!std::isfinite(value)) {
        Engine::Log::Error("[UiKit] TextComponent of '" + name() +
                           "': character spacing refused, not finite");
        return;
    }
    if (value == _settings.characterSpacing) return;
    _settings.characterSpacing = value;
    Changed();
}

void TextComponent::SetLineSpacing(float value) {
    if (!std::isfinite(value)) {
        Engine::Log::Error("[UiKit] TextComponent of '" + name() +
                           "': line spacing refused, not finite");
        return;
    }
    if (value == _settings.lineSpacing) return;
    _settings.lineSpacing = value;
    Changed();
}

Engine::Vector4 TextComponent::margin() const {
    const Text::Margins& m = _settings.margins;
    return {m.left, m.top, m.right, m.bottom};
}

void TextComponent::SetMargin(Engine::Vector4 value) {
    // A single component that is not finite refuses all four, so the margins are never partly
    // updated.
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) ||
        !std::isfinite(value.w)) {
        Engine::Log::Error("[UiKit] TextComponent of '" + name() + "': margin refused, not finite");
        return;
    }
    _settings.margins = {value.x, value.y, value.z, value.w};
    Changed();
}

void TextComponent::SetAlignment(TextAlignment value) {
    if (value == _alignment) return;
    _alignment = value;
    Changed();
}

void TextComponent::SetTextWrappingMode(Text::WrapMode mode) {
    if (mode == _settings.wrapMode) return;
    _settings.wrapMode = mode;
    Changed();
}

void TextComponent::SetIsRightToLeftText(bool value) {
    if (value == _settings.rightToLeft) return;
    _settings.rightToLeft = value;
    Changed();
}

void TextComponent::SetRichText(bool value) {
    if (value == _settings.richText) return;
    _settings.richText = value;
    Changed();
}

void TextComponent::SetAutoSizeTextContainer(bool value) {
    if (value == _autoSizeContainer) return;
    _autoSizeContainer = value;
    Changed();
}

// The font and the alignment live in their own members, so _settings alone is incomplete; anything
// handed to the layout engine must come from here.
Text::TextSettings TextComponent::Settings() const {
    Text::TextSettings s = _settings;
    s.font = _font;
    s.horizontalAlignment = HorizontalOf(_alignment);
    s.verticalAlignment = VerticalOf(_alignment);
    return s;
}

void TextComponent::Changed() {
    _layoutDirty = true;
    SetAllDirty();
    // The flag keeps several changes in a row from queueing the component more than once. Without
    // a UiSystem it stays false, so a later change or OnEnable() can try again.
    if (!_queued) {
        if (UiSystem* system = UiSystem::TryCurrent()) {
            _queued = true;
            system->QueueTextLayout(*this);
        }
    }
}

void TextComponent::OnEnable() {
    Graphic::OnEnable();
    if (_layoutDirty) {
        // With the flag still set, Changed() would not queue the component again; clearing it
        // gives a text changed earlier its place in the queue.
        _queued = false;
        Changed();
    }
}

void TextComponent::ForceMeshUpdate() {
    RectTransform* rt = rectTransform();
    if (_autoSizeContainer && rt) {
        // The container is resized before the box is read below, so the text is laid out in its
        // new size and not in the old one.
        Engine::Vector2 size = GetPreferredValues(kUnbounded, kUnbounded);
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    }
    const Engine::Vector2 box = rt ? rt->rect().size() : Engine::Vector2{};
    _layout = LayoutEngine().Layout(Settings(), std::u16string_view(_text), box);
    // Kept so that WillPopulateGeometry() can tell when the rect no longer matches the layout.
    _layoutBox = box;
    _layoutDirty = false;
    SetVerticesDirty();
}

void TextComponent::WillPopulateGeometry() {
    const RectTransform* rt = rectTransform();
    const Engine::Vector2 box = rt ? rt->rect().size() : Engine::Vector2{};
    // Resizing the rect does not pass through Changed(), hence the comparison: a text laid out 400
    // wide and then narrowed to 300 is wrapped anew here even though it is not dirty.
    if (_layoutDirty || !(box == _layoutBox)) ForceMeshUpdate();
}

// Nothing is stored, so textInfo() still describes the last layout after this call.
Engine::Vector2 TextComponent::GetPreferredValues(float width, float height) {
    return LayoutEngine().PreferredSize(Settings(), _text, width, height);
}

Engine::Vector2 TextComponent::GetPreferredValues() {
    return GetPreferredValues(kUnbounded, kUnbounded);
}

float TextComponent::preferredWidth() const {
    return const_cast<TextComponent*>(this)->GetPreferredValues(kUnbounded, kUnbounded).x;
}

float TextComponent::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    // Without a rect there is no width to wrap at, and the height is that of the unwrapped text.
    const float width = rt ? rt->rect().width : kUnbounded;
    return const_cast<TextComponent*>(this)->GetPreferredValues(width, kUnbounded).y;
}

std::optional<float> TextComponent::GetAnimatedFloat(std::string_view property) const {
    if (property == "m_fontSize") return _settings.fontSize;
    return Graphic::GetAnimatedFloat(property);
}

bool TextComponent::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "m_fontSize") {
        // Going through the setter gives animated values the same check and dirty marking. The
        // result tells that the property is known, so it is true even for a refused size.
        SetFontSize(value);
        return true;
    }
    return Graphic::SetAnimatedFloat(property, value);
}

void TextComponent::PopulateGeometry(UiGeometry& out, const Engine::Rect& rect) {
    UiSystem* system = UiSystem::TryCurrent();
    // The atlas page textures come from the UiSystem, so without one no quads are added.
    if (!system) return;
    const Text::FontAsset* sectionFont = nullptr;
    int sectionPage = -1;
    for (const Text::GlyphQuad& q : _layout.glyphs) {
        // Skipped before the section test, so a glyph with nothing to draw never opens a section.
        if (q.atlasPage < 0 || !q.font || q.rect.width <= 0 || q.rect.height <= 0) continue;
        // Consecutive glyphs of the same font and page share a section. Pages 0, 0, 1, 0 of one
        // font give three sections, since the glyph order is kept and earlier sections are not
        // reopened.
        if (q.font != sectionFont || q.atlasPage != sectionPage) {
            std::shared_ptr<Text::FontAsset> owner;
            // The glyph holds only a plain pointer, while the texture lookup takes shared
            // ownership, so the matching owner is found among the layout's fonts.
            for (const auto& f : _layout.fonts)
                if (f.get() == q.font) owner = f;
            out.BeginSection(system->GlyphPageTexture(owner, q.atlasPage), material(),
                             UiMaterialKind::Text);
            sectionFont = q.font;
            sectionPage = q.atlasPage;
        }
        // Layout space runs down from the box's top-left corner; the atlas's
        // v runs down its rows, as the page's texture stores them.
        const float x0 = rect.xMin() + q.rect.x, x1 = x0 + q.rect.width;
        // The rect's y runs up, so the glyph's offset is taken from the top: with yMax 100, an
        // offset of 10 and a height of 20, the quad spans 70 to 90.
        const float y1 = rect.yMax() - q.rect.y, y0 = y1 - q.rect.height;
        const float u0 = q.uv.x, u1 = q.uv.x + q.uv.width;
        const float vTop = q.uv.y, vBottom = q.uv.y + q.uv.height;
        // The corners go bottom-left, top-left, top-right, bottom-right; y0 is paired with vBottom
        // and y1 with vTop, or the glyphs would stand upside down.
        out.AddQuad({{x0, y0, 0}, {u0, vBottom}}, {{x0, y1, 0}, {u0, vTop}},
                    {{x1, y1, 0}, {u1, vTop}}, {{x1, y0, 0}, {u1, vBottom}});
    }
}

}  // namespace UiKit
