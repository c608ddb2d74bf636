/*
 * Drives a whole board with a fake pool, a recorded host bridge and simulated touches, then checks
 * the balls shown, the page state and the calls that reached the host. Tests send a task list,
 * advance frames until the refresh has run, and act on the result. Time moves only through Frames,
 * at 0.02 s a frame unless a step is given, so frame counts decide whether a quiet period or
 * double-tap window has passed. The last test checks the swipe classification without a board.
 */
#include "home/board/water_ball_container_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <set>

#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "home/board/board_test_support.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/touch.h"
#include "platform/uikit/image.h"
#include "ui/theme/colors.h"

namespace Mirelo::HomeScene {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Testing::FakeWaterBallView;
using ::testing::IsEmpty;
using Testing::MakeTask;
using Testing::MakeTasks;

// All four colours differ, so a comparison shows both the role and the theme an indicator was
// painted for.
constexpr Gfx::Color32 kActive{1, 2, 3, 255};
constexpr Gfx::Color32 kInactive{4, 5, 6, 100};
constexpr Gfx::Color32 kWinterActive{7, 8, 9, 255};
constexpr Gfx::Color32 kWinterInactive{10, 11, 12, 50};

std::string ColorJson(Gfx::Color32 c) {
    return "{\"r\":" + std::to_string(c.r) + ",\"g\":" + std::to_string(c.g) +
           ",\"b\":" + std::to_string(c.b) + ",\"a\":" + std::to_string(c.a) + "}";
}

Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// The fixture adds analytics recording, known theme colours and host texts to the shared board
// setup. Its default aspect of 0.5 is below 0.56, which gives six balls a page; the page numbers
// in the tests rest on that.
struct BoardTest : Testing::BoardFixture {
    std::vector<std::string> analytics;
    Rx::Disposable analyticsSubscription;

    explicit BoardTest(float aspect = 0.5f) : BoardFixture(aspect) {
        // The default theme takes its active and inactive colours from primary_blue 200 and
        // black_alpha 100, the winter theme from primary_blue 500 and white_alpha 200.
        Colors::SetInstance(Colors::FromJson(
            "{\"primary_blue\":{\"200\":" + ColorJson(kActive) + ",\"500\":" +
            ColorJson(kWinterActive) + "},\"black_alpha\":{\"100\":" + ColorJson(kInactive) +
            "},\"white_alpha\":{\"200\":" + ColorJson(kWinterInactive) + "}}"));
        analyticsSubscription =
            Events::EventStoreReactiveExtensions::SubscribeEvent(
                *container.GetObject<Events::EventStore>(), Events::EventNames::AnalyticsLogEvent)
                .Subscribe([this](const Events::Event& e) {
                    if (const auto* event = e.args.at(0).As<Events::AnalyticsEvent>())
                        analytics.push_back(event->name);
                });
        bridge->Respond([](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            // Echoing the key in the text lets a test see which string was looked up.
            if (call.method == "getText")
                return Java::Value("text of " + call.args.at(0).Get<std::string>());
            return std::nullopt;
        });
        Frames(20);  // the first refresh: the store's empty list
    }
    ~BoardTest() override {
        // The subscription's lambda writes to this fixture, so it must end before the fixture
        // does. The colours are process-wide and would otherwise leak into the next test.
        analyticsSubscription.Dispose();
        Colors::SetInstance(nullptr);
    }

