/*
 * Shrinks rectangles and picks random points in them using the engine's current random source.
 */
#include "foundation/global/rect_extensions.h"

#include "platform/engine/runtime.h"

// Both sides lose the padding: width 10 with padding 2 gives 6, and with padding 6 gives -2, as
// nothing clamps it.
Engine::Rect RectExtensions::Inset(const Engine::Rect& rect, float padding) {
    return {rect.xMin() + padding, rect.yMin() + padding, rect.width - 2 * padding,
            rect.height - 2 * padding};
}

Engine::Vector2 RectExtensions::RandomPointInside(const Engine::Rect& rect) {
    Engine::Random& random = Engine::Runtime::Current().random();
    float x = random.Range(rect.xMin(), rect.xMax());
    float y = random.Range(rect.yMin(), rect.yMax());
    return {x, y};
}
