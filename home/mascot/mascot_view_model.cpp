/*
 * Chooses which state the mascot shows and publishes it through _mascotViewState. Start() merges
 * task status, tutorial mode, daily review and the capture-idea need into one Inputs value, and
 * each new value goes through Apply() to CreateMascotViewState(). UpdateMascotViewStateIfNeeded()
 * takes the same path with a snapshot of the inputs. The choice also depends on the previous
 * state, the current theme and random draws, so equal inputs can give different states. Outfit,
 * review and idea requests are passed on to their managers, and OnDestroy() ends the
 * subscriptions.
 */
#include "home/mascot/mascot_view_model.h"

#include "core/container/di_container.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "home/services/capture_idea_manager.h"
#include "home/services/daily_review_manager.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/rx/observable.h"

namespace Mirelo::HomeScene {

// The lambdas run when a value is first asked for, so container() is not needed while the object
// is being constructed.
MascotViewModel::MascotViewModel()
    : _lazyTaskStore([this] { return container().GetObject<TaskStore>(); }),
      _lazyEventStore([this] { return container().GetObject<Events::EventStore>(); }),
      _lazyDailyReviewManager([this] { return container().GetObject<DailyReviewManager>(); }),
      _lazyCaptureIdeaManager([this] { return container().GetObject<CaptureIdeaManager>(); }),
      _lazyBridgeHolder([this] { return container().GetObject<Bridge::BridgeHolder>(); }),
      _lazyOutfitManager([this] { return container().GetObject<OutfitManager>(); }) {}

MascotViewModel::MascotViewModel(DIContainer& container)
    : UIViewModel(container),
      _lazyTaskStore(container),
      _lazyEventStore(container),
      _lazyDailyReviewManager(container),
      _lazyCaptureIdeaManager(container),
      _lazyBridgeHolder(container),
      _lazyOutfitManager(container) {}

MascotViewModel::~MascotViewModel() = default;

// The client belongs to the bridge holder and the pointer is only borrowed. Callers must handle
// null, which stands for an absent holder.
Bridge::Client::VeloClient* MascotViewModel::Client() {
    Bridge::BridgeHolder* holder = _lazyBridgeHolder.Value();
    return holder ? &holder->GetClient() : nullptr;
}

// Without a client the result is a single Default value, so a subscriber still gets a style to
// apply.
Rx::Observable<MascotViewModel::ThemeStyle> MascotViewModel::OnThemeChanged() {
    Bridge::Client::VeloClient* client = Client();
    if (!client) return Rx::Return(ThemeStyle::Default);
    Engine::Ref<MascotViewModel> self(this);
    // CurrentThemeStyle is updated as a side effect of the stream, so it follows the host only
    // while somebody is subscribed to the returned observable.
    return client->onThemeStyleChanged().Do([self](const ThemeStyle& style) {
        if (MascotViewModel* model = self.Get()) model->CurrentThemeStyle = style;
    });
}

// Takes a number from the runtime's shared generator, so under a fixed seed the number and order
// of calls decide the outcome.
bool MascotViewModel::Coin() { return Engine::Runtime::Current().random().Range(0, 2) == 0; }

// The order of the checks is the priority: tutorial, then daily review, then the task status. The
// first two return early and so are never wrapped in the winter decoration.
MascotViewStatePtr MascotViewModel::CreateMascotViewState(const MascotViewStatePtr& fromState,
                                                          TaskStore::Status status,
                                                          bool isTutorialMode,
                                                          bool isDuringDailyReview,
                                                          bool isCaptureIdeaRequired) {
    if (isTutorialMode) return MascotViewState::Tutorial();
    if (isDuringDailyReview) {
        // Open tasks put the review mascot at the bottom; the other statuses put it at the top.
        if (status == TaskStore::Status::SOMETHING) return MascotViewState::BottomDailyReview();
        return MascotViewState::TopDailyReview();
    }
    // A decorated state is reduced to the one it wraps, so that a NewYearState around
    // TopNormalFinish still counts as finish in the CLEAN case below.
    MascotViewStatePtr previous = fromState;
    if (auto decorator = std::dynamic_pointer_cast<const IMascotViewDecoratorState>(fromState))
        previous = decorator->underlyingState();

    std::shared_ptr<const IMascotViewState> result;
    switch (status) {
        case TaskStore::Status::EMPTY:
            // A required idea wins before the coin is tossed. Otherwise chat and empty are picked
            // at random.
            if (isCaptureIdeaRequired)
                result = MascotViewState::CaptureIdea();
            else if (Coin())
                result = MascotViewState::TopNormalChat();
            else
                result = MascotViewState::TopNormalEmpty();
            break;
        case TaskStore::Status::CLEAN:
            // The first CLEAN result is the finish state, and later ones are chat: EMPTY to CLEAN
            // gives finish, the next evaluation chat, and chat then stays. The comparison is by
            // pointer, so it relies on the factories handing out the same instance each time.
            if (isCaptureIdeaRequired)
                result = MascotViewState::CaptureIdea();
            else if (previous == MascotViewStatePtr(MascotViewState::TopNormalFinish()) ||
                     previous == MascotViewStatePtr(MascotViewState::TopNormalChat()))
                result = MascotViewState::TopNormalChat();
            else
                result = MascotViewState::TopNormalFinish();
            break;
        case TaskStore::Status::SOMETHING:
        // A status outside the known values is treated like SOMETHING. The capture-idea flag plays
        // no part here.
        default:
            if (Coin())
                result = MascotViewState::BottomNormalChat();
            else
                result = MascotViewState::BottomNormalEncourage();
            break;
    }
    if (CurrentThemeStyle == ThemeStyle::Winter) {
        // The coin is tossed only for a state that can be decorated. Each success creates a new
        // object, which therefore differs from the previous state even if it wraps the same one.
        if (auto decoratable = std::dynamic_pointer_cast<const IMascotViewDecoratableState>(result))
            if (Coin()) return std::make_shared<const State::NewYearState>(decoratable);
    }
    return result;
}

// Reads the inputs at this moment without waiting for the streams. A service that is not available
// leaves its field at the default.
MascotViewModel::Inputs MascotViewModel::CurrentInputs() {
    Inputs inputs;
    if (TaskStore* store = _lazyTaskStore.Value()) inputs.status = store->CurrentStatus();
    inputs.isTutorialMode = _isTutorialMode.Value();
    if (DailyReviewManager* review = _lazyDailyReviewManager.Value())
        inputs.isDuringDailyReview = review->IsDailyReviewAvailable().Value();
    // Start() links this property to the manager. Before that it has no value, and the manager is
    // asked directly.
    if (_isCaptureIdeaRequired.HasValue()) {
        inputs.isCaptureIdeaRequired = _isCaptureIdeaRequired.Value();
    } else if (CaptureIdeaManager* idea = _lazyCaptureIdeaManager.Value()) {
        inputs.isCaptureIdeaRequired = idea->isCaptureIdeaRequired().Value();
    }
    return inputs;
}

// Passes the published state back in as the previous one, which the CLEAN case needs to move from
// finish to chat.
void MascotViewModel::Apply(const Inputs& inputs) {
    _mascotViewState.SetValue(CreateMascotViewState(_mascotViewState.Value(), inputs.status,
                                                    inputs.isTutorialMode,
                                                    inputs.isDuringDailyReview,
                                                    inputs.isCaptureIdeaRequired));
}

// Chooses again even if no input has changed, so a new coin toss alone can make this return true.
// States are compared by pointer, so a newly made decoration counts as a change.
bool MascotViewModel::UpdateMascotViewStateIfNeeded() {
    MascotViewStatePtr before = _mascotViewState.Value();
    Apply(CurrentInputs());
    return _mascotViewState.Value() != before;
}

Rx::Observable<OutfitManager::OutfitRef> MascotViewModel::LoadOutfit(int id) {
    OutfitManager* outfits = _lazyOutfitManager.Value();
    // An empty stream completes without a value, so the subscriber gets neither an outfit nor an
    // error.
    if (!outfits) return Rx::Empty<OutfitManager::OutfitRef>();
    return outfits->LoadOutfit(id);
}

void MascotViewModel::ReleaseLastOutfitData() {
    if (OutfitManager* outfits = _lazyOutfitManager.Value()) outfits->ReleaseLastOutfitData();
}

void MascotViewModel::StartDailyReview() {
    if (DailyReviewManager* review = _lazyDailyReviewManager.Value()) review->StartDailyReview();
}

void MascotViewModel::StartCapturingIdea() {
    if (CaptureIdeaManager* idea = _lazyCaptureIdeaManager.Value()) idea->StartCapturingIdea();
}

// Only announces the request; opening the view is left to the subscribers of the subject.
void MascotViewModel::OpenOutfitUIView() { _openOutfitUIViewSubject.OnNext(Rx::unit); }

void MascotViewModel::Start() {
    Engine::Ref<MascotViewModel> self(this);
    try {
        if (Bridge::Client::VeloClient* client = Client()) {
            // Subscribed before the check of the services below, so tutorial mode is followed even
            // if that check ends the method.
            _disposables.Add(client->SetMascotTutorialModeEvent().ObserveOnMainThread().Subscribe(
                [self](const bool& on) {
                    if (MascotViewModel* model = self.Get()) model->_isTutorialMode.SetValue(on);
                }));
        }
        TaskStore* store = _lazyTaskStore.Value();
        DailyReviewManager* review = _lazyDailyReviewManager.Value();
        CaptureIdeaManager* idea = _lazyCaptureIdeaManager.Value();
        if (!store || !review || !idea) {
            Engine::Log::Error("[MascotViewModel] the mascot's inputs are missing");
            return;
        }
        // Has to be linked before the streams are combined, because the last CombineLatest reads
        // from it.
        _isCaptureIdeaRequired = idea->isCaptureIdeaRequired();
        // CombineLatest emits once all its sources have a value and then again whenever one of
        // them changes. Each stage fills in one more field, so the false values set first are
        // replaced before anything reaches Apply().
        auto inputs =
            store->StatusObservable()
                .AsObservable()
                .CombineLatest(_isTutorialMode.AsReadOnly().AsObservable(),
                               [](const TaskStore::Status& status, const bool& tutorial) {
                                   return Inputs{status, tutorial, false, false};
                               })
                .CombineLatest(review->IsDailyReviewAvailable().AsObservable(),
                               [](const Inputs& in, const bool& reviewOpen) {
                                   Inputs out = in;
                                   out.isDuringDailyReview = reviewOpen;
                                   return out;
                               })
                .CombineLatest(_isCaptureIdeaRequired.AsObservable(),
                               [](const Inputs& in, const bool& captureIdea) {
                                   Inputs out = in;
                                   out.isCaptureIdeaRequired = captureIdea;
                                   return out;
                               });
        // Choosing and publishing the state happen on the main thread, whichever thread a source
        // reports from.
        _disposables.Add(inputs.ObserveOnMainThread().Subscribe([self](const Inputs& in) {
            if (MascotViewModel* model = self.Get()) model->Apply(in);
        }));
        _disposables.Add(_mascotViewState.AsReadOnly().AsObservable().Subscribe(
            [self](const MascotViewStatePtr& state) {
                MascotViewModel* model = self.Get();
                // Logs only for the CaptureIdea instance itself; other states, wrapped ones
                // included, are passed over.
                if (!model || state != MascotViewStatePtr(MascotViewState::CaptureIdea())) return;
                Events::AnalyticsEventExtension::Log(
                    "component_show", {{"component_name", "text_capture_idea"}},
                    model->_lazyEventStore.Value());
            }));
    } catch (...) {
        // An exception ends the setup but does not leave this method. Subscriptions added before
        // it stay in _disposables until OnDestroy().
        Engine::Log::Exception(std::current_exception(), "[MascotViewModel] cannot follow inputs");
    }
}

// Ends the subscriptions made in Start(), so no further input is applied to a destroyed model.
void MascotViewModel::OnDestroy() { _disposables.Dispose(); }

}  // namespace Mirelo::HomeScene
