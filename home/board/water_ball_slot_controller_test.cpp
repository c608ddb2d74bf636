/*
 * Drives a six-slot controller with a fake pool and fake balls, and checks how tasks keep their
 * slots, where the balls go and when they return to the pool. Arrange does an arrangement and a
 * layout in one go; tests that look at the state in between make the two calls themselves. Task
 * ids decide which slots survive the next arrangement. The fakes record placements, hides and pool
 * traffic, so a test can check the way a ball took as well as where it ended.
 */
#include "home/board/water_ball_slot_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "home/board/board_test_support.h"
#include "home/board/slot_templates.h"

namespace Mirelo::HomeScene {
namespace {

using State = WaterBallSlot::State;
using Testing::FakeWaterBallView;
using Testing::MakeTask;
using Testing::MakeTasks;

struct SlotControllerTest : Testing::BoardServicesFixture {
    Testing::FakeWaterBallViewPool* pool =
        &Engine::GameObject::Create("Pool").AddComponent<Testing::FakeWaterBallViewPool>();
    Engine::Transform* page = &Engine::GameObject::Create("Page").transform();
    // Members are initialised in the order they are declared, so this has to stay below pool and
    // page, which it takes as arguments.
    WaterBallSlotController controller{6, pool, page, container};

    void Arrange(const std::vector<Task>& tasks) {
        controller.ArrangeTasks(tasks);
        controller.Layout(true).Subscribe();
    }
    FakeWaterBallView* ViewOf(int slot) {
        // The cast holds because the fake pool supplies the balls; an empty slot gives null, which
        // the tests check for.
        return static_cast<FakeWaterBallView*>(controller.slots().at(slot)->view());
    }
    Engine::Vector3 PositionOf(int slot) { return controller.slots().at(slot)->position(); }
};

TEST_F(SlotControllerTest, ATaskKeepsItsBallAndPlaceWhenOnlyItsTitleChanges) {
    Arrange({MakeTask(1, false, "drink")});
    FakeWaterBallView* ball = ViewOf(0);
    ASSERT_TRUE(ball);
    const Engine::Vector3 where = PositionOf(0);
    EXPECT_EQ(ball->basePosition, where);
    EXPECT_EQ(ball->transform().parent(), page);

    Arrange({MakeTask(1, false, "drink water")});
    EXPECT_EQ(ViewOf(0), ball);
    EXPECT_EQ(PositionOf(0), where);
    EXPECT_EQ(ball->task()->title, "drink water");
    // One ball taken over two layouts shows that the slot kept its ball instead of fetching
    // another for the changed title.
    EXPECT_EQ(pool->acquired, 1);
}

TEST_F(SlotControllerTest, AGreatBallTakesTheGreatPlaceAndTheLeftmostPlaceGoesToTheFirstSlot) {
    Arrange({MakeTask(1), MakeTask(2, true), MakeTask(3)});
    auto* triple = dynamic_cast<TripleSlotTemplate*>(controller.currentTemplate());
    ASSERT_TRUE(triple);
    // The variant is fixed so that the coordinates below are known. It takes effect when positions
    // are applied again, hence the second Arrange, whose equal score keeps this template.
    triple->SetVariant(StaticSlotTemplate::Variant::NORMAL);
    Arrange({MakeTask(1), MakeTask(2, true), MakeTask(3)});  // same score, same template

    EXPECT_NEAR(PositionOf(1).x, -0.875f, 1e-4f);  // bottom left
    EXPECT_NEAR(PositionOf(1).y, -0.2f, 1e-4f);
    // The great ball in slot 1 has its own place, so the normal slots 0 and 2 share the other two
    // by x: -0.44375 first, then 1.1.
    EXPECT_NEAR(PositionOf(0).x, -0.44375f, 1e-4f);
    EXPECT_NEAR(PositionOf(0).y, 2.225f, 1e-4f);
    EXPECT_NEAR(PositionOf(2).x, 1.1f, 1e-4f);
    EXPECT_NEAR(PositionOf(2).y, 0.205f, 1e-4f);
    // The balls follow their slots.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ViewOf(i)->basePosition, PositionOf(i));
}

TEST_F(SlotControllerTest, ANewTaskInAKeptPlaceSlidesInWhileTheRemovedBallHides) {
    Arrange({MakeTask(1), MakeTask(3), MakeTask(4)});
    FakeWaterBallView* old = ViewOf(0);
    const Engine::Vector3 where = PositionOf(0);
    ISlotTemplate* before = controller.currentTemplate();

    // Arranged without a layout, to see slot 0 holding task 2 as Occupied before any ball is taken
    // for it.
    controller.ArrangeTasks({MakeTask(2), MakeTask(3), MakeTask(4)});
    EXPECT_EQ(controller.currentTemplate(), before);  // same score
    EXPECT_EQ(controller.slots()[0]->task()->id, 2);
    EXPECT_EQ(controller.slots()[0]->state(), State::Occupied);
    bool laidOut = false;
    controller.Layout(true).Subscribe([&](const Rx::Unit&) { laidOut = true; });
    // The fakes finish within the Subscribe call here, so no frames need to run.
    EXPECT_TRUE(laidOut);

    EXPECT_EQ(old->hides, 1);
    EXPECT_FALSE(old->gameObject().activeSelf());  // back in the pool
    FakeWaterBallView* fresh = ViewOf(0);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(PositionOf(0), where);
    // It started three radii to the right, within a radius up or down.
    ASSERT_GE(fresh->placements.size(), 2u);
    // The first placement is the start set before the layout moves the ball, which is why at least
    // two are required.
    Engine::Vector3 start = fresh->placements.front();
    EXPECT_FLOAT_EQ(start.x, where.x + 3 * fresh->radius);
    EXPECT_LE(std::abs(start.y - where.y), fresh->radius);
    EXPECT_EQ(fresh->basePosition, where);
}

TEST_F(SlotControllerTest, AFourthTaskBringsANewTemplateAndTheNewBallShowsInPlace) {
    Arrange(MakeTasks(1, 3));
    std::vector<FakeWaterBallView*> kept{ViewOf(0), ViewOf(1), ViewOf(2)};
    Arrange(MakeTasks(1, 4));
    EXPECT_TRUE(dynamic_cast<QuadSlotTemplate*>(controller.currentTemplate()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ViewOf(i), kept[i]);
        EXPECT_EQ(kept[i]->basePosition, PositionOf(i));
    }
    FakeWaterBallView* fresh = ViewOf(3);
    ASSERT_TRUE(fresh);
    // Going from three tasks to four changes the score, and slot 3 gets its position while it has
    // no ball. Its ball is therefore put straight there; a slide would have left a first placement
    // three radii to the right.
    EXPECT_THAT(fresh->placements, ::testing::Each(PositionOf(3)));
}

TEST_F(SlotControllerTest, TutorialModeCentresOneBallAndDropsTheRestWithAWarning) {
    // Set before the first Arrange, because the flag is read while the tasks are scored.
    gameManager->tutorial = true;
    Arrange({MakeTask(1), MakeTask(2)});
    EXPECT_TRUE(dynamic_cast<MonoCenteredSlotTemplate*>(controller.currentTemplate()));
    EXPECT_EQ(PositionOf(0), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(controller.slots()[0]->state(), State::Visible);
    // Slot 1 lost its task during the arrangement, so the layout took no ball for it.
    EXPECT_NE(controller.slots()[1]->state(), State::Visible);
    EXPECT_EQ(controller.GetVisibleSlots().size(), 1u);
    EXPECT_TRUE(log.Contains(
        "MonoCenteredSlotTemplate provides only 1 slot(s), but currently acquired for 2 slot(s)"));
}

TEST_F(SlotControllerTest, AnExplodedBallLeavesItsSlotAndGoesBackToThePoolOnce) {
    Arrange(MakeTasks(1, 2));
    FakeWaterBallView* ball = ViewOf(0);
    Arrange(MakeTasks(1, 2));  // a second layout subscribes again
    // Both layouts have subscribed to this ball. The first callback detaches it and the second
    // finds the slot without it, so the count below stays at one.
    ball->Explode(nullptr);
    Frames(2);
    EXPECT_EQ(controller.slots()[0]->view(), nullptr);
    // The task outlives its ball, leaving the slot ready for a new ball at the next layout.
    EXPECT_EQ(controller.slots()[0]->state(), State::Occupied);
    EXPECT_EQ(pool->recycled, 1);
}

TEST_F(SlotControllerTest, ABallStillHidingGoesBackToThePoolWhenThePageIsDeactivated) {
    // Nothing fires the gate in this test, so the hide of the removed ball stays pending until
    // Deactivate cuts it short.
    pool->gate = std::make_shared<Rx::Subject<Rx::Unit>>();
    controller.ArrangeTasks(MakeTasks(1, 2));
    // No subscriber is needed here: the balls are taken during the call itself.
    controller.Layout(false);
    FakeWaterBallView* leaving = ViewOf(0);
    bool laidOut = false;
    controller.ArrangeTasks({MakeTask(2)});
    controller.Layout(true).Subscribe([&](const Rx::Unit&) { laidOut = true; });
    EXPECT_FALSE(laidOut);  // the removed ball is still hiding
    EXPECT_TRUE(leaving->gameObject().activeSelf());

    controller.Deactivate();
    EXPECT_FALSE(leaving->gameObject().activeSelf());
    // Both balls are back, the one of task 1 that was hiding and the one of task 2 still attached
    // to its slot.
    EXPECT_EQ(pool->idle.size(), 2u);
    EXPECT_EQ(controller.slots()[1]->view(), nullptr);
    EXPECT_EQ(controller.slots()[1]->state(), State::Occupied);  // its task stays
}

TEST_F(SlotControllerTest, MoreThanSixTasksHaveNoTemplate) {
    EXPECT_THROW(controller.TryCreateTemplate({7, false, false}), std::out_of_range);
    // No tasks is a normal case that gives no template, unlike a count above six.
    EXPECT_EQ(controller.TryCreateTemplate({0, false, false}), nullptr);
    EXPECT_EQ(WaterBallSlotController::Score({3, false, true}).ToString(),
              "Task count: 3. Is tutorial mode: False. Has great task: True");
}

}  // namespace
}  // namespace Mirelo::HomeScene
