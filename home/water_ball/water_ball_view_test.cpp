// The water-ball view: taking a task (radius, colours, caption), its states
// and animations, the explosion's order of events, and the pool.
#include "home/water_ball/water_ball_view.h"

#include <gtest/gtest.h>

#include "home/water_ball/water_ball_renderer.h"
#include "home/water_ball/water_ball_test_fixture.h"

namespace Mirelo::HomeScene {
namespace {

using State = WaterBallView::ViewState;

struct WaterBallViewTest : Testing::WaterBallFixture {
    WaterBallView& Acquire() {
        WaterBallView* view = pool->AcquireWaterBallView();
        EXPECT_NE(view, nullptr);
        return *view;
    }
};

TEST_F(WaterBallViewTest, ATemplateViewStartsHiddenWithThePoolsBuffer) {
    WaterBallView& view = Acquire();
    Frame();
    EXPECT_EQ(view.viewState(), State::Hide);
    EXPECT_EQ(view.commandBuffer, buffer);
    EXPECT_FLOAT_EQ(view.Radius(), 0.5f);
}

}  // namespace
}  // namespace Mirelo::HomeScene
