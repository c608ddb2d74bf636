/*
 * Moves the picture strip with the finger and settles it with timed snaps. Touch events feed
 * OnFingerDown, OnFingerHeld and OnFingerUp, in that order: the first decides whether the touch
 * counts, the second shifts the items, the third picks a target and calls Snap. While isSnapping
 * is set, held and up events move nothing, so a snap and a finger never pull on the strip
 * together.
 */
#include "island/screens/island_select_carousel.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/input/touch.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/image.h"

namespace Mirelo::IslandScene {

void IslandSelectCarousel::SetIndex(int index) {
    if (index == selectedItemIndex->Value()) return;
    StopSnapping();
    selectedItemIndex->SetValue(index);
    Snap(fingerUpSnappingDuration, fingerUpSnappingAnimCurve);
}

void IslandSelectCarousel::OnFingerDown(bool overIgnored) {
    if (!functionOn) return;
    isTouchLegal = !overIgnored;
    if (!isTouchLegal) return;
    // With a width of 360 the touch takes over once the selected picture is less than 36 from the
    // centre.
    const int selected = selectedItemIndex->Value();
    // Near the end of a snap a new touch takes over; earlier it is ignored.
    if (isSnapping && selected >= 0 && size_t(selected) < itemPosXs.size() &&
        std::fabs(itemPosXs[size_t(selected)]) < screenWidth / 10)
        StopSnapping();
    lastFingerDeltaX = 0;
}

void IslandSelectCarousel::OnFingerHeld(float deltaX) {
    if (!functionOn || !isTouchLegal) return;
    // The delta is still recorded, so when the snap ends under a resting finger the strip goes on
    // from there and does not jump by the whole distance.
    if (isSnapping) {
        lastFingerDeltaX = deltaX;
        return;
    }
    // deltaX counts from the touch's start, so the step is the difference to the last call: 30 and
    // then 90 move by 60.
    float d = deltaX - lastFingerDeltaX;
    lastFingerDeltaX = deltaX;
    if ((d > 0 && hasOverLeftEdge) || (d < 0 && hasOverRightEdge)) d = Bouncing(d);
    UpdateItems(d, true);
}

void IslandSelectCarousel::OnFingerUp(bool isSwipe, float deltaX) {
    if (!functionOn || !isTouchLegal || isSnapping) return;
    if (isSwipe) {
        Swipe(deltaX > 0 ? 1 : deltaX < 0 ? -1 : 0);
        return;
    }
    // Finds the picture nearest the centre; on a tie the lower index stays, and an empty strip
    // leaves -1.
    int target = -1;
    for (size_t i = 0; i < itemPosXs.size(); ++i)
        if (target < 0 || std::fabs(itemPosXs[i]) < std::fabs(itemPosXs[size_t(target)]))
            target = int(i);
    if (target < 0) return;
    // SetIndex returns at once for the selected index, so settling back on the same picture has to
    // call Snap directly.
    if (target != selectedItemIndex->Value())
        SetIndex(target);
    else
        Snap(fingerUpSnappingDuration, fingerUpSnappingAnimCurve);
}

bool IslandSelectCarousel::IsOverIgnored(Engine::Vector2 screenPosition) const {
    if (ignoreList.empty()) return false;
    // Looks at every hit under the point, not just the front one, so an ignored object counts even
    // when something else covers it.
    for (const UiKit::RaycastResult& hit :
         UiKit::EventSystem::Current().RaycastAll(screenPosition)) {
        const Engine::GameObject* object = hit.gameObject.Get();
        if (!object) continue;
        for (const auto& ignored : ignoreList)
            if (ignored && object->transform().IsChildOf(ignored->transform())) return true;
    }
    return false;
}

void IslandSelectCarousel::OnEnable() {
    try {
        Input::Touch& touch = Input::Touch::Current();
        Engine::Ref<IslandSelectCarousel> self(this);
        _down = touch.OnFingerDown.Subscribe([self](const Input::Finger& finger) {
            // The area test only matters while touches are handled.
            if (self && self->functionOn)
                self->OnFingerDown(self->IsOverIgnored(finger.screenPosition()));
        });
        _held = touch.OnFingerUpdate.Subscribe([self](const Input::Finger& finger) {
            if (self) self->OnFingerHeld(finger.SwipeScreenDelta().x);
        });
        _up = touch.OnFingerUp.Subscribe([self](const Input::Finger& finger) {
            if (self) self->OnFingerUp(finger.swipe(), finger.SwipeScreenDelta().x);
        });
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandSelectCarousel] no touch service");
    }
}

void IslandSelectCarousel::OnDisable() {
    _down.Reset();
    _held.Reset();
    _up.Reset();
}

void IslandSelectCarousel::Swipe(int dir) {
    const int selected = selectedItemIndex->Value();
    const int last = int(itemPosXs.size()) - 1;
    // A swipe to the right (dir 1) goes to the lower index, 5 to 4, and to the left 5 to 6. At
    // either end, or with dir 0, the strip snaps back.
    if ((selected > 0 && dir > 0) || (selected < last && dir < 0)) {
        selectedItemIndex->SetValue(selected - dir);
        Snap(swipeSnappingDuration, swipeSnappingAnimCurve);
    } else {
        Snap(fingerUpSnappingDuration, fingerUpSnappingAnimCurve);
    }
}

void IslandSelectCarousel::Snap(float duration, const Engine::AnimationCurve& curve) {
    auto self = Engine::Ref<IslandSelectCarousel>(this);
    // Set before the routine starts, so a caller sees the snap as running as soon as Snap returns.
    isSnapping = true;
    snappingCorotine = StartRoutine(Snapping(
        duration, curve, [self] {
            if (auto* c = self.Get()) c->isSnapping = true;
        },
        [self] {
            if (auto* c = self.Get()) c->isSnapping = false;
        }));
}

void IslandSelectCarousel::StopSnapping() {
    if (isSnapping) StopRoutine(snappingCorotine);
    isSnapping = false;
}

// The placeholder shows exactly while there is no sprite; either object may be missing from the
// template.
void IslandSelectCarouselItem::SetImage(const std::shared_ptr<Gfx::Sprite>& sprite) {
    if (UiKit::Image* holder = placeHolder.Get()) holder->gameObject().SetActive(!sprite);
    UiKit::Image* picture = image.Get();
    if (!picture) return;
    picture->gameObject().SetActive(sprite != nullptr);
    if (sprite) picture->SetSprite(sprite);
}

}  // namespace Mirelo::IslandScene
