/*
 * Runs one board page: it passes tasks to the slot controller, switches the page's object on and
 * off and sends the balls across the screen on a page change. Setup comes first, because
 * arranging, layout and swipes go through the controller it makes. SetTasks assigns tasks to
 * slots, and the layout started by Activate then gives them balls. The swipes act on slots that a
 * layout has made visible.
 */
#include "home/board/water_ball_page.h"

#include "foundation/rx/rx_observable.h"
#include "home/board/unit_on_end.h"
#include "platform/engine/game_object.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HomeScene {

namespace {

Rx::Observable<Rx::Unit> ZipAll(const std::vector<Rx::Observable<Rx::Unit>>& steps) {
    // A page without balls answers at once, so a caller waiting for the swipe is not held up.
    if (steps.empty()) return Rx::Return(Rx::unit);
    return Utility::Rx::RxObservable::ZipUnit(steps).Take(1);
}

}  // namespace

void WaterBallPage::Setup(int capacity, IWaterBallViewPool* pool, DIContainer& container) {
    _pool = pool;
    _lazyScreenAspectManager = std::make_unique<Lazy<ScreenAspectManager>>(container);
    _slotManager =
        std::make_unique<WaterBallSlotController>(capacity, pool, &transform(), container);
}

void WaterBallPage::SetTasks(const std::vector<Task>& tasks) {
    _slotManager->ArrangeTasks(tasks);
}

Rx::Observable<Rx::Unit> WaterBallPage::Activate(bool animated) {
    gameObject().SetActive(true);
    return _slotManager->Layout(animated);
}

void WaterBallPage::Deactivate() {
    _slotManager->Deactivate();
    gameObject().SetActive(false);
}

// Arranging an empty list marks the held slots obsolete, so the layout has just their hides to
// run. The object stays active until these end; the handle is asked again then, and a page
// destroyed meanwhile is left alone.
void WaterBallPage::TearDown() {
    _slotManager->ArrangeTasks({});
    Engine::Ref<WaterBallPage> self(this);
    _disposables.Add(_slotManager->Layout(true).Subscribe([self](const Rx::Unit&) {
        if (WaterBallPage* page = self.Get()) page->gameObject().SetActive(false);
    }));
}

// New tasks put their slots back to Occupied, so this turns false after SetTasks until the next
// layout.
bool WaterBallPage::Visible() const {
    return !_slotManager->GetVisibleSlots().empty();
}

std::vector<IWaterBallView*> WaterBallPage::WaterBallViews() const {
    std::vector<IWaterBallView*> views;
    for (const auto& slot : _slotManager->slots())
        if (IWaterBallView* view = slot->view()) views.push_back(view);
    return views;
}

float WaterBallPage::MultiplierOfSwipeDirection(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Left:
            return 1;
        case SwipeDirection::Right:
            return -1;
    }
    return 0;
}

float WaterBallPage::CameraWidth() {
    return (*_lazyScreenAspectManager)->CurrentCameraSize().x;
}

Rx::Observable<Rx::Unit> WaterBallPage::SwipeIn(SwipeDirection direction) {
    // With a camera 10 wide, Left gives 1 * -5, a start at x = -5, and Right a start at 5.
    // SwipeOut mirrors this: Left ends at 5, Right at -5.
    const float begin = MultiplierOfSwipeDirection(direction) * (-0.5f * CameraWidth());
    std::vector<Rx::Observable<Rx::Unit>> steps;
    for (WaterBallSlot* slot : _slotManager->GetVisibleSlots())
        if (IWaterBallView* view = slot->view())
            steps.push_back(
                UnitOnEnd(view->SwipeIn(begin, slot->position()), "[WaterBallPage :] SwipeIn"));
    return ZipAll(steps);
}

Rx::Observable<Rx::Unit> WaterBallPage::SwipeOut(SwipeDirection direction) {
    const float destination = MultiplierOfSwipeDirection(direction) * (0.5f * CameraWidth());
    std::vector<Rx::Observable<Rx::Unit>> steps;
    for (WaterBallSlot* slot : _slotManager->GetVisibleSlots())
        if (IWaterBallView* view = slot->view())
            steps.push_back(UnitOnEnd(view->SwipeOut(destination), "[WaterBallPage :] SwipeOut"));
    return ZipAll(steps);
}

void WaterBallPage::OnDestroy() {
    _disposables.Dispose();
}

}  // namespace Mirelo::HomeScene
