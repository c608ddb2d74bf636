/*
 * Turns pointer presses into a pressed look, a sound and a click, and also fades, tints and hides
 * the button. A press records its pointer and enters the hovered state; the matching release, if
 * still over the button, announces the click on the event store and then to the button's own
 * subscribers, and goes back to the earlier state. One pointer holds the button at a time. Start
 * sets the initial alpha and subscribes to layout direction changes, and OnDestroy ends that
 * subscription.
 */
#include "ui/buttons/zt_button.h"

#include <exception>
#include <utility>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/container/di_container.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/rx/scheduler.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/image.h"
#include "ui/states/canvas_group_fade.h"
#include "ui/text/localization_manager.h"
#include "ui/theme/color_util.h"

namespace Mirelo {

ZtButtonBase::ZtButtonBase() : ZtButtonBase(DIContainer::instance()) {}

ZtButtonBase::ZtButtonBase(DIContainer& container)
    : UIComponent(container),
      _lazyAudioBundleManager(container),
      _lazyLocalizationManager(container) {}

ZtButtonBase::~ZtButtonBase() = default;

// Looks the group up again whenever the cached reference is empty, so one added later is still
// found. Can return null.
UiKit::CanvasGroup* ZtButtonBase::canvasGroup() {
    if (UiKit::CanvasGroup* cached = _canvasGroup.Get()) return cached;
    _canvasGroup = GetComponent<UiKit::CanvasGroup>();
    return _canvasGroup.Get();
}

// The first click passes and further ones within `seconds` are dropped. The scheduler ignores the
// time scale, so slowing or pausing game time does not stretch the window.
Rx::Observable<Rx::Unit> ZtButtonBase::ThrottledClick(double seconds) const {
    return ButtonDidClick().ThrottleFirst(seconds, Rx::Scheduler::MainThreadIgnoreTimeScale());
}

// Disabling also hides the button, since its whole game object is deactivated.
void ZtButtonBase::SetEnable(bool value) {
    SetState(value ? ZtButtonState::Enabled : ZtButtonState::Disabled, true);
    gameObject().SetActive(value);
}

void ZtButtonBase::SetIconEnable(bool value) {
    if (UiKit::Image* icon = _iconImage.Get()) icon->gameObject().SetActive(value);
}

void ZtButtonBase::SetBackgroundColor(int rgb) {
    SetBackgroundColor(ColorUtil::RGBHexToColor(rgb));
}

void ZtButtonBase::SetBackgroundColor(Engine::Color color) {
    if (UiKit::Image* background = _backgroundImage.Get()) background->SetColor(color);
}

void ZtButtonBase::SetButtonColor(int rgb) {
    SetButtonColor(ColorUtil::RGBHexToColor(rgb));
}

void ZtButtonBase::SetButtonColor(Engine::Color color) {
    if (UiKit::Image* icon = _iconImage.Get()) icon->SetColor(color);
}

Tween::TweenHandle ZtButtonBase::FadeIn(std::function<void()> onComplete) {
    // An earlier FadeOut may have left the object inactive, so it is activated before the fade
    // begins.
    gameObject().SetActive(true);
    return Fade(1, std::move(onComplete), false);
}

Tween::TweenHandle ZtButtonBase::FadeOut(std::function<void()> onComplete) {
    return Fade(0, std::move(onComplete), true);
}

Tween::TweenHandle ZtButtonBase::Fade(float to, std::function<void()> onComplete, bool deactivateAtEnd) {
    return CanvasGroupFade(gameObject(), canvasGroup(), to, fadeDuration, fadeEase,
                           std::move(onComplete), deactivateAtEnd, std::string("[ZtButton] "));
}

void ZtButtonBase::OnPointerDown(UiKit::PointerEventData& eventData) {
    // A second press would make the pressed look the state to go back to.
    _ignoredPointerIds.erase(eventData.pointerId);
    if (HeldByAnotherPointer(eventData.pointerId)) {
        // With pointer 0 holding the button, pointer 1 is marked here; its release then only
        // removes the mark, with no click and no state change.
        _ignoredPointerIds.insert(eventData.pointerId);
        return;
    }
    if (!interactable) return;
    _pressPointerId = eventData.pointerId;
    SetState(HoveredState(), showAnimation);
    if (playSound) PlaySound(soundType);
}

void ZtButtonBase::OnPointerUp(UiKit::PointerEventData& eventData) {
    if (_ignoredPointerIds.erase(eventData.pointerId) > 0) return;
    if (HeldByAnotherPointer(eventData.pointerId)) return;
    // Let go before the interactable check, so a button switched off during the press does not
    // stay held.
    if (_pressPointerId == eventData.pointerId) _pressPointerId.reset();
    if (!interactable) return;
    // A drag that takes the pointer (a scroll view around the button) ends
    // the press without a click, even while the pointer is still over it.
    const bool takenByDrag = eventData.dragging && eventData.pointerPress.Get() != &gameObject();
    if (!takenByDrag && IsOverButton(eventData.currentObject())) {
        // A listener may destroy the button at once.
        Engine::Ref<ZtButtonBase> self(this);
        if (Events::EventStore* bus = eventStore()) {
            Events::Event event{.name = Events::EventNames::ButtonDidClick,
                                .context = Engine::Ref<UIComponent>(this),
                                .args = {}};
            bus->Publish(event);
        }
        if (!self) return;
        _buttonDidClickSubject.OnNext(Rx::Unit{});
        // Checked again because the subscribers just called may also have destroyed the button,
        // and the code below reads its members.
        if (!self) return;
    }
    // Read now: a click subscriber may have changed the state.
    UIComponentStatePtr back = previousState() ? previousState() : DefaultState();
    SetState(std::move(back), showAnimation);
}

// Climbs from the target through its parents, so a pointer over a child such as the icon counts as
// over the button. A null target gives false.
bool ZtButtonBase::IsOverButton(const Engine::GameObject* target) const {
    for (const Engine::Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &gameObject()) return true;
    return false;
}

// The recorded pointer counts as the holder only while the event system still shows it pressing
// this object. If its release never arrived here, the leftover id therefore does not block new
// presses.
bool ZtButtonBase::HeldByAnotherPointer(int pointerId) const {
    if (!_pressPointerId || *_pressPointerId == pointerId) return false;
    const UiKit::EventSystem* events = UiKit::EventSystem::TryCurrent();
    const UiKit::PointerEventData* holder = events ? events->pointer(*_pressPointerId) : nullptr;
    return holder && holder->pointerPress.Get() == &gameObject();
}

void ZtButtonBase::PlaySound(ZtButtonSoundType type) {
    switch (type) {
        case ZtButtonSoundType::Normal:
            PlayGeneralSound(AudioTypes::GeneralAudioType::TAP_BTN);
            break;
        case ZtButtonSoundType::Close:
            PlayGeneralSound(AudioTypes::GeneralAudioType::CANCEL_BTN);
            break;
        // Other sound types stay silent.
        default:
            break;
    }
}

void ZtButtonBase::PlayGeneralSound(AudioTypes::GeneralAudioType type) {
    const GeneralAudioSets* sets = nullptr;
    try {
        AudioBundleManager* bundles = _lazyAudioBundleManager.Value();
        sets = bundles ? bundles->generalAudioSets() : nullptr;
    } catch (...) {
        // A failed lookup costs only the sound: it is logged and not passed on, so the press
        // handling that called this carries on.
        Engine::Log::Exception(std::current_exception(), "[ZtButton] no audio sets to play from");
        return;
    }
    if (!sets) {
        Engine::Log::Warning("[ZtButton] the general audio set is not loaded; no press sound");
        return;
    }
    if (GameAudioPlayer* player = GameAudioPlayer::instance())
        player->PlaySoundEffect(sets->GetAudioClip(type));
}

void ZtButtonBase::Start() {
    if (UiKit::CanvasGroup* group = canvasGroup()) group->SetAlpha(initialAlpha);
    LocalizationManager* localization = _lazyLocalizationManager.Value();
    if (!localization) return;
    // The callback holds a reference it can test, because a notification may reach the main thread
    // after the button is gone.
    Engine::Ref<ZtButtonBase> self(this);
    _disposables.Add(
        localization->updateRTLIfNeeded().ObserveOnMainThread().Subscribe([self](bool) {
            if (ZtButtonBase* button = self.Get()) button->UpdateRTLLayout();
        }));
    // A language that is already right-to-left is applied now, without waiting for a notification.
    if (localization->isRTLLanguage()) UpdateRTLLayout();
}

void ZtButtonBase::OnDestroy() {
    _disposables.Dispose();
}

}  // namespace Mirelo
