/*
 * Adapts the concrete ball view and its pool to the interfaces the board works with. Each link is
 * a component beside its target, finds it on first use, looks again when the cached one has died,
 * and forwards calls to it. A ball leaves the pool with a link on its object, and the slots see
 * just that link; on return the link is unwrapped to the view the pool knows.
 */
#include "home/board/water_ball_view_link.h"

#include "home/water_ball/water_ball_view.h"
#include "home/water_ball/water_ball_view_pool.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Mirelo::HomeScene {

namespace {

// task() returns a reference, so its empty answer has to be an object that outlives the call.
const std::optional<Task> kNoTask;

// Stands in for a layout, hide or swipe with no view to run it. It reports a unit, because callers
// zip these results and would otherwise wait on this ball.
Rx::Observable<Rx::Unit> Done() {
    return Rx::Return(Rx::unit);
}

}  // namespace

WaterBallView* WaterBallViewLink::view() const {
    if (!_view.IsAlive()) _view = GetComponent<WaterBallView>();
    return _view.Get();
}

const std::optional<Task>& WaterBallViewLink::task() const {
    WaterBallView* v = view();
    return v ? v->task() : kNoTask;
}

float WaterBallViewLink::Radius() const {
    WaterBallView* v = view();
    return v ? v->Radius() : 0.0f;
}

Rx::Observable<Rx::Unit> WaterBallViewLink::BallWillExplode() {
    WaterBallView* v = view();
    // Never, not Done(): a unit here would tell the slot that the ball is exploding and make it
    // let go. The destroy and disable signals follow the same rule.
    return v ? v->BallWillExplode().AsUnitObservable() : Rx::Never<Rx::Unit>();
}

Rx::Observable<Rx::Unit> WaterBallViewLink::BallWillDestroy() {
    WaterBallView* v = view();
    return v ? v->BallWillDestroy().AsUnitObservable() : Rx::Never<Rx::Unit>();
}

Rx::Observable<Rx::Unit> WaterBallViewLink::BallOnDisable() {
    WaterBallView* v = view();
    return v ? v->BallOnDisable() : Rx::Never<Rx::Unit>();
}

void WaterBallViewLink::SetTask(const Task& task) {
    if (WaterBallView* v = view()) v->SetTask(task);
}

void WaterBallViewLink::SetBasePosition(Engine::Vector3 position) {
    if (WaterBallView* v = view()) v->SetBasePosition(position);
}

Rx::Observable<Rx::Unit> WaterBallViewLink::Layout(Engine::Vector3 position, bool animated) {
    WaterBallView* v = view();
    return v ? v->Layout(position, animated) : Done();
}

Rx::Observable<Rx::Unit> WaterBallViewLink::Hide(bool animated) {
    WaterBallView* v = view();
    return v ? v->Hide(animated) : Done();
}

Rx::Observable<Rx::Unit> WaterBallViewLink::SwipeIn(float startX, Engine::Vector3 destination) {
    WaterBallView* v = view();
    return v ? v->SwipeIn(startX, destination) : Done();
}

Rx::Observable<Rx::Unit> WaterBallViewLink::SwipeOut(float endX) {
    WaterBallView* v = view();
    return v ? v->SwipeOut(endX) : Done();
}

void WaterBallViewLink::Explode(std::function<void()> onCompleted) {
    if (WaterBallView* v = view()) v->Explode(std::move(onCompleted));
}

WaterBallViewPool* WaterBallViewPoolLink::pool() const {
    if (!_pool.IsAlive()) _pool = GetComponent<WaterBallViewPool>();
    return _pool.Get();
}

void WaterBallViewPoolLink::Initialize(int capacity, const std::string& ballTemplate,
                                       std::shared_ptr<Gfx::CommandBuffer> buffer) {
    if (WaterBallViewPool* p = pool())
        p->Initialize(capacity, ballTemplate, std::move(buffer));
    else
        Engine::Log::Error("[WaterBallViewPoolLink :] no WaterBallViewPool beside it");
}

// Null when there is no pool or the pool gives no view; the slot then goes without a ball and asks
// again at its next layout.
IWaterBallView* WaterBallViewPoolLink::AcquireWaterBallView() {
    WaterBallViewPool* p = pool();
    WaterBallView* view = p ? p->AcquireWaterBallView() : nullptr;
    if (!view) return nullptr;
    auto* link = view->GetComponent<WaterBallViewLink>();
    // The link stays on the ball's object, so a ball taken again reuses it and does not gain a
    // second one.
    return link ? link : &view->gameObject().AddComponent<WaterBallViewLink>();
}

void WaterBallViewPoolLink::RecycleBallView(IWaterBallView* view) {
    // A null view, or one that is not a link, gives null here and is ignored, as is a link whose
    // view is gone.
    auto* link = dynamic_cast<WaterBallViewLink*>(view);
    WaterBallViewPool* p = pool();
    if (link && p && link->view()) p->RecycleBallView(link->view());
}

}  // namespace Mirelo::HomeScene
