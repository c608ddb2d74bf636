// The island screen's half of the island sync: the sync routine with its
// indicator, the reconnect button and the offline display.
#include <exception>

#include "core/state/main_thread.h"
#include "island/screens/island_ui_view.h"
#include "platform/async/routine_runner.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::IslandScene {

namespace {
constexpr const char* kPrefix = "[IslandUIView :] ";
}  // namespace

// Builds the stream lazily: each subscription starts its own run of SyncIslandRoutine, and a view
// that is gone by then gives an empty stream. An error from the task is logged and replaced by an
// empty stream, so the subscriber sees a plain completion and whatever waits behind the sync goes
// on.
Rx::Observable<Rx::Unit> IslandUIView::PlaySyncIslandAnim(int islandId) {
    auto self = Engine::Ref<IslandUIView>(this);
    return Rx::Defer([self, islandId]() -> Rx::Observable<Rx::Unit> {
        IslandUIView* view = self.Get();
        if (!view) return Rx::Empty<Rx::Unit>();
        Async::Task<> run = Async::RoutineToTask(view->SyncIslandRoutine(islandId), view->key(),
                                                 [self] { return self.IsAlive(); });
        return Rx::FromTask(std::move(run))
            .Catch([](const Rx::Error& error) -> Rx::Observable<Rx::Unit> {
                Engine::Log::Exception(error, std::string(kPrefix) + "island sync");
                return Rx::Empty<Rx::Unit>();
            });
    });
}

// Runs in a fixed order: story triggers off, indicator open, island marked as current, then
// triggers on, world update, picture and indicator close. When offline it stops after the mark,
// and the indicator is then taken down by ShowReconnectBtn or by the end of OnReconnectClicked's
// run.
Async::Routine IslandUIView::SyncIslandRoutine(int islandId) {
    IslandUIViewModel* model = viewModel();
    if (!model) co_return;
    if (ZtTextButton* reconnect = btnReconnect.Get()) reconnect->gameObject().SetActive(false);
    if (steps.setStoryCanBeTriggered) steps.setStoryCanBeTriggered(false);
    if (steps.updateStoryViews) steps.updateStoryViews(model->IslandStatus().Value().get());
    // The local handle lives across the awaits, so the indicator that was opened is also the one
    // closed and waited for, even if the view's field is set to another meanwhile.
    Engine::Ref<OfflineTipsAnimator> tips = offlineTipsAnimator;
    if (OfflineTipsAnimator* t = tips.Get()) t->PlaySynchronizingOpen();

    // The island on screen wins over the user record's current island.
    if (_lastLoadIslandId > 0 && _lastLoadIslandId != model->CurrentIslandId())
        islandId = _lastLoadIslandId;
    // A failed mark is logged and not rethrown, so the offline check below decides how the routine
    // goes on.
    try {
        co_await MainThread::WhenEnded(model->MarkIslandAsCurrent(islandId));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "island sync");
    }
    // Frames may have passed during the await, so the model is fetched again rather than used
    // through the old pointer.
    model = viewModel();
    if (!model || model->isOfflineMode()) co_return;

    if (steps.setStoryCanBeTriggered) steps.setStoryCanBeTriggered(true);
    // Reads the island status anew, so the world is built from the record as it stands after the
    // mark, not from the one handed to updateStoryViews above.
    UpdateWorld(model->IslandStatus().Value().get());
    try {
        // The indicator stays up until the picture is done. A failed picture is only logged, so
        // the closing below still plays.
        co_await MainThread::WhenEnded(TakeScreenshot());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "island picture");
    }

    if (OfflineTipsAnimator* t = tips.Get()) t->PlaySynchronizingClose();
    // The closing state's hook ends the indicator's run.
    while (tips.IsAlive() && tips->AnimatorPlaying())
        co_yield Async::WaitForEndOfFrame{};
}

