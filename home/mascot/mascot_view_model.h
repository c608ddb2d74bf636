// MascotViewModel: the mascot's state machine. It follows the task list's
// status, the host's mascot tutorial mode, the daily-review availability and
// the capture-idea flag, and on every change of any of them (on the main
// thread) chooses the next state from the current one; the view applies each
// new state. It also records the host's theme style, the stage position and
// animation last asked for, and passes the mascot's requests on: outfit
// loads, the daily review, the idea capture and the outfit screen.
#pragma once

#include <memory>

#include "core/container/lazy.h"
#include "core/outfits/outfit_manager.h"
#include "home/mascot/mascot_animation_state.h"
#include "home/mascot/mascot_view_state.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/bridge/client/velo_client.h"
#include "host_link/tasks/task_store.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo::Events {
class EventStore;
}

namespace Mirelo::HomeScene {

class CaptureIdeaManager;
class DailyReviewManager;

class IMascotViewStateFactory {
  public:
    virtual ~IMascotViewStateFactory() = default;
    virtual MascotViewStatePtr CreateMascotViewState(const MascotViewStatePtr& fromState,
                                                     TaskStore::Status status, bool isTutorialMode,
                                                     bool isDuringDailyReview,
                                                     bool isCaptureIdeaRequired) = 0;
};

class MascotViewModel : public Utility::UIViewModel, public IMascotViewStateFactory {
  public:
    using ThemeStyle = Bridge::Client::VeloClient::ThemeStyle;

    MascotViewModel();
    explicit MascotViewModel(DIContainer& container);
    ~MascotViewModel() override;

    // Notifies only when the new state is another object.
    Rx::ReadOnlyReactiveProperty<MascotViewStatePtr> CurrentMascotViewState() const {
        return _mascotViewState.AsReadOnly();
    }
    Rx::Observable<Rx::Unit> OpenOutfitUIViewEvent() const {
        return _openOutfitUIViewSubject.AsObservable();
    }
    // The host's theme style, recorded in CurrentThemeStyle as it passes.
    Rx::Observable<ThemeStyle> OnThemeChanged();
    ThemeStyle CurrentThemeStyle = ThemeStyle::Default;

    MascotViewStatePtr CreateMascotViewState(const MascotViewStatePtr& fromState,
                                             TaskStore::Status status, bool isTutorialMode,
                                             bool isDuringDailyReview,
                                             bool isCaptureIdeaRequired) override;
    // Chooses again from the current inputs; true when the state changed.
    bool UpdateMascotViewStateIfNeeded();

    Rx::Observable<OutfitManager::OutfitRef> LoadOutfit(int id);
    void ReleaseLastOutfitData();
    void StartDailyReview();
    void StartCapturingIdea();
    void OpenOutfitUIView();

    Position CurrentPosition() const { return _currentPosition; }
    void SetCurrentPosition(Position position) { _currentPosition = position; }
    MascotAnimationState lastProposedAnimationState() const { return _lastProposedAnimationState; }
    void SetLastProposedAnimationState(MascotAnimationState state) {
        _lastProposedAnimationState = state;
    }
    bool isTutorialMode() const { return _isTutorialMode.Value(); }
    // The bus analytics go to; null when there is none.
    Events::EventStore* eventStore() { return _lazyEventStore.Value(); }

    void Start() override;
    void OnDestroy() override;

  private:
    struct Inputs {
        TaskStore::Status status = TaskStore::Status::EMPTY;
        bool isTutorialMode = false;
        bool isDuringDailyReview = false;
        bool isCaptureIdeaRequired = false;
    };
    Inputs CurrentInputs();
    void Apply(const Inputs& inputs);
    static bool Coin();

    Bridge::Client::VeloClient* Client();

    Rx::ReactiveProperty<MascotViewStatePtr> _mascotViewState{
        MascotViewStatePtr(MascotViewState::None())};
    Rx::ReactiveProperty<bool> _isTutorialMode{false};
    MascotAnimationState _lastProposedAnimationState = MascotAnimationState::Hide;
    Position _currentPosition = Position::None;
    Rx::Subject<Rx::Unit> _openOutfitUIViewSubject;
    Rx::ReadOnlyReactiveProperty<bool> _isCaptureIdeaRequired;

    Lazy<TaskStore> _lazyTaskStore;
    Lazy<Events::EventStore> _lazyEventStore;
    Lazy<DailyReviewManager> _lazyDailyReviewManager;
    Lazy<CaptureIdeaManager> _lazyCaptureIdeaManager;
    Lazy<Bridge::BridgeHolder> _lazyBridgeHolder;
    Lazy<OutfitManager> _lazyOutfitManager;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo::HomeScene
