// Which fingers drive a control: a reusable choice over the touch service's
// fingers (ignore those that went down on the UI, those over it now, those
// released this frame, or all unless exactly N are down). The default takes
// every finger except those that started over the UI.
#pragma once

#include "platform/input/finger.h"

namespace Input {

class Touch;

struct FingerFilter {
    bool ignoreStartedOverGui = true;
    bool ignoreIsOverGui = false;
    bool ignoreUpFingers = false;
    bool ignoreMouse = false;
    // When above 0, any other count of accepted fingers gives an empty list.
    int requiredFingerCount = 0;

    // Whether one finger passes the per-finger tests (not the count).
    bool Accepts(const Finger& finger) const;
    FingerList Filter(const FingerList& fingers) const;
    // The accepted fingers of this frame.
    FingerList GetFingers(const Touch& touch) const;
};

}  // namespace Input
