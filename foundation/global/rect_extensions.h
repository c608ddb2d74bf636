// Two operations on the engine's 2D rectangle, used by slot layouts.
#pragma once

#include "platform/engine/math.h"

class RectExtensions {
  public:
    RectExtensions() = delete;

    // Moved in by `padding` on every side (a negative padding grows it):
    // (xMin + p, yMin + p, width - 2p, height - 2p).
    static Engine::Rect Inset(const Engine::Rect& rect, float padding);

    // x in [xMin, xMax], then y in [yMin, yMax], both ends included, from the
    // current runtime's random numbers (Engine::NoRuntimeError without one).
    static Engine::Vector2 RandomPointInside(const Engine::Rect& rect);
};
