// MascotViewDialogueGeneric: one of the mascot's two speech bubbles. It shows
// one random line of a host-localized text (the alternatives are separated by
// a blank line) in one of four styles: a plain chat line, a gold line, or an
// actionable daily-review or capture-idea line whose whole bubble is a
// button. The up and down variants differ in their text settings and in how
// they grow in and shrink away. While active the bubble fits its rectangle to
// its text every frame and, once open, keeps its place beside the mascot's
// stage root. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "core/container/lazy.h"
#include "home/mascot/mascot_view_theme.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace UiKit {
class Image;
class RectTransform;
class RoundedCorners;
}  // namespace UiKit

namespace Mirelo {
class DIContainer;
class LocalizationManager;
class ScreenAspectManager;
class TextSizer;
class ZtButton;
class ZtText;
}  // namespace Mirelo

namespace Mirelo::HomeScene {

enum class DialogueType { Default = 0, Gold = 1, DailyReview = 2, CaptureIdea = 3 };

enum class MascotViewDialogueState { Open = 0, Idle = 1, Close = 2 };

class MascotViewDialogueGeneric : public Engine::Component {
  public:
    // Scene settings.
    Engine::Ref<UiKit::RectTransform> dialogueRT;
    Engine::Ref<UiKit::RectTransform> dialogueArrowRT;
    Engine::Ref<UiKit::Image> imageDialogueBackground;
    Engine::Ref<UiKit::Image> imageDialogueArrow;
    Engine::Ref<UiKit::Image> imageDialogueChatUp;
    Engine::Ref<UiKit::Image> imageDialogueChatDown;
    Engine::Ref<ZtText> textDialogue;
    Engine::Ref<ZtButton> btnDialogue;
    Engine::Ref<UiKit::RectTransform> textRT;
    Engine::Ref<UiKit::RoundedCorners> roundedCorners;

    ~MascotViewDialogueGeneric() override;

    MascotViewDialogueState state = MascotViewDialogueState::Close;

    // Stores the three, fetches the text, styles the bubble and opens it.
    void ShowDialogue(DialogueType type, const std::string& key, bool isNeedGetRandomTextInKey);
    // Fetches the stored key's text again; nothing without a key.
    void RefreshTextDialog();
    void SetDialogueType(DialogueType type);
    void OnWinterThemeChanged(const MascotViewTheme& theme);

    virtual void Init();
    virtual void Open() = 0;
    virtual void Close() = 0;
    // The bubble's place beside the stage root, from its offset in points.
    virtual Engine::Vector3 CalculatePosition() = 0;
    virtual void CheckAndKillCurrentAnimaiton() = 0;

    // The world-space canvas scale, z 0.
    Engine::Vector3 TargetScale();
    bool isActive() const;
    void SetIsActive(bool value);
    // The bubble button's clicks (answered only by the actionable styles).
    Rx::Observable<Rx::Unit> DialogueDidClick();

    const std::string& currentTextKey() const { return _currentTextKey; }
    DialogueType currentDialogueType() const { return _currentDialogueType; }
    const MascotViewTheme& currentTheme() const { return _currentTheme; }
    // Whether the bubble button takes clicks (the actionable styles).
    bool isInteractable() const;

    void Update() override;
    void OnDestroy() override;

  protected:
    MascotViewDialogueGeneric();
    explicit MascotViewDialogueGeneric(DIContainer& container);

    ScreenAspectManager* screen();
    // The screen width in layout points.
    float ScreenWidthInPoints();
    // The padding added around the text when the rectangle is fitted.
    virtual Engine::Vector2 FittedSize(Engine::Vector2 textSize) = 0;

    // Settings fixed at opening, with their authored defaults.
    float totalHorizontalPadding = 24;
    float totalVerticalPadding = 24;

    Tween::TweenHandle _animationTween;

  private:
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    std::string _currentTextKey;
    bool _isNeedGetRandomTextInKey = false;
    DialogueType _currentDialogueType = DialogueType::Default;
    MascotViewTheme _currentTheme;
};

// The part the two variants share: the text sizer, the width share of the
// screen, the offset from the stage root and the open and close timings.
class MascotViewDialogueSized : public MascotViewDialogueGeneric {
  public:
    Engine::Ref<TextSizer> textSizer;
    float percentageOfScreenWidthForMaxWidth = 0.4f;
    Engine::Vector2 relativePositionFromRootInDP{0, 66};
    float openScaleXDuration = 0.2f;
    Tween::Ease openScaleXEase = Tween::Ease::Linear;
    float openScaleYDuration = 0.4f;
    Tween::Ease openScaleYEase = Tween::Ease::Linear;
    float closeScaleDuration = 0.2f;
    Tween::Ease closeScaleEase = Tween::Ease::Linear;

    float horizontalPadding() const { return totalHorizontalPadding; }
    float verticalPadding() const { return totalVerticalPadding; }

    void Init() override;
    Engine::Vector3 CalculatePosition() override;
    void CheckAndKillCurrentAnimaiton() override;

  protected:
    using MascotViewDialogueGeneric::MascotViewDialogueGeneric;

    // Font size, wrapping and the variant's sizer limits, margins and paddings.
    virtual void ApplyTextSettings() = 0;
    void SetScaleAll(float value);
    void SetScaleX(float value);
    void SetScaleY(float value);

    Engine::Vector3 _originalScale{1, 1, 0};
    std::optional<float> _authoredMaxHeight;
};

}  // namespace Mirelo::HomeScene