void IslandUIView::StartSyncWiring() {
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    auto self = Engine::Ref<IslandUIView>(this);
    _disposables.Add(model->offlineModeEvent().ObserveOnMainThread().Subscribe([self](bool on) {
        IslandUIView* view = self.Get();
        if (!view) return;
        // Going offline does more than show the button: ShowReconnectBtn also closes the indicator
        // and resets the alpha. Coming back online only needs the button hidden.
        if (on) {
            view->ShowReconnectBtn();
        } else if (ZtTextButton* reconnect = view->btnReconnect.Get()) {
            reconnect->gameObject().SetActive(false);
        }
    }));
    if (ZtTextButton* reconnect = btnReconnect.Get())
        // Taps while the indicator still runs are not reconnects.
        _disposables.Add(reconnect->ButtonDidClick()
                             .Where([self](const Rx::Unit&) {
                                 IslandUIView* view = self.Get();
                                 OfflineTipsAnimator* tips =
                                     view ? view->offlineTipsAnimator.Get() : nullptr;
                                 // Checked before the throttle, so a rejected tap does not open a
                                 // throttle window that would swallow the next real one. Without
                                 // an indicator every tap passes while the view lives.
                                 return view && !(tips && tips->AnimatorOn());
                             })
                             .ThrottleFirst(ZtButtonBase::kButtonThrottleInSeconds,
                                            Rx::Scheduler::MainThreadIgnoreTimeScale())
                             .ObserveOnMainThread()
                             .Subscribe([self](const Rx::Unit&) {
                                 if (IslandUIView* view = self.Get()) view->OnReconnectClicked();
                             }));
}

// Both reconnect flags are set before the run is subscribed and are cleared together in finish,
// whichever way the run ends.
void IslandUIView::OnReconnectClicked() {
    IslandUIViewModel* model = viewModel();
    if (!model) return;
    model->SetIsClickReconnect(true);
    _isReconnecting = true;
    auto self = Engine::Ref<IslandUIView>(this);
    auto finish = [self] {
        IslandUIView* view = self.Get();
        if (!view) return;
        // Needed for a run that ended offline, which returns before PlaySynchronizingClose.
        if (OfflineTipsAnimator* tips = view->offlineTipsAnimator.Get()) tips->CloseAnimRoot();
        if (IslandUIViewModel* m = view->viewModel()) m->SetIsClickReconnect(false);
        view->_isReconnecting = false;
    };
    // The id passed here is only a proposal: SyncIslandRoutine replaces it when another island was
    // loaded last.
    _reconnect.Set(PlaySyncIslandAnim(model->CurrentIslandId())
                       .Subscribe([](const Rx::Unit&) {},
                                  [finish](const Rx::Error& error) {
                                      Engine::Log::Exception(error,
                                                             std::string(kPrefix) + "reconnect");
                                      finish();
                                  },
                                  [finish] { finish(); }));
}

// Closes the indicator first, so that happens even on a screen with no reconnect button.
void IslandUIView::ShowReconnectBtn() {
    if (OfflineTipsAnimator* tips = offlineTipsAnimator.Get()) tips->CloseAnimRoot();
    ZtTextButton* reconnect = btnReconnect.Get();
    if (!reconnect) return;
    reconnect->gameObject().SetActive(true);
    // The alpha is stored as the button's initial value and also applied to its canvas group, if
    // it has one, so it shows at once.
    reconnect->initialAlpha = kReconnectAlpha;
    if (UiKit::CanvasGroup* group = reconnect->canvasGroup()) group->SetAlpha(kReconnectAlpha);
}

void IslandUIView::UpdateSyncUI() {
    using Widgets::ToColor;
    const Engine::Color ink = ToColor(Colors::GetGeneralColor("secondary_gray", "800"));
    if (ZtTextButton* reconnect = btnReconnect.Get()) {
        reconnect->SetTextByKey("commom_offline_mode");
        reconnect->SetBackgroundColor(ToColor(Colors::GetGeneralColor("white_alpha", "400")));
        reconnect->SetButtonColor(ink);
        reconnect->SetTextColor(ink);
    }
    // Pairs each label with its text key, so both get the same colour and an unassigned label is
    // skipped without affecting the other.
    for (auto [text, key] : {std::pair{synchronizingText.Get(), "settings_syncing"},
                             std::pair{synchronizeFinishText.Get(), "sync_success"}}) {
        if (!text) continue;
        text->SetTextByKey(key);
        text->SetColor(ink);
    }
    for (UiKit::Image* image : {synchronizingImage.Get(), synchronizeFinishTickBackground.Get()})
        if (image) image->SetColor(ink);
}

}  // namespace Mirelo::IslandScene
