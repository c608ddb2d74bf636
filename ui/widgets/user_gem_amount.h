// UserGemAmount: the gem (or energy) counter of a screen: the amount, an
// optional maximum ("/10", shown once the screen heads for the maximum), a
// gem that flies in from where it was earned, and a bounce of the counter.
//
// A new flight or bounce cuts the previous one short: its tween is killed and
// its stream completes without a value, so each stream only ever reports the
// end of its own animation.
//
// Main thread only.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/texture.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "ui/widgets/particle_system_player.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo {

class UserGemAmount : public Engine::Component {
  public:
    UserGemAmount();
    ~UserGemAmount() override;

    // Scene settings.
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageGem;
    Engine::Ref<UiKit::Image> imageGemForReceiving;
    Engine::Ref<Widgets::CountText> textGemAmount;
    Engine::Ref<Widgets::CountText> textMaxAmount;
    Engine::Ref<ParticleSystemPlayer> particleBounce;
    Engine::Ref<UiKit::CanvasGroup> canvasGroup;
    float receiveGemDuration = 0.5f;
    Tween::Ease receiveGemEase = Tween::Ease::Linear;
    float fadeDuration = 0.3f;
    Tween::Ease fadeEase = Tween::Ease::Linear;
    float bounceScale = 0.5f;
    float bounceDuration = 1;
    Tween::Ease bounceEase = Tween::Ease::Linear;

    // -1: no maximum.
    int MaxAmount = -1;
    // The amount the screen is heading for.
    int TargetAmount = 0;

    int GemAmount() const { return _gemAmount; }
    void SetGemAmount(int value);

    // Both texts take the normal colour now; the amount text switches to the
    // max colour while the amount is at the maximum.
    void SetTextColor(Gfx::Color32 normal, Gfx::Color32 max);
    void SetBackgroundColor(Gfx::Color32 color);

    Rx::ReadOnlyReactiveProperty<bool> isFadeoutFinish() const {
        return _isFadeoutFinish.AsReadOnly();
    }
    Tween::TweenHandle FadeIn();
    Tween::TweenHandle FadeOut();

    // Flies the receiving gem from (start.x, start.y, 0) to the counter's
    // gem, then bounces. The stream emits once and completes at the landing.
    Rx::Observable<Rx::Unit> PlayReceiveGemAnimation(Engine::Vector3 startPosition);
    // Scales the counter up and back down over bounceDuration.
    Rx::Observable<Rx::Unit> Bounce();

    void OnDestroy() override;

  private:
    Tween::TweenHandle FadeTo(float alpha);
    static void CutShort(std::shared_ptr<Rx::Subject<Rx::Unit>>& subject,
                         Tween::TweenHandle& tween);

    int _gemAmount = 0;
    float _bounceValue = 0;
    Gfx::Color32 _normalColor{255, 255, 255, 255};
    Gfx::Color32 _maxColor{255, 255, 255, 255};
    Rx::ReactiveProperty<bool> _isFadeoutFinish{false};
    std::shared_ptr<Rx::Subject<Rx::Unit>> _receiveGemAnimationSubject;
    std::shared_ptr<Rx::Subject<Rx::Unit>> _bounceAnimationSubject;
    Tween::TweenHandle _receiveTween;
    Tween::TweenHandle _bounceTween;
};

}  // namespace Mirelo
