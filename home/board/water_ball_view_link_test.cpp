/*
 * Runs the board with its actual ball pool, graphics device and camera, so that a ball's way from
 * task to slot, tap and pool is checked through the link classes. The fixture builds the scene;
 * the tests send tasks, run frames until motion ends, then reach the view behind a ball by its
 * task title. The frame runs matter, because view states and positions are compared at rest.
 */
#include "home/board/water_ball_view_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "home/board/board_test_support.h"
#include "home/water_ball/water_ball_view.h"
#include "home/water_ball/water_ball_view_pool.h"
#include "platform/gfx/device.h"
#include "platform/gfx/scene/camera.h"

namespace Mirelo::HomeScene {
namespace {

using ::testing::ElementsAre;

// The board as built for the scene: the water-ball view's own pool and
// template, the tap ray through the ball camera's WaterBallRenderCamera.
struct RealBallBoardTest : Testing::BoardFixture {
    // One device serves the whole suite: it exists before the first fixture is built and goes
    // after the last one is gone.
    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = 180, .screenHeight = 320});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    RealBallBoardTest() : BoardFixture(0.5f, true) {
        // getText gives back its own first argument, so texts are predictable; for other methods
        // this handler supplies no value.
        bridge->Respond([](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText") return Java::Value(call.args.at(0).Get<std::string>());
            return std::nullopt;
        });
        Frames(20);
    }

    WaterBallViewPool* viewPool() { return dynamic_cast<WaterBallViewPoolLink*>(ballPool)->pool(); }
    // Null both when the board has no ball of that title and when the ball is not a link, since
    // dynamic_cast passes null through.
    WaterBallView* ViewOf(const std::string& title) {
        auto* link = dynamic_cast<WaterBallViewLink*>(board->GetBallViewByTitle(title));
        return link ? link->view() : nullptr;
    }

    static inline std::unique_ptr<Gfx::Device> s_device;
};

TEST_F(RealBallBoardTest, BallsComeFromTheViewPoolAndSettleAtTheirSlots) {
    EXPECT_EQ(viewPool()->capacity, 12);
    EXPECT_EQ(viewPool()->buffer(), board->commandBuffer());
    SendTasksAndSettle({Testing::MakeTask(1), Testing::MakeTask(2, true)});
    Frames(60);
    for (auto [title, slot] : {std::pair{"task 1", 0}, std::pair{"task 2", 1}}) {
        SCOPED_TRACE(title);
        WaterBallView* view = ViewOf(title);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->viewState(), WaterBallView::ViewState::Idle);
        EXPECT_EQ(view->BasePosition(),
                  board->pageHolder(0)->slotManager()->slots().at(slot)->position());
    }
    // A great ball is drawn larger.
    EXPECT_GT(ViewOf("task 2")->Radius(), ViewOf("task 1")->Radius());
}

TEST_F(RealBallBoardTest, ADoubleTapOnARealBallCompletesItsTaskAndTheBallGoesBackToThePool) {
    SendTasksAndSettle({Testing::MakeTask(1), Testing::MakeTask(2)});
    Frames(60);
    WaterBallView* view = ViewOf("task 2");
    ASSERT_TRUE(view);
    std::vector<Engine::Vector3> published;
    auto sub = board->BallViewWillExplode().Subscribe(
        [&](const Engine::Vector3& p) { published.push_back(p); });

    // The aim point is the ball's world position projected by the camera, so the tap ray has to
    // find the same ball again from screen space.
    IWaterBallView* hit = tap->DetectWaterBallView([&] {
        Engine::Vector3 p = camera->WorldToScreenPoint(view->transform().position());
        return Engine::Vector2{p.x, p.y};
    }());
    ASSERT_EQ(hit, board->GetBallViewByTitle("task 2"));
    tap->HandleTap(hit);
    Frames(2);
    tap->HandleTap(hit);
    EXPECT_EQ(published.size(), 1u);
    EXPECT_NEAR(published[0].x, view->transform().position().x, 1e-4f);
    ASSERT_EQ(bridge->CallsTo("onTaskCompleted").size(), 1u);
    EXPECT_EQ(bridge->CallsTo("onTaskCompleted")[0].args.at(0).Get<int32_t>(), 2);
    // The title is gone from the board while the view is still animating, so the checks below rely
    // on the pointer taken earlier; ViewOf would now give null.
    EXPECT_EQ(board->GetBallViewByTitle("task 2"), nullptr);

    Frames(60);  // the shrink and the explosion end
    EXPECT_EQ(view->viewState(), WaterBallView::ViewState::Hide);
    EXPECT_EQ(viewPool()->queuedCount(), 1);
    EXPECT_FALSE(view->gameObject().activeSelf());
    sub.Dispose();
}

}  // namespace
}  // namespace Mirelo::HomeScene
