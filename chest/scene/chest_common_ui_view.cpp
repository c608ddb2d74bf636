/*
 * Fades the backdrop by moving its canvas group's alpha. Open and Close first put the alpha at the
 * end it should leave, then hand over to the base class, while GetAnimator supplies the tweens
 * that carry it to the other end. Start connects the dim button to the view model's OnClickDim.
 */
#include "chest/scene/chest_common_ui_view.h"

#include "chest/music/chest_music_player.h"
#include "platform/rx/add_to.h"
#include "platform/rx/scheduler.h"
#include "platform/tween/tween.h"
#include "platform/uikit/canvas_group.h"
#include "ui/buttons/zt_button.h"
#include "ui/theme/colors.h"
#include "ui/views/tween_animator.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::ChestScene {

Tavrinex::Navigation::AnimatorRef ChestCommonUIView::GetAnimator() {
    auto animator = std::make_shared<Tavrinex::Navigation::TweenAnimator>();
    // The tween callbacks hold this reference and test it on each call, so a tween that outlives
    // the canvas group reads 0 and writes nothing.
    Engine::Ref<UiKit::CanvasGroup> group = canvasGroup;
    auto fade = [group](float to, float seconds, float delay) {
        Tween::TweenHandle tween = Tween::To([group] { return group ? group->alpha() : 0.0f; },
                                             [group](float value) {
                                                 if (group) group->SetAlpha(value);
                                             },
                                             to, seconds)
                                       .SetDelay(delay)
                                       .SetEase(Tween::Ease::InOutQuad)
                                       .SetAutoKill(false);
        return tween;
    };
    // With its delay the opening takes 0.15 + 0.35 = 0.5 s, the closing 0.05 + 0.25 = 0.3 s.
    animator->SetTween(Tavrinex::Navigation::IAnimator::Open, fade(1, kOpenSeconds, kOpenDelay));
    animator->SetTween(Tavrinex::Navigation::IAnimator::Close, fade(0, kCloseSeconds, kCloseDelay));
    return Tavrinex::Navigation::AnimatorRef(
        std::shared_ptr<Tavrinex::Navigation::IAnimator>(std::move(animator)));
}

Rx::Observable<int> ChestCommonUIView::Open(bool needAnimation) {
    SetAlpha(0);
    return TavrinUIView::Open(needAnimation);
}

Rx::Observable<int> ChestCommonUIView::Close(bool needAnimation) {
    // A close that arrives mid-open, say at alpha 0.4, jumps to opaque first, so the fade out
    // covers its full range.
    SetAlpha(1);
    return TavrinUIView::Close(needAnimation);
}

void ChestCommonUIView::UpdateUI() {
    if (ZtButton* button = btnDimView.Get())
        button->SetBackgroundColor(Widgets::ToColor(Colors::GetGeneralColor("black_alpha", "800")));
}

void ChestCommonUIView::Start() {
    ZtButton* button = btnDimView.Get();
    if (!button) return;
    Engine::Ref<ChestCommonUIView> self(*this);
    // The first tap passes and later ones are dropped for 0.55 s: of taps at 0, 0.3 and 0.6 s, the
    // second is lost. The scheduler ignores the time scale, so the window keeps its length while
    // game time is slowed or paused. AddTo ties the subscription to this view.
    Rx::AddTo(button->ButtonDidClick()
                  .ThrottleFirst(kDimThrottleSeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
                  .ObserveOnMainThread()
                  .Subscribe([self](Rx::Unit) {
                      if (self && self->viewModel) self->viewModel->OnClickDim();
                  }),
              *this);
}

void ChestCommonUIView::SetAlpha(float alpha) {
    if (UiKit::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
}

}  // namespace Mirelo::ChestScene