    // The first argument of each recorded call, in call order. Use it only for host methods whose
    // first argument is a 32-bit task id.
    std::vector<int32_t> HostCalls(std::string_view method) {
        std::vector<int32_t> ids;
        for (const auto& call : bridge->CallsTo(method))
            ids.push_back(call.args.at(0).Get<int32_t>());
        return ids;
    }
    // Reads the slots rather than the screen, so it also works for pages that are hidden. Sorting
    // makes the result independent of which slot a task landed in.
    std::vector<int32_t> PageTaskIds(int page) {
        std::vector<int32_t> ids;
        for (auto& slot : board->pageHolder(page)->slotManager()->slots())
            if (!slot->IsEmpty() && slot->task()) ids.push_back(slot->task()->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Indicators shown, '*' for the active colour and '-' for the other.
    std::string Indicators() {
        std::string out;
        for (int i = 0; i < WaterBallConst::MAX_PAGE_COUNT; ++i) {
            UiKit::Image* image = board->indicator(i);
            // Hidden indicators add nothing, so "" means that none is shown and "*-" means two
            // pages with the first one current.
            if (!image->gameObject().activeSelf()) continue;
            out += image->color() == ToColor(kActive) || image->color() == ToColor(kWinterActive)
                       ? '*'
                       : '-';
        }
        return out;
    }
    // Calls the board directly, without touch input, so neither the swipe length nor its angle
    // plays a part.
    void SwipeTo(SwipeDirection direction) {
        bool changed = false;
        board->Swipe(direction, changed).Subscribe();
        Frames(2);
    }
    std::vector<int32_t> Ids(int first, int count) {
        std::vector<int32_t> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(first + i);
        return ids;
    }
    // Down and up at the screen point of a world position, as a finger does.
    void TapAt(Engine::Vector3 world) {
        // The balls are hit through a ray from the camera, so the world position has to be
        // projected to the screen first. Each touch phase gets its own frame, which makes one tap
        // last two frames, or 0.04 s.
        Engine::Vector3 p = camera->WorldToScreenPoint(world);
        auto& source = Input::Touch::Current().source();
        source.PushTouch(1, Input::TouchPhase::Began, {p.x, p.y});
        Frames(1);
        source.PushTouch(1, Input::TouchPhase::Ended, {p.x, p.y});
        Frames(1);
    }
};

TEST_F(BoardTest, ABurstOfListsGivesOneRefreshWithTheLastList) {
    for (int i = 0; i < 10; ++i) {
        // The lists start at ids 100, 200 and so on up to 1000, so the ids on screen tell which
        // list was applied.
        SendTasks(MakeTasks(100 * (i + 1), 2));
        Frames(1, 0.01);
    }
    // Each list restarts the wait. About 0.29 s after the last one nothing may show yet; four
    // frames later, at about 0.37 s, the refresh must have run.
    Frames(14);  // 0.28 s of quiet
    EXPECT_THAT(ShownTaskIds(), IsEmpty());
    Frames(4);
    EXPECT_THAT(ShownTaskIds(), ElementsAre(1000, 1001));
    EXPECT_EQ(pool->acquired, 2);  // no earlier list was laid out
}

TEST_F(BoardTest, ARefreshWaitsForTheRunningOneAndOnlyTheLatestWaitingListIsApplied) {
    // The gate holds back the animation of the balls handed out, so the first refresh has placed
    // its tasks but cannot finish.
    pool->gate = std::make_shared<Rx::Subject<Rx::Unit>>();
    SendTasksAndSettle(MakeTasks(1, 2));
    EXPECT_EQ(PageTaskIds(0), Ids(1, 2));
    // Keeps the subject reachable for the release below, while clearing the pool's gate lets later
    // balls move at once.
    std::shared_ptr<Rx::Subject<Rx::Unit>> held = pool->gate;
    pool->gate = nullptr;

    // Both lists arrive while the first refresh is held. The second replaces the first in the
    // queue, so task 3 must never reach a ball.
    SendTasksAndSettle({MakeTask(3)});
    SendTasksAndSettle(MakeTasks(5, 3));
    EXPECT_EQ(PageTaskIds(0), Ids(1, 2));  // the first refresh still runs

    held->OnNext(Rx::unit);
    Frames(2);
    EXPECT_EQ(PageTaskIds(0), Ids(5, 3));
    // The final page alone would not reveal a brief layout of task 3, so the history of each ball
    // still alive is searched.
    std::set<int32_t> everShown;
    for (auto& ball : pool->made)
        if (ball) everShown.insert(ball->taskIds.begin(), ball->taskIds.end());
    EXPECT_EQ(everShown.count(3), 0u);
}

TEST_F(BoardTest, TasksAreSpreadOverPagesWithOneIndicatorPerPage) {
    // Six balls fit on a page, so the seventh task opens a second one.
    SendTasksAndSettle(MakeTasks(1, 7));
    ASSERT_EQ(board->pages().size(), 2u);
    EXPECT_EQ(PageTaskIds(0), Ids(1, 6));
    EXPECT_EQ(PageTaskIds(1), Ids(7, 1));
    EXPECT_EQ(Indicators(), "*-");
    EXPECT_THAT(ShownTaskIds(), ElementsAreArray(Ids(1, 6)));

    // Exactly six tasks fill one page without opening another, and a single page shows no
    // indicator.
    SendTasksAndSettle(MakeTasks(1, 6));
    EXPECT_EQ(board->pages().size(), 1u);
    EXPECT_EQ(Indicators(), "");
}

TEST_F(BoardTest, SwipesMoveBetweenThePagesInUseOnly) {
    SendTasksAndSettle(MakeTasks(1, 7));
    SwipeTo(SwipeDirection::Right);  // already on the first page
    EXPECT_EQ(board->currentPage(), 0);
    // Taken before the swipe, because the page gives up its balls when it is left.
    auto* leaving = static_cast<FakeWaterBallView*>(board->pageHolder(0)->WaterBallViews().at(0));

    SwipeTo(SwipeDirection::Left);
    EXPECT_EQ(board->currentPage(), 1);
    EXPECT_THAT(ShownTaskIds(), ElementsAre(7));
    EXPECT_EQ(Indicators(), "-*");
    // The next page's ball came in from the right edge, the others left to the left.
    auto* ball = static_cast<FakeWaterBallView*>(board->pageHolder(1)->WaterBallViews().at(0));
    EXPECT_THAT(ball->swipeIns, ElementsAre(2.5f));
    EXPECT_THAT(leaving->swipeOuts, ElementsAre(-2.5f));
    EXPECT_FALSE(board->pageHolder(0)->gameObject().activeSelf());
    EXPECT_TRUE(board->pageHolder(0)->WaterBallViews().empty());  // balls back in the pool

    SwipeTo(SwipeDirection::Left);  // already on the last page
    EXPECT_EQ(board->currentPage(), 1);
    SwipeTo(SwipeDirection::Right);
    EXPECT_EQ(board->currentPage(), 0);
    // The first page had returned its balls, so coming back has to fill it again.
    EXPECT_THAT(ShownTaskIds(), ElementsAreArray(Ids(1, 6)));
}

TEST_F(BoardTest, AFingerSwipeTurnsThePageUnlessItStartedOverTheUi) {
    SendTasksAndSettle(MakeTasks(1, 7));
    auto& touch = Input::Touch::Current();
    // A stroke of 400 pixels, 133 layout points at the screen's 480 DPI.
    auto stroke = [&](float fromX, float toX) {
        auto& source = touch.source();
        source.PushTouch(1, Input::TouchPhase::Began, {fromX, 1000});
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            const float x = fromX + (toX - fromX) * float(i) / 4;
            // Four steps of 100 pixels, the last of which lifts the finger.
            source.PushTouch(1, i == 4 ? Input::TouchPhase::Ended : Input::TouchPhase::Moved,
                             {x, 1000});
            Frames(1);
        }
        Frames(2);
    };
    {
        // The override applies while overUi lives, so the braces end it before the next stroke.
        // That stroke is identical, which leaves the start over the UI as the only difference.
        auto overUi = touch.SetOverGuiTest([](Engine::Vector2) { return true; });
        stroke(800, 400);
        EXPECT_EQ(board->currentPage(), 0);
    }
    stroke(800, 400);  // to the left: the next page
    EXPECT_EQ(board->currentPage(), 1);
    stroke(400, 800);
    EXPECT_EQ(board->currentPage(), 0);
}

TEST_F(BoardTest, AShrunkListSwipesBackToTheLastPageInUseAndTearsDownTheRest) {
    // 18 tasks fill three pages, and two swipes reach the last one.
    SendTasksAndSettle(MakeTasks(1, 18));
    SwipeTo(SwipeDirection::Left);
    SwipeTo(SwipeDirection::Left);
    ASSERT_EQ(board->currentPage(), 2);

    SendTasksAndSettle(MakeTasks(1, 4));
    EXPECT_EQ(board->currentPage(), 0);
    auto* ball = static_cast<FakeWaterBallView*>(board->pageHolder(0)->WaterBallViews().at(0));
    // The ball may have swiped in before, so only its latest entry is compared.
    EXPECT_EQ(ball->swipeIns.back(), -2.5f);  // back to a lower page: from the left
    EXPECT_THAT(ShownTaskIds(), ElementsAre(1, 2, 3, 4));
    // Pages that drop out of use are switched off, and their holders can still be read.
    EXPECT_FALSE(board->pageHolder(1)->gameObject().activeSelf());
    EXPECT_FALSE(board->pageHolder(2)->gameObject().activeSelf());
    EXPECT_EQ(Indicators(), "");
}

TEST_F(BoardTest, AnEmptiedListShowsNoStalePageAndLeavesNothingToComplete) {
    SendTasksAndSettle(MakeTasks(1, 18));
    // Noted while the first page still has its balls, for the taps at the end.
    Engine::Vector3 firstPageBall =
        board->pageHolder(0)->WaterBallViews().at(0)->ballTransform().position();
    SwipeTo(SwipeDirection::Left);
    SwipeTo(SwipeDirection::Left);
    ASSERT_EQ(board->currentPage(), 2);

    // Balls handed out from now on would swipe in slowly.
    pool->gate = std::make_shared<Rx::Subject<Rx::Unit>>();
    const int acquired = pool->acquired;
    // Sent without settling, so that the frames in which the board empties can be checked one by
    // one.
    SendTasks({});
    // 20 frames are 0.4 s, enough for the quiet period and the clearing that follows it.
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        // Page three holds tasks 13 to 18. Its balls may stay until they are cleared, but a
        // smaller id would mean an earlier page flashed up on the way back to page 0.
        for (FakeWaterBallView* ball : ShownBalls())
            ASSERT_GT(ball->task()->id, 12) << "a ball of an earlier page at frame " << frame;
        ASSERT_FALSE(board->pageHolder(0)->gameObject().activeSelf()) << frame;
    }
    EXPECT_THAT(ShownBalls(), IsEmpty());
    // An empty list has nothing to lay out, so no ball may be taken from the pool.
    EXPECT_EQ(pool->acquired, acquired);
    EXPECT_EQ(board->currentPage(), 0);
    EXPECT_EQ(Indicators(), "");

