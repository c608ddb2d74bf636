// ZtText: the text component of every screen. It sits beside a text renderer
// (UiKit::TextComponent) and wraps it: the text comes by key from the host
// through LocalizationManager; Thai is adjusted for the adjusted Thai font;
// right-to-left text is prepared and left-aligned layouts are mirrored in
// right-to-left languages; the runtime font is set at start; the character
// spacing is reset for Thai; and the text fades in and out through the
// object's canvas group.
//
// Start: reads the renderer's character spacing as the default, updates the
// right-to-left layout, gives the canvas group initialAlpha, sets the runtime
// font (when there is one), shows textKey's text as it comes (with
// autoSetTextByKey; no adjustment), and then follows the localization's
// right-to-left flag and language code on the main thread for its life.
//
// Texts are UTF-8 at this interface. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "core/container/lazy.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/text/text_settings.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/text_component.h"
#include "ui/states/ui_component.h"
#include "ui/text/i_localize_zt_text_fixer.h"

namespace Mirelo {

class DIContainer;
class LocalizationManager;
class TextHeightResizer;

namespace Utility {
class FontManager;
}

class ZtText : public UIComponent, public ILocalizeZtTextFixer {
  public:
    // Services come from the process-wide container.
    ZtText();
    // Services come from `container`, which must outlive this.
    explicit ZtText(DIContainer& container);
    ~ZtText() override;

    // Scene settings.
    bool autoSetTextByKey = true;
    std::string textKey;
    // Never right to left.
    bool isNotReversible = false;
    // The direction follows each text's first character, not the language.
    bool isInputUpdateRTL = false;
    Engine::Ref<TextHeightResizer> textHeightResizer;
    float initialAlpha = 1;
    float fadeDuration = 0.3f;
    Tween::Ease fadeEase = Tween::Ease::Linear;

    // The renderer on the same object, looked up on first use and cached.
    UiKit::TextComponent* textComponent();
    // The canvas group on the same object, if any; looked up the same way.
    UiKit::CanvasGroup* canvasGroup();

    std::string text();
    // Runs UpdateTextEveryChange.
    void SetText(const std::string& value);
    Engine::Color color();
    void SetColor(Engine::Color value);
    float defaultCharacterSpacing() const { return _defaultCharacterSpacing; }
    void SetDefaultCharacterSpacing(float value) { _defaultCharacterSpacing = value; }

    // In Thai, no wrapping with white space kept (a TextHeightResizer then
    // breaks the lines); otherwise word wrapping.
    Text::WrapMode ThaiResizeTextWrappingMode();

    // Stores the key and shows its text through SetText.
    void SetTextByKey(const std::string& key);
    // Thai adjustment, right-to-left preparation (with isInputUpdateRTL), the
    // renderer's text laid out at once, then the resizer's notice.
    void UpdateTextEveryChange(std::string changeText);
    // Sets the renderer's direction from the language (unless
    // isInputUpdateRTL) and, when right to left, mirrors left alignments.
    // The mirror is one way: clearing the flag keeps the alignment.
    void UpdateRTLLayout();

    // Activates the object and fades the canvas group to 1; then onComplete.
    Tween::TweenHandle FadeIn(std::function<void()> onComplete = {});
    // Fades the canvas group to 0; then onComplete, then deactivates the object.
    Tween::TweenHandle FadeOut(std::function<void()> onComplete = {});

    void Start() override;
    void OnDestroy() override;

  private:
    LocalizationManager* Localization();
    Tween::TweenHandle Fade(float to, std::function<void()> onComplete, bool deactivateAtEnd);

    Engine::Ref<UiKit::TextComponent> _textComponent;
    Engine::Ref<UiKit::CanvasGroup> _canvasGroup;
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Lazy<Utility::FontManager> _lazyFontManager;
    float _defaultCharacterSpacing = 0;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo
