/*
 * Runs the introduction as one timed chain: Show fills the texts, then waits, pushes the view,
 * waits for a timeout or a tap, pops it and signals the caller through a subject made for that
 * call. OnEnable and OnDisable decide whether taps reach OnFingerTap, which feeds the chain's
 * wait. _run holds the chain, so a new Show or OnDestroy cancels the one in progress. UpdateUI
 * takes its colours from the current island, not from the data given to Show.
 */
#include "island/screens/island_introduce_ui_view.h"

#include "island/screens/island_ui_view.h"
#include "platform/engine/log.h"
#include "platform/input/touch.h"
#include "platform/uikit/image.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/screen/color_scheme.h"
#include "ui/text/localization_manager.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

namespace {

using Element = Navigation::StackElementRef<Navigation::IStackElement>;

}  // namespace

Rx::Observable<Rx::Unit> IslandIntroduceUIView::Show(IslandUIView& islandUIView,
                                                     const Data::IslandData& islandData,
                                                     Engine::GameObject* islandObj) {
    IslandIntroduceUIViewModel* model = viewModel();
    if (!model || model->IsIslandSeen(islandData.id)) {
        islandUIView.IsIntroduceShow = false;
        return Rx::Return(Rx::unit);
    }
    if (initStateAnimator) initStateAnimator(islandData, islandObj);

    // An earlier caller still waiting gets completion without a value, and _run.Set below then
    // drops its chain.
    if (_showInfoSubject) _showInfoSubject->OnCompleted();
    _showInfoSubject = std::make_shared<Rx::Subject<Rx::Unit>>();
    // A failed lookup or text is logged and the introduction still runs, since the caller waits
    // for its end.
    try {
        LocalizationManager& texts = *model->services().GetObject<LocalizationManager>();
        if (ZtText* title = textTitle.Get())
            title->SetText(texts.GetLocalizedString(islandData.GetNameKey()));
        if (ZtText* description = textDescription.Get())
            description->SetText(texts.GetLocalizedString(islandData.GetDescriptionKey()));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandIntroduceUIView :] texts");
    }

    auto self = Engine::Ref<IslandIntroduceUIView>(this);
    const Element island(&islandUIView);
    // The chain keeps its own subject, because _showInfoSubject may belong to a later call by the
    // time it ends.
    auto subject = _showInfoSubject;
    // With the default settings and no tap, the push comes at 0.5 s, the pop at 10.5 s and the
    // signal at 11 s; a tap 2 s after the push brings the signal at 3 s.
    _run.Set(Rx::Timer(introduceStartDelay)
                 .SelectMany([self, island](int64_t) -> Rx::Observable<Rx::Unit> {
                     IslandIntroduceUIView* view = self.Get();
                     if (!view) return Rx::Empty<Rx::Unit>();
                     if (auto stack = Navigation::CurrentNavigationStack(island))
                         stack->Push(Element(view));
                     else
                         Engine::Log::Warning("[IslandIntroduceUIView :] the island is on no stack");
                     // The subject keeps no past taps, so only those after the push count. Take(1)
                     // lets the first of timeout and tap win, so one run pops once.
                     return Rx::Timer(view->introduceDuration)
                         .AsUnitObservable()
                         .Merge(view->_onFingerTap.AsObservable())
                         .Take(1);
                 })
                 .SelectMany([island](const Rx::Unit&) {
                     if (auto stack = Navigation::CurrentNavigationStack(island)) stack->Pop();
                     return Rx::Timer(kCloseSeconds).AsUnitObservable();
                 })
                 .Take(1)
                 .Subscribe([self, subject](const Rx::Unit&) {
                     // The value must go before completion, as a completed subject passes nothing
                     // on. The caller hears before the review prompt, whose failure is only
                     // logged.
                     subject->OnNext(Rx::unit);
                     subject->OnCompleted();
                     IslandIntroduceUIView* view = self.Get();
                     IslandIntroduceUIViewModel* m = view ? view->viewModel() : nullptr;
                     if (!m) return;
                     try {
                         Utility::IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(
                             *m, &m->services());
                     } catch (...) {
                         Engine::Log::Exception(std::current_exception(),
                                                "[IslandIntroduceUIView :] review");
                     }
                 }));

    // Held apart from _run, so replacing or ending the chain does not cancel the mark.
    _disposables.Add(model->MarkIslandAsSeen(islandData.id)
                         .Subscribe([](const Rx::Unit&) {},
                                    [](const Rx::Error& error) {
                                        Engine::Log::Exception(
                                            error, "[IslandIntroduceUIView :] seen mark");
                                    }));
    islandUIView.IsIntroduceShow = true;
    return subject->AsObservable();
}

void IslandIntroduceUIView::OnEnable() {
    auto self = Engine::Ref<IslandIntroduceUIView>(this);
    try {
        _tapSubscription = Input::Touch::Current().OnFingerTap.Subscribe([self](const Input::Finger&) {
            if (IslandIntroduceUIView* view = self.Get()) view->OnFingerTap();
        });
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandIntroduceUIView :] taps");
    }
}

void IslandIntroduceUIView::OnDisable() { _tapSubscription = Input::Subscription(); }

void IslandIntroduceUIView::OnDestroy() {
    _tapSubscription = Input::Subscription();
    // Drops the pending timers, so no later push, pop or signal comes from a destroyed view.
    _run.Dispose();
    UIView::OnDestroy();
}

void IslandIntroduceUIView::OnFingerTap() {
    if (isViewOpened()) _onFingerTap.OnNext(Rx::unit);
}

void IslandIntroduceUIView::UpdateUI() {
    IslandIntroduceUIViewModel* model = viewModel();
    const auto island = model ? model->Island() : nullptr;
    // Without a model or a loaded island the colours stay as they were.
    if (!island) return;
    auto color = [&island](const char* option) {
        return ColorScheme::ToColor(Colors::GetIslandColor(island->id, option));
    };
    if (ZtText* title = textTitle.Get()) title->SetColor(color("primarydeep"));
    if (UiKit::Image* line = imageLine.Get()) {
        Engine::Color c = color("primary");
        c.a = 0.5f;
        line->SetColor(c);
    }
    if (ZtText* description = textDescription.Get()) description->SetColor(color("primary"));
}

}  // namespace Mirelo::IslandScene