    // Where a ball of the first page stood, a double tap finds nothing.
    TapAt(firstPageBall);
    TapAt(firstPageBall);
    // One second, well past the double-tap window, so a lone tap that found a ball would have been
    // reported by now too.
    Frames(50);
    EXPECT_THAT(HostCalls("onTaskCompleted"), IsEmpty());
    EXPECT_THAT(HostCalls("onTaskClicked"), IsEmpty());
}

TEST_F(BoardTest, ADoubleTapExplodesTheBallAndCompletesItsTaskAfterPublishingItsPosition) {
    SendTasksAndSettle({MakeTask(7), MakeTask(8)});
    auto* ball = static_cast<FakeWaterBallView*>(board->GetBallViewByTitle("task 8"));
    ASSERT_TRUE(ball);
    const Engine::Vector3 where = ball->ballTransform().position();
    std::vector<Engine::Vector3> published;
    std::vector<size_t> completedAtPublish;
    auto sub = board->BallViewWillExplode().Subscribe([&](const Engine::Vector3& p) {
        published.push_back(p);
        // Records how many completions the host had seen at the moment of publishing. Zero proves
        // that the position goes out before the task is completed.
        completedAtPublish.push_back(bridge->Count("onTaskCompleted"));
    });

    TapAt(where);
    // With the two frames of the second tap this is about 0.14 s, inside the 0.4 s window.
    Frames(5);
    TapAt(where);
    Frames(50);
    EXPECT_EQ(ball->explosions, 1);
    EXPECT_THAT(published, ElementsAre(where));
    EXPECT_THAT(completedAtPublish, ElementsAre(0u));
    EXPECT_THAT(HostCalls("onTaskCompleted"), ElementsAre(8));
    EXPECT_THAT(HostCalls("onTaskClicked"), IsEmpty());
    // Both taps count as clicks, followed by one entry for the double tap they form.
    EXPECT_THAT(analytics, ElementsAre("component_click", "component_click", "task_double_tap"));
    EXPECT_EQ(board->GetBallViewByTitle("task 8"), nullptr);  // its slot let it go
    // The handler refers to local variables, while the board lives until the fixture is torn down.
    sub.Dispose();
}

TEST_F(BoardTest, ABallOfARemovedTaskCanNeitherBeCompletedNorOpenedWhileItHides) {
    SendTasksAndSettle({MakeTask(7), MakeTask(8)});
    IWaterBallView* leaving = board->GetBallViewByTitle("task 8");
    // Its hide takes its time.
    static_cast<FakeWaterBallView*>(leaving)->gate = std::make_shared<Rx::Subject<Rx::Unit>>();
    // Task 8 is gone from the list, but its ball stays on screen because its hide is held by the
    // gate.
    SendTasksAndSettle({MakeTask(7)});
    // A point of the leaving ball on its side away from the staying one,
    // which may have moved next to it or over part of it.
    const Engine::Vector3 centre = leaving->ballTransform().position();
    const Engine::Vector3 apart =
        centre - board->GetBallViewByTitle("task 7")->ballTransform().position();
    const float distance = std::sqrt(apart.x * apart.x + apart.y * apart.y);
    // Dividing by the distance gives a unit direction, and the point lies 80 percent of the radius
    // out from the centre. If both balls share one centre there is no direction, and the centre is
    // used to avoid dividing by zero.
    const Engine::Vector3 where =
        distance > 0 ? centre + apart * (0.8f * leaving->Radius() / distance) : centre;
    // Without this check the test could pass merely because the taps missed the ball.
    ASSERT_EQ(tap->DetectWaterBallView([&] {
        Engine::Vector3 p = camera->WorldToScreenPoint(where);
        return Engine::Vector2{p.x, p.y};
    }()),
              leaving);  // still on screen, shrinking

    // Three taps cover both cases: the first two could form a double tap, and the third could
    // become a single tap within the 50 frames that follow.
    TapAt(where);
    TapAt(where);
    TapAt(where);
    Frames(50);
    EXPECT_THAT(HostCalls("onTaskCompleted"), IsEmpty());
    EXPECT_THAT(HostCalls("onTaskClicked"), IsEmpty());
}

TEST_F(BoardTest, ASingleTapOpensTheTaskOnceTheDoubleTapWindowHasPassed) {
    SendTasksAndSettle({MakeTask(7), MakeTask(8)});
    IWaterBallView* a = board->GetBallViewByTitle("task 7");
    IWaterBallView* b = board->GetBallViewByTitle("task 8");
    TapAt(a->ballTransform().position());
    TapAt(b->ballTransform().position());  // ignored while the first waits
    // Counting the second tap, about 0.34 s have passed since the first, still inside the 0.4 s
    // window. The ten frames below bring it to about 0.54 s.
    Frames(15);                            // 0.3 s
    EXPECT_THAT(HostCalls("onTaskClicked"), IsEmpty());
    Frames(10);
    EXPECT_THAT(HostCalls("onTaskClicked"), ElementsAre(7));
    EXPECT_THAT(HostCalls("onTaskCompleted"), IsEmpty());
    // The ignored tap on the other ball still counts as a click.
    EXPECT_THAT(analytics, ElementsAre("component_click", "component_click"));
}

TEST_F(BoardTest, TheBallLimitToastFollowsANewTaskOutsideTheTutorialOnly) {
    // Four pages of six hold 24 tasks, so 27 are three over the limit.
    SendTasksAndSettle(MakeTasks(1, 27));
    EXPECT_EQ(ShownTaskIds().size(), 6u);
    EXPECT_EQ(board->pages().size(), 4u);
    EXPECT_EQ(PageTaskIds(3), Ids(19, 6));  // 25 to 27 are not shown

    // Only the flag changes and no change event is sent, so the board keeps its layout and just
    // the toast is affected.
    gameManager->tutorial = true;
    // The notice is raised on the host's thread, and the frames after it give the board time to
    // react.
    OnHostThread([&] { client().NotifyCreateNewTask(); });
    Frames(2);
    EXPECT_EQ(bridge->Count("showToast"), 0u);

    gameManager->tutorial = false;
    OnHostThread([&] { client().NotifyCreateNewTask(); });
    Frames(2);
    ASSERT_EQ(bridge->Count("showToast"), 1u);
    EXPECT_EQ(bridge->CallsTo("showToast")[0].args.at(0).Get<std::string>(),
              "text of toast_waterball_view_limitation");

    // Exactly 24 tasks fit. The count stays at 1, which is the toast from before.
    SendTasksAndSettle(MakeTasks(1, 24));
    OnHostThread([&] { client().NotifyCreateNewTask(); });
    Frames(2);
    EXPECT_EQ(bridge->Count("showToast"), 1u);
}

TEST_F(BoardTest, ATutorialChangeRefreshesTheBoardIntoTheCentredLayout) {
    SendTasksAndSettle(MakeTasks(1, 2));
    gameManager->tutorial = true;
    // The event is only a trigger and its value is discarded on the way to the refresh, so sending
    // false does not undo the flag set above.
    gameManager->changes.OnNext(false);
    // 0.4 s, because a tutorial change waits for the same quiet period as a task list.
    Frames(20);
    EXPECT_THAT(ShownTaskIds(), ElementsAre(1));
    EXPECT_EQ(board->GetBallViewByTitle("task 1")->ballTransform().position(),
              Engine::Vector3(0, 0, 0));
}

TEST_F(BoardTest, AWinterThemeRecoloursTheIndicatorsAtOnce) {
    // 13 tasks need three pages of 6, 6 and 1, so there is one active indicator and two inactive
    // ones.
    SendTasksAndSettle(MakeTasks(1, 13));
    EXPECT_EQ(board->indicator(0)->color(), ToColor(kActive));
    OnHostThread([&] { client().SetWinterTheme(true); });
    // A single frame is far shorter than the quiet period, so the new colours cannot come from a
    // task refresh.
    Frames(1);
    EXPECT_EQ(board->indicator(0)->color(), ToColor(kWinterActive));
    EXPECT_EQ(board->indicator(2)->color(), ToColor(kWinterInactive));
    EXPECT_EQ(Indicators(), "*--");
}

TEST_F(BoardTest, TheBoardStartsThePoolAndDrawsIntoOneBufferClearedEachFrame) {
    // Twice the page capacity: 12 for pages of six, and 10 in the wide test below.
    EXPECT_EQ(pool->capacity, 12);
    EXPECT_EQ(pool->commandBuffer, board->commandBuffer());
    EXPECT_EQ(board->commandBuffer()->name(), "Meta ball list renderer");
    EXPECT_THAT(camera->GetCommandBuffers(Gfx::CameraEvent::BeforeTransparent),
                ElementsAre(board->commandBuffer()));
    // Puts a command into the buffer by hand. With no balls to draw, the next frame must leave the
    // buffer empty.
    board->commandBuffer()->ClearRenderTarget(false, true, Engine::Color::clear());
    Frames(1);
    EXPECT_EQ(board->commandBuffer()->commandCount(), 0u);
}

// 0.5625 is 9:16, just above the 0.56 limit, so a page holds five balls instead of six.
struct WideBoardTest : BoardTest {
    WideBoardTest() : BoardTest(0.5625f) {}
};

TEST_F(WideBoardTest, AWiderCameraHoldsFiveBallsAPage) {
    // Six tasks would fit on one page of the narrow board; here the sixth needs a second page.
    SendTasksAndSettle(MakeTasks(1, 6));
    EXPECT_EQ(board->pages().size(), 2u);
    EXPECT_EQ(PageTaskIds(0), Ids(1, 5));
    EXPECT_EQ(pool->capacity, 10);
}

TEST(WaterBallContainerViewSwipeTest, OnlyLongFlatSwipesCount) {
    using D = SwipeDirection;
    struct Case {
        Engine::Vector2 delta;
        float scale;
        std::optional<D> direction;
    };
    // Cosine and sine of 60 degrees, for strokes 100 long on the limit itself, which do not count.
    // Stretching x by 1.01 lowers the angle to about 59.8 degrees, and the stroke counts as right.
    const float c60 = 0.5f, s60 = 0.8660254f;
    const Case cases[] = {
        {{75, 0}, 1, D::Right},
        {{74, 0}, 1, std::nullopt},
        {{-75, 0}, 1, D::Left},
        {{148, 0}, 2, std::nullopt},
        {{150, 0}, 2, D::Right},
        {{0, 100}, 1, std::nullopt},
        {{100 * c60, 100 * s60}, 1, std::nullopt},
        {{100 * c60 * 1.01f, 100 * s60}, 1, D::Right},
        {{-100 * c60, -100 * s60}, 1, std::nullopt},
        {{-100, -50}, 1, D::Left},
    };
    // The displacement and scale are printed on failure, since all cases share this one check.
    for (const Case& c : cases)
        EXPECT_EQ(WaterBallContainerViewSwipe::DirectionOf(c.delta, c.scale), c.direction)
            << c.delta << " x" << c.scale;
}

}  // namespace
}  // namespace Mirelo::HomeScene
