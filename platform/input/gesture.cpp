/*
 * Reduces a list of fingers to single gesture values by averaging over them. Centres and movements
 * go through Mean, spreads through MeanDistance around the matching centre, and pinch compares the
 * current spread with the last. Null entries are skipped throughout and do not count towards an
 * average.
 */
#include "platform/input/gesture.h"

#include <cmath>

namespace Input::Gesture {

using Engine::Vector2;

namespace {

template <class F>
Vector2 Mean(const FingerList& fingers, F value) {
    Vector2 sum;
    int count = 0;
    for (const Finger* f : fingers) {
        if (!f) continue;
        sum += value(*f);
        ++count;
    }
    return count > 0 ? sum / float(count) : Vector2{};
}

template <class F>
float MeanDistance(const FingerList& fingers, Vector2 center, F position) {
    float sum = 0;
    int count = 0;
    for (const Finger* f : fingers) {
        if (!f) continue;
        sum += Vector2::Distance(position(*f), center);
        ++count;
    }
    return count > 0 ? sum / float(count) : 0.0f;
}

// Counts real fingers, so a list of one finger and one null is too short for a pinch or twist.
int Count(const FingerList& fingers) {
    int count = 0;
    for (const Finger* f : fingers)
        if (f) ++count;
    return count;
}

}  // namespace

Vector2 GetScreenCenter(const FingerList& fingers) {
    return Mean(fingers, [](const Finger& f) { return f.screenPosition(); });
}

Vector2 GetLastScreenCenter(const FingerList& fingers) {
    return Mean(fingers, [](const Finger& f) { return f.lastScreenPosition(); });
}

Vector2 GetStartScreenCenter(const FingerList& fingers) {
    return Mean(fingers, [](const Finger& f) { return f.startScreenPosition(); });
}

Vector2 GetScreenDelta(const FingerList& fingers) {
    return Mean(fingers, [](const Finger& f) { return f.ScreenDelta(); });
}

Vector2 GetScaledDelta(const FingerList& fingers) {
    return Mean(fingers, [](const Finger& f) { return f.ScaledDelta(); });
}

Vector2 GetSwipeScreenDelta(const FingerList& fingers) {
    return Mean(fingers, [](const Finger& f) { return f.SwipeScreenDelta(); });
}

float GetScreenDistance(const FingerList& fingers) {
    return MeanDistance(fingers, GetScreenCenter(fingers),
                        [](const Finger& f) { return f.screenPosition(); });
}

float GetLastScreenDistance(const FingerList& fingers) {
    return MeanDistance(fingers, GetLastScreenCenter(fingers),
                        [](const Finger& f) { return f.lastScreenPosition(); });
}

float GetPinchScale(const FingerList& fingers) {
    if (Count(fingers) < 2) return 1.0f;
    float now = GetScreenDistance(fingers), last = GetLastScreenDistance(fingers);
    // Two fingers going from 100 to 150 pixels apart have spreads of 50 and 75, a scale of 1.5. A
    // zero spread, with all fingers on one point, gives the neutral 1.
    return now > 0 && last > 0 ? now / last : 1.0f;
}

float GetPinchRatio(const FingerList& fingers) {
    if (Count(fingers) < 2) return 1.0f;
    float now = GetScreenDistance(fingers), last = GetLastScreenDistance(fingers);
    return now > 0 && last > 0 ? last / now : 1.0f;
}

float GetTwistDegrees(const FingerList& fingers) {
    if (Count(fingers) < 2) return 0.0f;
    Vector2 center = GetScreenCenter(fingers), lastCenter = GetLastScreenCenter(fingers);
    float sum = 0;
    int count = 0;
    for (const Finger* f : fingers) {
        if (!f) continue;
        // Each position is taken relative to its own frame's centre, so moving all fingers
        // together adds no turn.
        Vector2 a = f->lastScreenPosition() - lastCenter, b = f->screenPosition() - center;
        // A finger on the centre has no direction to turn.
        if (a.sqrMagnitude() < 1e-6f || b.sqrMagnitude() < 1e-6f) continue;
        // The cross product gives the sign and the dot product the quadrant: from (1, 0) to (0, 1)
        // they are 1 and 0, a turn of +90 degrees. Results stay within half a turn either way.
        float turn = std::atan2(a.x * b.y - a.y * b.x, Vector2::Dot(a, b));
        sum += turn * Engine::Mathf::Rad2Deg;
        ++count;
    }
    // Divides by the fingers that had a direction, so one resting on the centre does not dilute
    // the others' turn.
    return count > 0 ? sum / float(count) : 0.0f;
}

}  // namespace Input::Gesture
