// Gesture measures over a set of fingers: their centre, their mean movement,
// how far apart they are and how that changed since the last frame (pinch)
// and how they turned about their centre (twist). Pure functions of the
// fingers' current and last screen positions; an empty list gives a zero
// centre and zero movement, and fewer than two fingers a pinch of 1 and no
// twist. The mouse wheel's pinch is added by Touch::GetPinchScale/Ratio.
#pragma once

#include "platform/engine/math.h"
#include "platform/input/finger.h"

namespace Input::Gesture {

Engine::Vector2 GetScreenCenter(const FingerList& fingers);
Engine::Vector2 GetLastScreenCenter(const FingerList& fingers);
Engine::Vector2 GetStartScreenCenter(const FingerList& fingers);

// The mean of the fingers' movement since the last frame. A finger that joins
// or leaves does not make the centre jump into the result.
Engine::Vector2 GetScreenDelta(const FingerList& fingers);
Engine::Vector2 GetScaledDelta(const FingerList& fingers);
// The mean movement since each finger went down.
Engine::Vector2 GetSwipeScreenDelta(const FingerList& fingers);

// Mean distance of the fingers from their centre, now and at the last frame.
float GetScreenDistance(const FingerList& fingers);
float GetLastScreenDistance(const FingerList& fingers);

// Current spread / last spread: above 1 when the fingers move apart.
float GetPinchScale(const FingerList& fingers);
// Last spread / current spread: below 1 when the fingers move apart.
float GetPinchRatio(const FingerList& fingers);

// Mean signed turn of the fingers about their centre since the last frame,
// degrees, counter-clockwise positive (screen y up).
float GetTwistDegrees(const FingerList& fingers);

}  // namespace Input::Gesture
