/*
 * Puts localized text into the renderer and keeps its direction, alignment and spacing in step
 * with the language. SetTextByKey resolves a key and hands the result to SetText, which goes
 * through UpdateTextEveryChange; Start writes its text to the renderer directly. Start also
 * subscribes to the localization's direction and language code, and OnDestroy ends those
 * subscriptions. Services and components are looked up through helpers that can return null, so
 * callers check the result before using it.
 */
#include "ui/text/zt_text.h"

#include <exception>
#include <utility>

#include "core/container/di_container.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/text/utf16.h"
#include "ui/states/canvas_group_fade.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/text/text_format.h"
#include "ui/text/text_height_resizer.h"
#include "ui/text/thai_font_adjustfier.h"

namespace Mirelo {

namespace {

constexpr const char* kPrefix = "[ZtText] ";

// A service that is not registered (or fails to build) is logged and left out.
template <class T>
T* TryValue(Lazy<T>& lazy, const char* name) {
    // Nothing is remembered here: each call asks the lazy value again, and each failure is logged
    // again. Only exceptions derived from std::exception are turned into null; others pass
    // through.
    try {
        return lazy.Value();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "no " + name + ": " + e.what());
        return nullptr;
    }
}

// Right, centred and justified alignments come back unchanged, so a second pass does no harm:
// MiddleLeft gives MiddleRight, and MiddleRight stays. UpdateRTLLayout relies on this, as it may
// run many times on one renderer.
UiKit::TextAlignment Mirrored(UiKit::TextAlignment alignment) {
    switch (alignment) {
        case UiKit::TextAlignment::MiddleLeft:
            return UiKit::TextAlignment::MiddleRight;
        case UiKit::TextAlignment::TopLeft:
            return UiKit::TextAlignment::TopRight;
        case UiKit::TextAlignment::BottomLeft:
            return UiKit::TextAlignment::BottomRight;
        default:
            return alignment;
    }
}

}  // namespace

ZtText::ZtText() = default;

ZtText::ZtText(DIContainer& container)
    : UIComponent(container), _lazyLocalizationManager(container), _lazyFontManager(container) {}

ZtText::~ZtText() = default;

UiKit::TextComponent* ZtText::textComponent() {
    // While the reference is empty each call looks again, so a renderer added later is still
    // found.
    if (!_textComponent) _textComponent = GetComponent<UiKit::TextComponent>();
    return _textComponent.Get();
}

UiKit::CanvasGroup* ZtText::canvasGroup() {
    if (!_canvasGroup) _canvasGroup = GetComponent<UiKit::CanvasGroup>();
    return _canvasGroup.Get();
}

LocalizationManager* ZtText::Localization() {
    return TryValue(_lazyLocalizationManager, "localization");
}

std::string ZtText::text() {
    UiKit::TextComponent* renderer = textComponent();
    return renderer ? renderer->textUtf8() : std::string();
}

void ZtText::SetText(const std::string& value) {
    UpdateTextEveryChange(value);
}

Engine::Color ZtText::color() {
    UiKit::TextComponent* renderer = textComponent();
    return renderer ? renderer->color() : Engine::Color::white();
}

void ZtText::SetColor(Engine::Color value) {
    if (UiKit::TextComponent* renderer = textComponent()) renderer->SetColor(value);
}

Text::WrapMode ZtText::ThaiResizeTextWrappingMode() {
    LocalizationManager* localization = Localization();
    // The code is compared whole with "th"; without a localization service the answer is word
    // wrapping.
    const bool thai = localization && localization->currentLanguageCode().Value() == "th";
    return thai ? Text::WrapMode::NoWrapKeepWhiteSpace : Text::WrapMode::WordWrap;
}

void ZtText::SetTextByKey(const std::string& key) {
    // The key is stored before the lookup, so textKey changes even when the service is missing and
    // the shown text becomes empty.
    textKey = key;
    LocalizationManager* localization = Localization();
    SetText(localization ? localization->GetLocalizedString(key) : std::string());
}

