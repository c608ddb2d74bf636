/*
 * Runs the reward chest as a small state machine. Chest asks its UIComponent for Open or NextCard,
 * ChestStateAnimator answers with a scale bounce, and ChestAnimatorDelegate turns the finished
 * animation into a move to IdleOpened. The end of the opening travels through the delegate's
 * subject, which Chest hands on to its callers. Chest looks up its linked objects at the time of
 * the call, and its setters do nothing when one is missing.
 */
#include "chest/reward/chest.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "ui/states/ui_component.h"
#include "ui/text/zt_text.h"

namespace Mirelo::ChestScene {

void ChestAnimatorDelegate::AnimationWillStart(const std::shared_ptr<const ChestUIComponentState>&,
                                               Engine::GameObject& gameObject) {
    gameObject.SetActive(true);
}

void ChestAnimatorDelegate::AnimationDidComplete(
    const std::shared_ptr<const ChestUIComponentState>& state, Engine::GameObject&) {
    if (!state) return;
    switch (state->state()) {
        case ChestUIComponentStateRawValue::Open:
            // IdleOpened is requested before the subject fires, so a subscriber that asks for
            // NextCard right away makes the later request.
            if (UIComponent* c = component()) c->SetState(ChestUIComponentState::IdleOpened, true);
            _chestDidOpenSubject.OnNext(Rx::Unit{});
            break;
        case ChestUIComponentStateRawValue::NextCard:
            if (UIComponent* c = component()) c->SetState(ChestUIComponentState::IdleOpened, true);
            break;
        default:
            break;
    }
}

Tween::TweenHandle ChestStateAnimator::CreateStateTween(
    std::shared_ptr<const ChestUIComponentState>, std::shared_ptr<const ChestUIComponentState> to,
    bool animated) {
    // Compares pointers, so the pulse needs the shared Open or NextCard object; another instance
    // with the same raw value would not bounce.
    const bool pulse = to == ChestUIComponentState::Open || to == ChestUIComponentState::NextCard;
    if (!animated || !pulse) return Tween::Sequence();
    const float seconds = to == ChestUIComponentState::Open ? openSeconds : nextCardSeconds;
    Engine::Ref<Engine::GameObject> object(gameObject());
    // Up and back: the chest bounces once.
    return Tween::Virtual(0, 1, seconds, [object](float t) {
        if (!object) return;
        // A parabola over t: 1 at t = 0, 1.1 at t = 0.5 and 1 again at t = 1, so the chest ends at
        // normal size.
        const float s = 1 + 0.1f * (1 - (2 * t - 1) * (2 * t - 1));
        object->transform().SetLocalScale({s, s, 1});
    });
}

bool Chest::EnableRemainCount() const {
    const Engine::GameObject* badge = rootRemainCount.Get();
    return badge && badge->activeSelf();
}

void Chest::SetEnableRemainCount(bool value) {
    if (Engine::GameObject* badge = rootRemainCount.Get()) badge->SetActive(value);
}

void Chest::Open() {
    if (UIComponent* c = uiComponent.Get()) c->SetState(ChestUIComponentState::Open, true);
}

void Chest::NextCard() {
    if (UIComponent* c = uiComponent.Get()) c->SetState(ChestUIComponentState::NextCard, true);
}

void Chest::SetRemainCount(int count) {
    if (ZtText* text = textRemainCount.Get()) text->SetText(std::to_string(count));
}

void Chest::SetTextColor(Engine::Color color) {
    if (ZtText* text = textRemainCount.Get()) text->SetColor(color);
}

Rx::Observable<Rx::Unit> Chest::ChestDidOpen() const {
    if (ChestAnimatorDelegate* d = animatorDelegate.Get()) return d->ChestDidOpen();
    // Without a delegate a waiter gets neither a value nor a completion.
    return Rx::Never<Rx::Unit>();
}

}  // namespace Mirelo::ChestScene
