// WaterBallSlot: one place on a board page for one ball. It holds the task
// the place shows, the ball view taken from the board's pool for it, and the
// ball of a removed task until the next layout has hidden it. Laying a slot
// out attaches a ball when needed, hides the removed one and moves the ball
// to the slot's position, sliding a new task's ball in from the right.
//
//   Inactive --ProcessTask--> Occupied --layout--> Visible
//   Occupied/Visible --Obsolete--> Obsolete --layout--> Inactive
//   any --ReleaseBallView--> Occupied (with a task) or Inactive
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "home/board/i_water_ball_view.h"
#include "host_link/model/task.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/replay_subject.h"

namespace Mirelo::HomeScene {

class WaterBallSlot {
  public:
    enum class State : int { Inactive = 0, Occupied = 1, Visible = 2, Obsolete = 3 };

    // `pool` must outlive the slot; acquired views are parented to `target`.
    WaterBallSlot(IWaterBallViewPool* pool, Engine::Transform* target);
    ~WaterBallSlot();
    WaterBallSlot(const WaterBallSlot&) = delete;
    WaterBallSlot& operator=(const WaterBallSlot&) = delete;

    const std::optional<Task>& task() const { return _task; }
    State state() const { return _state; }
    IWaterBallView* view() const { return _view.Get(); }
    Engine::Vector3 position() const { return _position; }
    bool IsEmpty() const { return _state == State::Inactive || _state == State::Obsolete; }

    void ProcessTask(const Task& task);
    // The task was removed: its ball waits to be hidden at the next layout.
    void Obsolete();
    // Takes the ball off the slot (none when it had none).
    IWaterBallView* ReleaseBallView();
    // Every ball of the slot goes back to the pool at once, also one still
    // hiding.
    void Deactivate();
    void SetPosition(Engine::Vector3 position);

    // One unit when the slot's ball is in place and shown and the ball of a
    // removed task is hidden; one unit at once when there is nothing to do.
    Rx::Observable<Rx::Unit> Layout(bool animated);

  private:
    // A removed task's ball on its way out.
    struct Hiding {
        Engine::Ref<IWaterBallView> view;
        Rx::Disposable subscription;
        std::shared_ptr<Rx::ReplaySubject<Rx::Unit>> done =
            std::make_shared<Rx::ReplaySubject<Rx::Unit>>();
        bool finished = false;
    };

    void PrepareWaterBallView();
    // The hide of a removed task's ball, when one waits.
    std::optional<Rx::Observable<Rx::Unit>> ResolveObsoleteView(bool animated);
    Rx::Observable<Rx::Unit> MakeVisible(bool animated);
    void SetupBeginPosition();
    // Back to the pool (when `recycle`), and the layouts waiting are told.
    void FinishHiding(Hiding& hiding, bool recycle);

    std::optional<Task> _task;
    State _state = State::Inactive;
    Engine::Ref<IWaterBallView> _view;
    Engine::Vector3 _position;
    bool _shouldUpdatePositionDirectly = false;
    std::optional<int32_t> _lastPresentedTaskId;
    Engine::Ref<IWaterBallView> _obsoleteView;
    std::vector<std::shared_ptr<Hiding>> _hidingViews;
    Rx::CompositeDisposable disposables;
    IWaterBallViewPool* _pool;
    Engine::Ref<Engine::Transform> _target;
};

}  // namespace Mirelo::HomeScene
