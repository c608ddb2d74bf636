// The island screen's side of its pop-ups and of the snapshot share: the
// introduction, new-inhabitant and island-complete steps it runs, and the
// share camera opened from the share button or the island's share trigger.
#include "core/user/user_manager.h"
#include "island/screens/island_complete_ui_view.h"
#include "island/screens/island_introduce_ui_view.h"
#include "island/screens/island_share_ui_view_model.h"
#include "island/screens/island_ui_view.h"
#include "island/screens/new_inhabitant_ui_view_model.h"
#include "platform/engine/game_object.h"
#include "ui/buttons/zt_button.h"

namespace Mirelo::IslandScene {

// Fills the screen's step hooks from the pop-ups that are alive now. A hook that is already set is
// kept, so steps supplied earlier win over these. Liveness is checked a second time inside each
// hook, because the screen or a pop-up can be destroyed between attaching and the call.
void IslandUIView::AttachPopups() {
    auto self = Engine::Ref<IslandUIView>(this);
    if (islandIntroduceUIView.IsAlive() && !steps.showIntroduction)
        steps.showIntroduction = [self]() -> Rx::Observable<Rx::Unit> {
            IslandUIView* view = self.Get();
            IslandUIViewModel* model = view ? view->viewModel() : nullptr;
            IslandIntroduceUIView* intro = view ? view->islandIntroduceUIView.Get() : nullptr;
            const IslandManager::IslandRef island = model ? model->Island().Value() : nullptr;
            // Without a pop-up or a loaded island there is nothing to introduce. The step answers
            // with a unit at once instead of staying silent, so a sequence waiting on it is not
            // held up.
            if (!intro || !island) return Rx::Return(Rx::unit);
            // The theme view is optional: without one the introduction still runs, with a null
            // object in its place.
            IslandThemeView* theme = view->islandThemeView.Get();
            return intro->Show(*view, *island, theme ? &theme->gameObject() : nullptr);
        };
    if (newInhabitantUIViewModel.IsAlive()) {
        if (!steps.isNewInhabitantPresenting)
            steps.isNewInhabitantPresenting = [self] {
                IslandUIView* view = self.Get();
                NewInhabitantUIViewModel* popup =
                    view ? view->newInhabitantUIViewModel.Get() : nullptr;
                // A destroyed screen or pop-up counts as not presenting, so it cannot block
                // whoever asks.
                return popup && popup->IsPresenting();
            };
        if (!steps.tryShowNewInhabitants)
            steps.tryShowNewInhabitants = [self]() -> Rx::Observable<Rx::Unit> {
                IslandUIView* view = self.Get();
                NewInhabitantUIViewModel* popup =
                    view ? view->newInhabitantUIViewModel.Get() : nullptr;
                // With the pop-up gone the step completes with one unit, the same as an
                // introduction that has nothing to show.
                return popup ? popup->TryShowNewInhabitants() : Rx::Return(Rx::unit);
            };
    }
    if (islandCompleteUIView.IsAlive()) {
        if (!steps.canShowIslandComplete)
            steps.canShowIslandComplete = [self](int islandId) {
                IslandUIView* view = self.Get();
                IslandCompleteUIView* popup = view ? view->islandCompleteUIView.Get() : nullptr;
                IslandCompleteUIViewModel* model = popup ? popup->viewModel() : nullptr;
                // Refuses while the pop-up is already up, and for an island that is no longer the
                // current one: asked about island 3 while island 2 is current, it answers false. A
                // pop-up without a view model also gives false.
                return model && !popup->isShowing && islandId == model->CurrentIslandId();
            };
        if (!steps.tryShowIslandCompleted)
            steps.tryShowIslandCompleted = [self]() -> Rx::Observable<Rx::Unit> {
                IslandUIView* view = self.Get();
                IslandCompleteUIView* popup = view ? view->islandCompleteUIView.Get() : nullptr;
                if (!popup) return Rx::Return(Rx::unit);
                // The screen passes itself along as the element the pop-up works with, so the
                // checks above must have found both alive.
                return popup->TryShowIslandCompletedUIView(IslandCompleteUIView::Element(view));
            };
    }
}

// Common end of the share button and the island's share trigger. Without a share view model in the
// scene it does nothing.
void IslandUIView::ShowShareCamera() {
    if (IslandShareUIViewModel* share = islandShareUIViewModel.Get()) share->TryShowShareCamera();
}

// The trigger belongs to the island's theme, so this needs the theme view at hand and does nothing
// for a theme without one. Each call adds a subscription to _statusChains and does not look for an
// earlier one, so wiring the same theme twice would handle each click twice.
void IslandUIView::WireShareTrigger(IslandThemeView& theme) {
    IslandShareTrigger* trigger = theme.islandShareTrigger.Get();
    if (!trigger) return;
    auto self = Engine::Ref<IslandUIView>(this);
    // The first click passes at once and further ones are dropped until the throttle interval is
    // over. The scheduler ignores the time scale, so the interval also runs out while game time is
    // slowed or paused.
    _statusChains.Add(trigger->OnClickEvent()
                          .ThrottleFirst(ZtButton::kButtonThrottleInSeconds,
                                         Rx::Scheduler::MainThreadIgnoreTimeScale())
                          .ObserveOnMainThread()
                          .Subscribe([self](const Rx::Unit&) {
                              if (IslandUIView* view = self.Get()) view->ShowShareCamera();
                          }));
}

}  // namespace Mirelo::IslandScene
