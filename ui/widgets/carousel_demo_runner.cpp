/*
 * Schedules the Setup call on a tween delay and kills it in OnDestroy, because the callback
 * captures this runner.
 */
#include "ui/widgets/carousel_demo_runner.h"

#include "platform/tween/tween.h"

namespace Mirelo {

void CarouselDemoRunner::Start() {
    _delay = Tween::DelayedCall(kDelaySeconds, [this] {
                 if (auto* c = carousel.Get()) c->Setup(sprites, 0);
             }).SetLink(gameObject());
}

void CarouselDemoRunner::OnDestroy() {
    _delay.Kill(false);
}

}  // namespace Mirelo
