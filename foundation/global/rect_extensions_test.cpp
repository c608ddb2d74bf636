/*
 * Checks Inset against worked rectangles and RandomPointInside against the bounds of its
 * rectangle. The random test draws many points because one draw could land inside by chance.
 */
#include "foundation/global/rect_extensions.h"

#include <gtest/gtest.h>

#include "platform/engine/runtime.h"

namespace {

TEST(RectExtensions, InsetMovesEverySideByThePadding) {
    struct Case {
        Engine::Rect rect;
        float padding;
        Engine::Rect inset;
    };
    // Fields are x, y, width, height: a padding of 2 moves the corner from 0 to 2 and shrinks 10
    // to 10 - 2 * 2 = 6.
    const Case cases[] = {
        {{0, 0, 10, 10}, 2, {2, 2, 6, 6}},
        {{0, 0, 10, 10}, -1, {-1, -1, 12, 12}},  // a negative padding grows it
        {{5, -3, 4, 8}, 0, {5, -3, 4, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectExtensions::Inset(c.rect, c.padding), c.inset) << c.padding;
}

TEST(RectExtensions, RandomPointInsideStaysInsideAndAZeroWidthGivesXMin) {
    Engine::Runtime rt;
    // Spans x from -2 to 2 and y from 3 to 4.
    const Engine::Rect rect{-2, 3, 4, 1};
    for (int i = 0; i < 200; ++i) {
        Engine::Vector2 p = RectExtensions::RandomPointInside(rect);
        ASSERT_GE(p.x, rect.xMin());
        ASSERT_LE(p.x, rect.xMax());
        ASSERT_GE(p.y, rect.yMin());
        ASSERT_LE(p.y, rect.yMax());
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(RectExtensions::RandomPointInside({7, 0, 0, 5}).x, 7);
}

}  // namespace
