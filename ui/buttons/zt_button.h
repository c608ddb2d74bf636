// ZtButton: the button of every screen, a state component that takes pointer
// presses from the UI toolkit's event system.
//
//   press    (on the button or a child; ignored while !interactable)
//            state -> GetHoveredState() (animated when showAnimation), then,
//            when playSound, the tap sound (Normal) or the cancel sound (Close)
//            of the general audio set, through GameAudioPlayer
//   release  (of the pointer that went down here, wherever it is released;
//            ignored while !interactable) it is a click when the object under
//            the pointer now is the button's object or lies below it (a drag
//            that takes the pointer away ends the press without a click):
//            "ButtonDidClick" {context: Engine::Ref<UIComponent> to the button}
//            is published on the event bus, then ButtonDidClick() emits (its
//            subscribers run inside). In every case the button then goes back
//            to previousState() as it reads at that moment (GetDefaultState()
//            when there is none).
//   fingers  while one pointer holds the button, other pointers are ignored
//            from their press to their release, so a second finger neither
//            presses nor clicks and the first one's release still restores
//   start    the canvas group (if any) takes initialAlpha; UpdateRTLLayout()
//            runs once at once in a right-to-left language, and for every
//            value of the localization's right-to-left flag, moved to the main
//            thread (the flag replays its value, so it runs soon after start
//            in every language). The subscription lasts as long as the button.
//
// The generic form Generic::ZtButton<S, T> (S the state class, T its raw-value
// enumeration) is the base of buttons with their own state sets; ZtButton is
// the plain button with ZtButtonState. ZtButtonBase holds what does not depend
// on the state class. Services (event bus, audio sets, localization) come from the
// process-wide container, or from the one given. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "core/audio/general_audio_sets.h"
#include "core/container/lazy.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/uikit/event_handlers.h"
#include "ui/buttons/zt_button_sound_type.h"
#include "ui/buttons/zt_button_state.h"
#include "ui/states/ui_component.h"

namespace UiKit {
class CanvasGroup;
class Image;
}  // namespace UiKit

namespace Mirelo {

class AudioBundleManager;
class DIContainer;
class LocalizationManager;

class ZtButtonBase : public UIComponent,
                     public UiKit::IPointerDownHandler,
                     public UiKit::IPointerUpHandler {
  public:
    // Clicks pass at most once per this many seconds through ThrottledClick.
    static constexpr double kButtonThrottleInSeconds = 0.5;

    ~ZtButtonBase() override;

    // Scene settings.
    bool interactable = true;
    bool showAnimation = true;
    bool playSound = true;
    ZtButtonSoundType soundType = ZtButtonSoundType::Normal;
    float initialAlpha = 1;
    float fadeDuration = 0.3f;
    Tween::Ease fadeEase = Tween::Ease::Linear;
    Engine::Ref<UiKit::Image> _backgroundImage;
    Engine::Ref<UiKit::Image> _iconImage;

    UiKit::Image* iconImage() const { return _iconImage.Get(); }
    // The canvas group on the button's own object, looked up on first use and
    // cached; looked up again while there is none.
    UiKit::CanvasGroup* canvasGroup();

    // One unit per click; no replay.
    Rx::Observable<Rx::Unit> ButtonDidClick() const {
        return _buttonDidClickSubject.AsObservable();
    }
    // The clicks screens act on: the first click, then none for `seconds` of
    // unscaled time, so a stopped time scale does not hold it.
    Rx::Observable<Rx::Unit> ThrottledClick(double seconds = kButtonThrottleInSeconds) const;

    // Enabled (true) or Disabled (false), animated; then the object is
    // activated or deactivated to match.
    void SetEnable(bool value);
    void SetIconEnable(bool value);
    // 0xRRGGBB with alpha 1; the top byte is ignored.
    void SetBackgroundColor(int rgb);
    void SetBackgroundColor(Engine::Color color);
    void SetButtonColor(int rgb);
    void SetButtonColor(Engine::Color color);

    // Activates the object and fades the canvas group to 1 over fadeDuration
    // with fadeEase, on scaled time; then onComplete. Without a canvas group
    // nothing fades (logged) and onComplete runs at the next tween update.
    Tween::TweenHandle FadeIn(std::function<void()> onComplete = {});
    // Fades to 0 the same way; then onComplete, then deactivates the object.
    Tween::TweenHandle FadeOut(std::function<void()> onComplete = {});

    void OnPointerDown(UiKit::PointerEventData& eventData) override;
    void OnPointerUp(UiKit::PointerEventData& eventData) override;

    // Hook for buttons that mirror their layout in right-to-left languages.
    virtual void UpdateRTLLayout() {}

    void Start() override;
    void OnDestroy() override;

  protected:
    ZtButtonBase();
    explicit ZtButtonBase(DIContainer& container);

    virtual UIComponentStatePtr HoveredState() = 0;
    virtual UIComponentStatePtr DefaultState() = 0;

    // Normal plays the general set's TapBtn, Close its CancelBtn, any other
    // type nothing.
    void PlaySound(ZtButtonSoundType type);
    // Plays one clip of the general audio set through GameAudioPlayer. Before
    // the set is loaded, or without the audio service, nothing plays (logged):
    // a missing sound never stops a press.
    virtual void PlayGeneralSound(AudioTypes::GeneralAudioType type);

  private:
    bool IsOverButton(const Engine::GameObject* target) const;
    // Another pointer than `pointerId` pressed this button and is still down
    // on it (a release the button missed while inactive does not count).
    bool HeldByAnotherPointer(int pointerId) const;
    Tween::TweenHandle Fade(float to, std::function<void()> onComplete, bool deactivateAtEnd);

    Lazy<AudioBundleManager> _lazyAudioBundleManager;
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Rx::Subject<Rx::Unit> _buttonDidClickSubject;
    Engine::Ref<UiKit::CanvasGroup> _canvasGroup;
    Rx::CompositeDisposable _disposables;
    std::optional<int> _pressPointerId;
    std::set<int> _ignoredPointerIds;
};

namespace Generic {

template <class S, class T>
class ZtButton : public ZtButtonBase {
  public:
    virtual std::shared_ptr<const S> GetHoveredState() = 0;
    virtual std::shared_ptr<const S> GetDefaultState() = 0;

  protected:
    ZtButton() { SetStateType<S>(); }
    explicit ZtButton(DIContainer& container) : ZtButtonBase(container) { SetStateType<S>(); }

    UIComponentStatePtr HoveredState() final { return GetHoveredState(); }
    UIComponentStatePtr DefaultState() final { return GetDefaultState(); }
};

}  // namespace Generic

class ZtButton : public Generic::ZtButton<ZtButtonState, ZtButtonState::RawValue> {
  public:
    ZtButton() = default;
    explicit ZtButton(DIContainer& container)
        : Generic::ZtButton<ZtButtonState, ZtButtonState::RawValue>(container) {}

    std::shared_ptr<const ZtButtonState> GetHoveredState() override {
        return ZtButtonState::Hovered;
    }
    std::shared_ptr<const ZtButtonState> GetDefaultState() override {
        return ZtButtonState::Enabled;
    }
};

}  // namespace Mirelo
