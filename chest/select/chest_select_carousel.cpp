/*
 * Moves the strip from three sources: the held finger, the throw after a release and the snap to a
 * picture. Finger down stops the running routines, finger up starts either a paging snap or
 * Inertia, and Inertia ends by starting a snap itself. The two running flags tell StopAll which
 * routines to stop and IsMoving what to report, so they must match the routines at each step.
 */
#include "chest/select/chest_select_carousel.h"

#include <cmath>
#include <exception>

#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/runtime.h"
#include "platform/input/touch.h"

namespace Mirelo::ChestScene {

// The flags are cleared here because a stopped routine no longer reaches the code that would clear
// its own.
void ChestSelectCarousel::StopAll() {
    if (_inertiaRunning) StopRoutine(_inertiaRoutine);
    if (_snappingRunning) StopRoutine(_snappingRoutine);
    _inertiaRunning = false;
    _snappingRunning = false;
}

void ChestSelectCarousel::StartSnapping(float duration, const Engine::AnimationCurve& curve) {
    if (_snappingRunning) StopRoutine(_snappingRoutine);
    Engine::Ref<ChestSelectCarousel> self(this);
    // Raised before the start, so that a snap finishing inside StartRoutine would still leave the
    // flag cleared.
    _snappingRunning = true;
    _snappingRoutine = StartRoutine(Snapping(duration, curve, {}, [self] {
        if (self) self->_snappingRunning = false;
    }));
}

void ChestSelectCarousel::OnFingerDown() {
    StopAll();
    lastFingerDeltaX = 0;
}

void ChestSelectCarousel::OnFingerHeld(float swipeDeltaX) {
    // The swipe is measured from where the finger went down, so the strip moves by the difference:
    // readings of 10, 25 and 30 give steps of 10, 15 and 5. The raw reading is remembered, not the
    // damped step, or the damping would distort the next difference.
    float step = swipeDeltaX - lastFingerDeltaX;
    lastFingerDeltaX = swipeDeltaX;
    if (hasOverLeftEdge || hasOverRightEdge) step = Bouncing(step);
    UpdateItems(step, true);
}

bool ChestSelectCarousel::TryPagingTap(float screenX) {
    if (scaleFactor <= 0) return false;
    // Brings pixels to the unit of screenWidth. With a scale of 2 and a width of 400, a tap at
    // pixel 150 becomes 75, left of 100, and pages back; one at 700 becomes 350, right of 300, and
    // pages on.
    const float x = screenX / scaleFactor;
    const int selected = selectedItemIndex->Value();
    const int last = static_cast<int>(itemPosXs.size()) - 1;
    int target = -1;
    if (x > 0 && x < 0.25f * screenWidth && selected > 0) target = selected - 1;
    if (x > 0.75f * screenWidth && x < screenWidth && selected < last) target = selected + 1;
    // A tap in the middle, or on the side where no neighbour is left, is not taken, and the caller
    // treats it as a release.
    if (target < 0) return false;
    // StartSnapping takes no target, so the index has to change first.
    selectedItemIndex->SetValue(target);
    StartSnapping(tapSnappingDuration, tapSnappingAnimCurve);
    return true;
}

void ChestSelectCarousel::OnFingerUp(bool isTap, float swipeDeltaX, float screenX,
                                     float recentDeltaX) {
    // A tap may slide by less than 2 * scaleFactor pixels, under 6 at a scale of 3. The return
    // comes before StopAll, which would otherwise cancel the paging snap just started.
    if (isTap && std::fabs(swipeDeltaX) < 2 * scaleFactor && TryPagingTap(screenX)) return;
    StopAll();
    _inertiaRunning = true;
    // A movement of 60 pixels in the last 0.1 s gives a throw of 600 pixels per second.
    _inertiaRoutine = StartRoutine(Inertia(recentDeltaX / TERMINAL_DURATION));
}

Async::Routine ChestSelectCarousel::Inertia(float speed) {
    while (true) {
        const float dt = static_cast<float>(Engine::Time::deltaTime());
        // Friction applies per frame: at 60 frames per second a throw of 600 moves about 9.8
        // pixels in the first frame and, if no end is passed, falls below the limit of 5 in the
        // 29th.
        speed = hasOverLeftEdge || hasOverRightEdge ? Bouncing(speed) : speed / inertiaFriction;
        UpdateItems(speed * dt, true);
        if (std::fabs(speed * dt) < minInertiaDeltaX) break;
        co_yield Async::NextFrame{};
    }
    // Cleared before the early return below, so an empty strip does not keep reporting movement.
    _inertiaRunning = false;
    // Positions count from the centre, so the smallest absolute value wins: {-120, 30, 180}
    // selects index 1. On a tie the lower index stays.
    int nearest = -1;
    for (size_t i = 0; i < itemPosXs.size(); ++i)
        if (nearest < 0 || std::fabs(itemPosXs[i]) < std::fabs(itemPosXs[size_t(nearest)]))
            nearest = static_cast<int>(i);
    if (nearest < 0) co_return;
    selectedItemIndex->SetValue(nearest);
    StartSnapping(snappingDuration, snappingAnimCurve);
}

void ChestSelectCarousel::OnEnable() {
    // A failure to get or subscribe to the touch input is logged and goes no further; the carousel
    // stays enabled.
    try {
        Input::Touch& touch = Input::Touch::Current();
        Engine::Ref<ChestSelectCarousel> self(this);
        _down = touch.OnFingerDown.Subscribe([self](const Input::Finger&) {
            if (self) self->OnFingerDown();
        });
        _update = touch.OnFingerUpdate.Subscribe([self](const Input::Finger& finger) {
            if (self) self->OnFingerHeld(finger.SwipeScreenDelta().x);
        });
        _up = touch.OnFingerUp.Subscribe([self](const Input::Finger& finger) {
            if (!self) return;
            self->OnFingerUp(finger.tap(), finger.SwipeScreenDelta().x, finger.screenPosition().x,
                             finger.GetSnapshotScreenDelta(TERMINAL_DURATION).x);
        });
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[ChestSelectCarousel] no touches");
    }
}

// Touches are cut off before the routines stop. A throw interrupted here leaves the selected index
// as it was, since Inertia sets it only at its end.
void ChestSelectCarousel::OnDisable() {
    _down.Reset();
    _update.Reset();
    _up.Reset();
    StopAll();
}

}  // namespace Mirelo::ChestScene
