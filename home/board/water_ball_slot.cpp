/*
 * Keeps one slot's task, its current ball and the balls of removed tasks in step. Task and
 * position are set first; Layout then takes a ball if one is needed, starts hiding a removed one
 * and moves the current one into place. A removed ball passes from _view to _obsoleteView and, at
 * the next layout, into _hidingViews until FinishHiding takes it out. Balls are held through
 * handles that can go dead, so they are checked again before use.
 */
#include "home/board/water_ball_slot.h"

#include "foundation/rx/rx_observable.h"
#include "home/board/unit_on_end.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/rx/replay_subject.h"

namespace Mirelo::HomeScene {

WaterBallSlot::WaterBallSlot(IWaterBallViewPool* pool, Engine::Transform* target)
    : _pool(pool), _target(target) {}

WaterBallSlot::~WaterBallSlot() {
    disposables.Dispose();
}

// Also runs for a task the slot already holds: the ball stays attached, and the state drops to
// Occupied until the next layout shows the new copy.
void WaterBallSlot::ProcessTask(const Task& task) {
    _task = task;
    _state = State::Occupied;
}

void WaterBallSlot::Obsolete() {
    // Read before the task is cleared. SetupBeginPosition compares this id with the next task's:
    // after task 1, task 2 counts as new and may slide in, while task 1 coming back does not.
    _lastPresentedTaskId = _task ? std::optional<int32_t>(_task->id) : std::nullopt;
    _task.reset();
    IWaterBallView* released = ReleaseBallView();
    if (released) {
        // A ball of an earlier removal still waiting would be lost from
        // sight and from the pool; it goes back at once.
        if (IWaterBallView* older = _obsoleteView.Get(); older && older != released)
            _pool->RecycleBallView(older);
        _obsoleteView = released;
    }
    // Set last, because ReleaseBallView writes a state of its own.
    _state = State::Obsolete;
}

// The caller takes over the ball and has to recycle it or keep it for hiding. A slot that still
// has its task becomes Occupied, so the next layout takes another ball for it.
IWaterBallView* WaterBallSlot::ReleaseBallView() {
    IWaterBallView* view = _view.Get();
    _view.Reset();
    _state = _task ? State::Occupied : State::Inactive;
    return view;
}

void WaterBallSlot::Deactivate() {
    if (IWaterBallView* view = ReleaseBallView()) _pool->RecycleBallView(view);
    // Balls of removed tasks, waiting or still hiding, would stay under the
    // page out of the pool's reach.
    if (IWaterBallView* obsolete = _obsoleteView.Get()) {
        _obsoleteView.Reset();
        _pool->RecycleBallView(obsolete);
    }
    // FinishHiding erases the entry, which is what ends this loop; the local pointer keeps the
    // entry alive meanwhile. The subscription goes first, so a late hide result cannot reach a
    // ball already recycled.
    while (!_hidingViews.empty()) {
        std::shared_ptr<Hiding> hiding = _hidingViews.front();
        hiding->subscription.Dispose();
        FinishHiding(*hiding, true);
    }
}

void WaterBallSlot::SetPosition(Engine::Vector3 position) {
    // Leaving the flag alone here matters: when task 2 replaces task 1 at the same position, the
    // flag stays false and the new ball slides in. A position changed while no ball is attached
    // sets it, and the next ball is put straight there.
    if (position == _position) return;
    _shouldUpdatePositionDirectly = !_view.IsAlive();
    _position = position;
}

// The ball is prepared first, since MakeVisible uses it unchecked. If the pool has none to give,
// the shown part counts as done at once and the slot keeps its task.
Rx::Observable<Rx::Unit> WaterBallSlot::Layout(bool animated) {
    PrepareWaterBallView();
    std::optional<Rx::Observable<Rx::Unit>> hidden = ResolveObsoleteView(animated);
    Rx::Observable<Rx::Unit> shown =
        _task && _view.IsAlive() ? MakeVisible(animated) : Rx::Return(Rx::unit);
    if (!hidden) return shown;
    // The slot is laid out once the removed task's ball is hidden as well.
    return Utility::Rx::RxObservable::ZipUnit(*hidden, UnitOnEnd(shown, "[WaterBallSlot :] Show"))
        .Take(1);
}

void WaterBallSlot::PrepareWaterBallView() {
    if (IsEmpty()) return;
    if (!_view.IsAlive()) {
        IWaterBallView* view = _pool->AcquireWaterBallView();
        if (!view) return;
        view->ballTransform().SetParent(_target.Get());
        _view = view;
    }
    Engine::Ref<IWaterBallView> view = _view;
    IWaterBallViewPool* pool = _pool;
    // Made at every layout; once the ball explodes only the first finds it
    // still attached, so it is recycled once.
    disposables.Add(view->BallWillExplode().Subscribe([this, view, pool](const Rx::Unit&) {
        // A ball that has already left this slot is ignored.
        if (_view.Get() != view.Get() || !view.IsAlive()) return;
        ReleaseBallView();
        // The ball goes back on whichever signal comes first, destroy or disable, and Take(1)
        // keeps the other from recycling it again. The callback holds the pool and the ball, not
        // the slot.
        disposables.Add(view->BallWillDestroy()
                            .Merge(view->BallOnDisable().ObserveOnMainThread())
                            .Take(1)
                            .Subscribe([view, pool](const Rx::Unit&) {
                                if (IWaterBallView* v = view.Get()) pool->RecycleBallView(v);
                            }));
    }));
}

std::optional<Rx::Observable<Rx::Unit>> WaterBallSlot::ResolveObsoleteView(bool animated) {
    std::optional<Rx::Observable<Rx::Unit>> hidden;
    if (IWaterBallView* obsolete = _obsoleteView.Get()) {
        _obsoleteView.Reset();
        auto hiding = std::make_shared<Hiding>();
        hiding->view = obsolete;
        // Listed before Subscribe, because a hide that ends within that call runs FinishHiding at
        // once, and the entry must be there to be erased. The callbacks hold it weakly, since the
        // entry itself owns their subscription.
        _hidingViews.push_back(hiding);
        // The hide starts now, whether or not anyone waits for the layout.
        std::weak_ptr<Hiding> weak = hiding;
        hiding->subscription = obsolete->Hide(animated).Take(1).Subscribe(
            [this, weak](const Rx::Unit&) {
                if (auto h = weak.lock()) FinishHiding(*h, true);
            },
            [this, weak](const Rx::Error& error) {
                Engine::Log::Exception(error, "[WaterBallSlot :] Hide");
                if (auto h = weak.lock()) FinishHiding(*h, false);
            },
            [this, weak] {
                if (auto h = weak.lock()) FinishHiding(*h, false);
            });
        // The subject replays its unit, so a layout subscribed after the hide has ended still gets
        // its answer.
        std::shared_ptr<Rx::ReplaySubject<Rx::Unit>> done = hiding->done;
        hidden = Rx::Defer([done] { return done->AsObservable(); }).Take(1);
    }
    // A slot refilled since the removal is already Occupied and keeps that state.
    if (_state == State::Obsolete) _state = State::Inactive;
    return hidden;
}

void WaterBallSlot::FinishHiding(Hiding& hiding, bool recycle) {
    // A hide can report twice, with its unit and then with the completion from Take(1). The first
    // report decides whether the ball is recycled.
    if (hiding.finished) return;
    hiding.finished = true;
    if (IWaterBallView* view = hiding.view.Get(); view && recycle) _pool->RecycleBallView(view);
    std::shared_ptr<Rx::ReplaySubject<Rx::Unit>> done = hiding.done;
    // The entry leaves the list before the waiting layouts are told, so a listener that calls back
    // into the slot does not meet it again.
    std::erase_if(_hidingViews,
                  [&](const std::shared_ptr<Hiding>& h) { return h.get() == &hiding; });
    done->OnNext(Rx::unit);
    done->OnCompleted();
}

Rx::Observable<Rx::Unit> WaterBallSlot::MakeVisible(bool animated) {
    IWaterBallView* view = _view.Get();
    view->SetTask(*_task);
    SetupBeginPosition();
    _state = State::Visible;
    // Updated after SetupBeginPosition, which needs the previous id to tell a new task from a kept
    // one.
    _lastPresentedTaskId = _task->id;
    return view->Layout(_position, animated);
}

void WaterBallSlot::SetupBeginPosition() {
    IWaterBallView* view = _view.Get();
    if (_shouldUpdatePositionDirectly) {
        view->SetBasePosition(_position);
        _shouldUpdatePositionDirectly = false;
        return;
    }
    const std::optional<int32_t> current = _task ? std::optional<int32_t>(_task->id) : std::nullopt;
    if (_lastPresentedTaskId == current) return;
    // A new task's ball slides in from three radii to the right.
    const float r = view->Radius();
    const float dy = Engine::Runtime::Current().random().Range(-r, r);
    // For a slot at (1, 2) and a radius of 0.5, the ball starts at x = 2.5 with y between 1.5 and
    // 2.5, and the layout then moves it to (1, 2).
    view->SetBasePosition({_position.x + 3 * r, _position.y + dy, _position.z});
}

}  // namespace Mirelo::HomeScene
