#include "home/scenes/home_ui_view.h"

#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/rx/add_to.h"
#include "platform/rx/operators/creation.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"

namespace Mirelo::HomeScene {

using namespace HomeUIViewStates;

namespace {

template <class W>
Tween::TweenHandle Fade(W* widget, bool show) {
    if (!widget) return {};
    return show ? Tween::TweenHandle(widget->FadeIn()) : Tween::TweenHandle(widget->FadeOut());
}

void Join(Tween::SequenceHandle& sequence, const Tween::TweenHandle& tween) {
    if (tween.IsActive()) sequence.Join(tween);
}

}  // namespace

void HomeUIView::Start() {
    Open();
    Navigation::NavigationStack::Default().Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this));
    if (HomeUIViewModel* model = viewModel()) {
        Rx::AddTo(model->ViewState().ObserveOnMainThread().Subscribe(
                      [this](const HomeUIViewStatePtr& state) { UpdateViewState(state); }),
                  *this);
        model->PublishSceneReady();
    }
}

void HomeUIView::OnDestroy() {
    _switchSequence.Kill();
    _completionSubscription.Dispose();
    UIView::OnDestroy();
}

void HomeUIView::BecomeFocusedElement() {
    if (HomeUIViewModel* model = viewModel()) model->SetBottomPanelVisibility(true);
}

void HomeUIView::ResignFocus(bool) {
    if (HomeUIViewModel* model = viewModel()) model->SetBottomPanelVisibility(false);
}

void HomeUIView::UpdateViewState(const HomeUIViewStatePtr& state) {
    // Cutting the previous fades short may leave a counter at its target.
    if (_switchSequence.IsActive()) _switchSequence.Kill();
    const HomeUIViewStatePtr shown = state ? state : std::make_shared<NormalState>();

    Tween::SequenceHandle sequence = Tween::Sequence();
    Join(sequence, Fade(btnMenu.Get(), shown->showMenuButton()));
    Join(sequence, Fade(btnChest.Get(), shown->showChestButton()));
    Join(sequence, Fade(progressbarKey.Get(), shown->showProgressbar()));
    Join(sequence, Fade(textDate.Get(), shown->showTextDate()));
    Join(sequence, Fade(toastNewKey.Get(), shown->showNewKeyToast()));
    if (shown->showUserGemAmount() != UIShowState::DontSet)
        Join(sequence, Fade(userGemAmount.Get(), shown->showUserGemAmount() == UIShowState::Show));
    if (shown->showUserCharityEnergyAmount() != UIShowState::DontSet)
        Join(sequence, Fade(userCharityEnergyAmount.Get(),
                            shown->showUserCharityEnergyAmount() == UIShowState::Show));
    _switchSequence = sequence.SetLink(gameObject());

    const auto* charge = dynamic_cast<const ChargeEnergyState*>(shown.get());
    if (charge && HomeUIViewModel::isLoginResetProgress(charge->lastEnergy)) {
        // The charge animation starts from the energy the user had before the
        // first charge since start-up.
        HomeUIViewModel* model = viewModel();
        if (NonClipProgressbar* bar = progressbarKey.Get(); bar && model)
            bar->SetProgress(static_cast<float>(model->latestLoginEnergy()),
                             static_cast<float>(model->EnergyPerKey()));
    }

    std::optional<Rx::Observable<Rx::Unit>> animator = CreateAnimatorFromViewState(shown);
    // A state without a flow lets the previous flow run on to its end.
    if (!animator) return;
    _completionSubscription.Dispose();

    Engine::Ref<HomeUIView> self(this);
    auto complete = [self, shown](Rx::Unit) {
        if (HomeUIView* view = self.Get()) view->ViewStateAnimationDidComplete(shown);
    };
    if (!shown->waitForFadeIn()) {
        _completionSubscription = animator->ObserveOnMainThread().Take(1).Subscribe(complete);
        return;
    }
    auto started = std::make_shared<bool>(false);
    _switchSequence
        .OnComplete([self, started, flow = *animator, complete] {
            *started = true;
            if (HomeUIView* view = self.Get())
                view->_completionSubscription =
                    flow.ObserveOnMainThread().Take(1).Subscribe(complete);
        })
        .OnKill([self, started, shown] {
            if (*started) return;
            if (HomeUIView* view = self.Get()) view->OnAnimatorKill(shown);
        });
}

std::optional<Rx::Observable<Rx::Unit>> HomeUIView::CreateAnimatorFromViewState(
    const HomeUIViewStatePtr& state) {
    IHomeUIViewState* s = state.get();
    if (const auto* charge = dynamic_cast<const ChargeEnergyState*>(s))
        return StartChargeFlow(charge->explodePosition, charge->energy);
    if (dynamic_cast<const NewKeyState*>(s)) {
        if (HomeUIViewModel* model = viewModel()) model->NotifyNewKeyAnimationDidComplete();
        return StartNewKeyFlow();
    }
    if (const auto* gems = dynamic_cast<const ReceiveGemState*>(s))
        return StartReceiveGemFlow(gems->currentGems, gems->targetGems);
    if (const auto* charity = dynamic_cast<const ReceiveCharityEnergyState*>(s))
        return StartReceiveCharityEnergyFlow(charity->currentEnergy, charity->targetEnergy,
                                             charity->maxEnergy);
    return std::nullopt;
}

void HomeUIView::ViewStateAnimationDidComplete(const HomeUIViewStatePtr& state) {
    HomeUIViewModel* model = viewModel();
    if (!model) return;
    IHomeUIViewState* s = state.get();
    if (dynamic_cast<const ChargeEnergyState*>(s)) {
        Engine::Log::Info("Complete: totalAddKeys - " + std::to_string(model->totalAddKeys));
        if (model->totalAddKeys > 0)
            model->ClaimNewKey();
        else
            model->BackToNormalState();
    } else if (dynamic_cast<const NewKeyState*>(s) || dynamic_cast<const ReceiveGemState*>(s) ||
               dynamic_cast<const ReceiveCharityEnergyState*>(s)) {
        model->BackToNormalState();
    }
}

void HomeUIView::OnAnimatorKill(const HomeUIViewStatePtr& state) {
    IHomeUIViewState* s = state.get();
    if (const auto* gems = dynamic_cast<const ReceiveGemState*>(s)) {
        if (UserGemAmount* counter = userGemAmount.Get()) counter->SetGemAmount(gems->targetGems);
    } else if (const auto* charity = dynamic_cast<const ReceiveCharityEnergyState*>(s)) {
        if (UserGemAmount* counter = userCharityEnergyAmount.Get())
            counter->SetGemAmount(charity->targetEnergy);
    }
}

Rx::Observable<Rx::Unit> HomeUIView::StartChargeFlow(Engine::Vector3, int) {
    return Rx::Return(Rx::unit);
}

Rx::Observable<Rx::Unit> HomeUIView::StartNewKeyFlow() {
    return Rx::Return(Rx::unit);
}

Rx::Observable<Rx::Unit> HomeUIView::StartReceiveGemFlow(int, int) {
    return Rx::Return(Rx::unit);
}

Rx::Observable<Rx::Unit> HomeUIView::StartReceiveCharityEnergyFlow(int, int, int) {
    return Rx::Return(Rx::unit);
}

}  // namespace Mirelo::HomeScene