void ZtText::UpdateTextEveryChange(std::string changeText) {
    UiKit::TextComponent* renderer = textComponent();
    if (!renderer) {
        Engine::Log::Error(std::string(kPrefix) + name() + " has no text renderer");
        return;
    }
    std::u16string text = Text::ToUtf16(changeText);
    if (!text.empty() && Utility::ThaiFontAdjustfier::IsThaiString(text))
        text = Utility::ThaiFontAdjustfier::Adjust(text);
    if (!text.empty() && !isNotReversible && isInputUpdateRTL) {
        // The direction is read from the text before FormatRTLText rearranges its characters.
        renderer->SetIsRightToLeftText(Utility::TextFormat::IsStartWithRTL(text));
        text = Utility::TextFormat::FormatRTLText(text, false);
        // isInputUpdateRTL is set on this path, so the call leaves the direction just chosen alone
        // and only mirrors the alignment.
        if (renderer->isRightToLeftText()) UpdateRTLLayout();
    }
    renderer->SetText(text);
    renderer->ForceMeshUpdate();
    // The resizer receives the adjusted and reordered text, the same string the renderer shows,
    // not changeText.
    if (TextHeightResizer* resizer = textHeightResizer.Get()) resizer->SetNeedUpdate(text);
}

void ZtText::UpdateRTLLayout() {
    UiKit::TextComponent* renderer = textComponent();
    if (!renderer) return;
    if (!isInputUpdateRTL) {
        // A non-reversible text passes null here, so the next line clears the flag without asking
        // for the service.
        LocalizationManager* localization = isNotReversible ? nullptr : Localization();
        renderer->SetIsRightToLeftText(localization && localization->isRTLLanguage());
    }
    if (renderer->isRightToLeftText()) renderer->SetAlignment(Mirrored(renderer->alignment()));
}

void ZtText::Start() {
    UiKit::TextComponent* renderer = textComponent();
    if (!renderer) {
        Engine::Log::Error(std::string(kPrefix) + name() + " has no text renderer");
        return;
    }
    // Read before the language subscription below, whose handler changes the spacing. Read after
    // it, a Thai start could store the reset value as the default.
    _defaultCharacterSpacing = renderer->characterSpacing();
    UpdateRTLLayout();
    if (UiKit::CanvasGroup* group = canvasGroup()) group->SetAlpha(initialAlpha);
    if (Utility::FontManager* fonts = TryValue(_lazyFontManager, "font manager"))
        if (fonts->fontAsset()) renderer->SetFont(fonts->fontAsset());

    LocalizationManager* localization = Localization();
    // Without localization the alpha and font are already set, but no text is written and nothing
    // is followed.
    if (!localization) return;
    // This bypasses UpdateTextEveryChange, so neither the input direction nor the resizer takes
    // account of the start text.
    if (autoSetTextByKey) renderer->SetText(localization->GetLocalizedString(textKey));

    // The callbacks hold a reference that can yield null instead of a bare this, and check it
    // before touching the text.
    Engine::Ref<ZtText> self(this);
    _disposables.Add(
        localization->updateRTLIfNeeded().ObserveOnMainThread().Subscribe([self](bool rtl) {
            ZtText* text = self.Get();
            UiKit::TextComponent* label = text ? text->textComponent() : nullptr;
            // With isInputUpdateRTL the two flags may differ for good; UpdateRTLLayout then keeps
            // the direction and at most repeats the mirror, which changes nothing.
            if (label && label->isRightToLeftText() != rtl) text->UpdateRTLLayout();
        }));
    _disposables.Add(localization->currentLanguageCode().ObserveOnMainThread().Subscribe(
        [self](const std::string& code) {
            if (ZtText* text = self.Get())
                ILocalizeZtTextFixerExtensions::UpdateChacterSpacing(*text, code,
                                                                     text->gameObject());
        }));
}

void ZtText::OnDestroy() {
    _disposables.Dispose();
}

Tween::TweenHandle ZtText::FadeIn(std::function<void()> onComplete) {
    gameObject().SetActive(true);
    return Fade(1, std::move(onComplete), false);
}

Tween::TweenHandle ZtText::FadeOut(std::function<void()> onComplete) {
    return Fade(0, std::move(onComplete), true);
}

Tween::TweenHandle ZtText::Fade(float to, std::function<void()> onComplete, bool deactivateAtEnd) {
    return CanvasGroupFade(gameObject(), canvasGroup(), to, fadeDuration, fadeEase,
                           std::move(onComplete), deactivateAtEnd, std::string(kPrefix));
}

}  // namespace Mirelo
