/*
 * Checks that the runner's delay counts game time: with the time scale at 0 a whole second passes
 * and the carousel stays empty.
 */
#include "ui/widgets/carousel_demo_runner.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

using CarouselDemoRunnerTest = Testing::WidgetsFixture;

TEST_F(CarouselDemoRunnerTest, SetsTheCarouselUpOneSecondOfGameTimeAfterStart) {
    auto& carousel =
        MakeRect("Carousel", nullptr, {360, 780}).gameObject().AddComponent<Carousel>(container);
    auto& runner = MakeRect("Runner").gameObject().AddComponent<CarouselDemoRunner>();
    runner.carousel = carousel;
    auto texture = std::make_shared<Gfx::Texture2D>(4, 4);
    for (int i = 0; i < 3; ++i)
        runner.sprites.push_back(std::make_shared<Gfx::Sprite>(
            texture, Engine::Rect(0, 0, 4, 4), Engine::Vector2{0.5f, 0.5f}, 100.0f));

    Advance(0.5);
    Engine::Time::SetTimeScale(0);  // game time stands still
    Advance(1);
    EXPECT_TRUE(carousel.itemPositions().empty());
    Engine::Time::SetTimeScale(1);
    // Game time is now 0.5 + 0.45 = 0.95 seconds, just short of the delay; the 0.1 that follows
    // takes it to 1.05 and the three cards appear.
    Advance(0.45);
    EXPECT_TRUE(carousel.itemPositions().empty());
    Advance(0.1);
    EXPECT_EQ(carousel.itemPositions().size(), 3u);
}

}  // namespace
}  // namespace Mirelo
