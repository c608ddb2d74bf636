/*
 * Shows the gem amount and runs the counter's fades, gem flight and bounce as tweens. A flight
 * moves the receiving gem, reports its landing on a stream and then starts a bounce, which has a
 * stream of its own. Flight and bounce each keep a current subject and tween, which CutShort
 * clears before a new one starts. Completion callbacks check by object id that the counter is
 * alive before they touch its members.
 */
#include "ui/widgets/user_gem_amount.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

namespace Mirelo {

UserGemAmount::UserGemAmount() = default;

UserGemAmount::~UserGemAmount() = default;

// Stops both tweens without completing them, so no landing or bounce end is reported for a counter
// being destroyed.
void UserGemAmount::OnDestroy() {
    _receiveTween.Kill(false);
    _bounceTween.Kill(false);
}

// Reads MaxAmount and TargetAmount at the call, so set them first; changing them later does not
// refresh the texts. With a maximum of 10 and a target of 12, an amount of 9 shows "/10" in the
// normal colour, and 10 turns to the max colour.
void UserGemAmount::SetGemAmount(int value) {
    _gemAmount = value;
    auto* amountText = textGemAmount.Get();
    auto* maxText = textMaxAmount.Get();
    if (maxText) maxText->gameObject().SetActive(false);
    Gfx::Color32 color = _normalColor;
    // Zero is a real maximum; any negative value means none.
    if (MaxAmount >= 0) {
        if (TargetAmount >= MaxAmount && maxText) {
            maxText->gameObject().SetActive(true);
            maxText->SetText("/" + std::to_string(MaxAmount));
        }
        if (_gemAmount >= MaxAmount) color = _maxColor;
    }
    if (amountText) {
        amountText->SetColor(Widgets::ToColor(color));
        amountText->SetText(std::to_string(_gemAmount));
    }
}

// The max colour is only stored here; the next SetGemAmount applies it.
void UserGemAmount::SetTextColor(Gfx::Color32 normal, Gfx::Color32 max) {
    _normalColor = normal;
    _maxColor = max;
    if (auto* text = textGemAmount.Get()) text->SetColor(Widgets::ToColor(normal));
    if (auto* text = textMaxAmount.Get()) text->SetColor(Widgets::ToColor(normal));
}

void UserGemAmount::SetBackgroundColor(Gfx::Color32 color) {
    if (auto* background = imageBackground.Get()) background->SetColor(Widgets::ToColor(color));
}

// The getter reads the group's present alpha, so a fade starts from whatever is showing. The
// lambdas hold the group's reference, not the counter, and do nothing without a group.
Tween::TweenHandle UserGemAmount::FadeTo(float alpha) {
    Engine::Ref<UiKit::CanvasGroup> group = canvasGroup;
    return Tween::To([group] { return group ? group->alpha() : 0.0f; },
                     [group](float a) {
                         if (group) group->SetAlpha(a);
                     },
                     alpha, fadeDuration)
        .SetEase(fadeEase)
        .SetLink(gameObject());
}

Tween::TweenHandle UserGemAmount::FadeIn() {
    _isFadeoutFinish.SetValue(false);
    gameObject().SetActive(true);
    return FadeTo(1);
}

Tween::TweenHandle UserGemAmount::FadeOut() {
    const Engine::ObjectId self = id();
    return FadeTo(0).OnComplete([this, self] {
        if (!Engine::ObjectSlots::IsAlive(self)) return;
        // Deactivated before the property changes, so subscribers that see true find the object
        // already inactive.
        gameObject().SetActive(false);
        _isFadeoutFinish.SetValue(true);
    });
}

void UserGemAmount::CutShort(std::shared_ptr<Rx::Subject<Rx::Unit>>& subject,
                             Tween::TweenHandle& tween) {
    tween.Kill(false);
    tween = {};
    // The field is emptied before the old stream completes, so its subscribers never find the
    // ended subject still current.
    if (auto previous = std::exchange(subject, nullptr)) previous->OnCompleted();
}

Rx::Observable<Rx::Unit> UserGemAmount::PlayReceiveGemAnimation(Engine::Vector3 startPosition) {
    CutShort(_receiveGemAnimationSubject, _receiveTween);
    auto subject = std::make_shared<Rx::Subject<Rx::Unit>>();
    _receiveGemAnimationSubject = subject;

    Engine::Ref<UiKit::Image> flying = imageGemForReceiving;
    Engine::Vector3 landing{startPosition.x, startPosition.y, 0};
    // Without a target gem the flight ends where it began, yet still lasts its full duration and
    // reports a landing. The target keeps its own z, while the start is put at z 0.
    if (auto* gem = imageGem.Get()) landing = gem->transform().position();
    if (flying) {
        flying->gameObject().SetActive(true);
        flying->transform().SetPosition({startPosition.x, startPosition.y, 0});
    }
    Engine::Vector3 position{startPosition.x, startPosition.y, 0};
    const Engine::ObjectId self = id();
    // The fixed position stands in for a missing flying image, so the tween and the stream run
    // without one.
    _receiveTween =
        Tween::To([flying, position] { return flying ? flying->transform().position() : position; },
                  [flying](Engine::Vector3 p) {
                      if (flying) flying->transform().SetPosition(p);
                  },
                  landing, receiveGemDuration)
            .SetEase(receiveGemEase)
            .SetLink(gameObject())
            .OnComplete([this, self, subject, flying] {
                if (!Engine::ObjectSlots::IsAlive(self)) return;
                // Cleared only if this flight is still the current one, and before OnNext: a
                // subscriber that starts another flight from there then finds nothing to cut
                // short, and this stream still completes in its own time.
                if (_receiveGemAnimationSubject == subject) {
                    _receiveGemAnimationSubject.reset();
                    _receiveTween = {};
                }
                subject->OnNext(Rx::Unit{});
                subject->OnCompleted();
                if (flying) flying->gameObject().SetActive(false);
                Bounce();
            });
    return subject->AsObservable();
}

Rx::Observable<Rx::Unit> UserGemAmount::Bounce() {
    CutShort(_bounceAnimationSubject, _bounceTween);
    auto subject = std::make_shared<Rx::Subject<Rx::Unit>>();
    _bounceAnimationSubject = subject;
    // Restarts the progress the getter reads; otherwise a bounce after a finished one would begin
    // at 1 and have nowhere to go.
    _bounceValue = 0;
    if (auto* particles = particleBounce.Get()) particles->PlayParticle();

    const Engine::ObjectId self = id();
    _bounceTween = Tween::To([this] { return _bounceValue; },
                             [this, self](float x) {
                                 if (!Engine::ObjectSlots::IsAlive(self)) return;
                                 _bounceValue = x;
                                 // Half a sine wave: x = 0 gives 1, x = 0.5 gives 1 + bounceScale
                                 // (1.5 by default), and x = 1 is back at 1 within float rounding.
                                 const float s =
                                     1 + bounceScale * std::sin(std::numbers::pi_v<float> * x);
                                 transform().SetLocalScale({s, s, s});
                             },
                             1.0f, bounceDuration)
                       .SetEase(bounceEase)
                       .SetLink(gameObject())
                       .OnComplete([this, self, subject] {
                           if (!Engine::ObjectSlots::IsAlive(self)) return;
                           if (_bounceAnimationSubject == subject) {
                               _bounceAnimationSubject.reset();
                               _bounceTween = {};
                           }
                           subject->OnNext(Rx::Unit{});
                           subject->OnCompleted();
                       });
    return subject->AsObservable();
}

}  // namespace Mirelo
