/*
 * Narrows a finger list by per-finger tests and then by count, keeping the incoming order.
 */
#include "platform/input/finger_filter.h"

#include "platform/input/touch.h"

namespace Input {

bool FingerFilter::Accepts(const Finger& finger) const {
    if (ignoreStartedOverGui && finger.StartedOverGui()) return false;
    if (ignoreIsOverGui && finger.IsOverGui()) return false;
    if (ignoreUpFingers && finger.up()) return false;
    if (ignoreMouse && finger.isMouse()) return false;
    return true;
}

FingerList FingerFilter::Filter(const FingerList& fingers) const {
    FingerList out;
    for (const Finger* f : fingers)
        if (f && Accepts(*f)) out.push_back(f);
    // Counted after rejected and null fingers are dropped: with 2 required, three accepted fingers
    // give an empty list, not the first two.
    if (requiredFingerCount > 0 && int(out.size()) != requiredFingerCount) out.clear();
    return out;
}

FingerList FingerFilter::GetFingers(const Touch& touch) const {
    return Filter(touch.GetFingers());
}

}  // namespace Input
