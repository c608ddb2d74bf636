/*
 * Checks the History field from the grid arithmetic up to the running scene. Apart from the pure
 * grid test, each test sets the host's canned task list, opens the scene through the fixture and
 * steps frames by hand, then compares the view's records, its pooled balls and the zoom with
 * worked numbers. The order matters: tasks and year are set before the scene opens, and a later
 * year is sent from the host thread and given a few frames to arrive. Touches, wheel steps and
 * taps likewise count only once a frame has run.
 */
#include "home/history/history_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_event_extension.h"
#include "home/home_scenes.h"
#include "platform/engine/world.h"
#include "platform/input/touch.h"
#include "platform/json/record.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/ui_system.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_back_key.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/scenes/scene_switch_test_fixture.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HistoryScene {
namespace {

using ::testing::ElementsAre;

// Expected positions are written as multiples of the radius, so they keep describing the same
// layout if it is changed.
constexpr float kR = HistoryUIView::kWaterballRadius;
constexpr int kWidth = 400, kHeight = 800;

// Holds what the scene tests share: a 400 by 800 screen, the registrations the scene needs, a host
// with no tasks until a test sets some, and helpers that read the field's internals.
struct HistoryTest : Testing::SceneSwitchFixture {
    HistoryTest() {
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        // Touch input gets the same size as the UI, so pixel positions in the tests mean the same
        // place to both.
        Input::Touch::Current().source().SetScreen({kWidth, kHeight, 160});
        Engine::World::Current().CreateScene("Main");
        ScreenAspectManager::Register(container);
        HomeScene::HomeScenes::Register(&container);
        // The pointer shares an empty owner, so the container can hand out the fixture's scene
        // manager without ever deleting it.
        container.Register<ISceneManager>(
            [this] { return std::shared_ptr<ISceneManager>(std::shared_ptr<void>(), &scenes()); });
        Events::AnalyticsEventExtension::SetDefaultStoreProvider([this] { return events; });
        SetTasks(0);
    }
    // The store provider captures this fixture and is set through a static call, so it has to be
    // cleared before the fixture goes away.
    ~HistoryTest() override {
        Events::AnalyticsEventExtension::SetDefaultStoreProvider({});
        HomeScene::HomeScenes::Unregister();
    }

    // The host's completed tasks, titled "<prefix><i>".
    void SetTasks(int count, const std::string& prefix = "task ") {
        // Starting from an array makes a count of 0 answer with an empty list.
        Json::Value tasks = Json::Value::array();
        for (int i = 0; i < count; ++i)
            tasks.push_back({{"id", i},
                             {"title", prefix + std::to_string(i)},
                             {"tagColor", static_cast<int32_t>(0xFF3366CCu)},
                             {"tagTextColor", -1}});
        bridge->Answer("getCompletedTasksInRange", tasks.dump());
    }

    // Switches to History and steps up to 20 frames of 0.05 s, one second in all, until the view
    // reports ready. Tasks and year must be set before the call, because the first read happens on
    // the way.
    HistoryUIView& OpenHistory() {
        Switch(MireloScene::History);
        HistoryUIView* view = Engine::FindObjectOfType<HistoryUIView>();
        EXPECT_TRUE(view);
        for (int i = 0; i < 20 && !view->isReady(); ++i)
            Frame(0.05);
        EXPECT_TRUE(view->isReady());
        return *view;
    }

    static HistoryWaterBallPool& Pool(HistoryUIView& view) { return *view.historyWaterBallPool; }
    static std::vector<HistoryWaterBallView*> ActiveBalls(HistoryUIView& view) {
        std::vector<HistoryWaterBallView*> out;
        // The pool's full list keeps free views too, so being active is what tells a ball in use
        // from a waiting one.
        for (auto& ball : Pool(view).allWaterball)
            if (ball && ball->gameObject().activeSelf()) out.push_back(ball.Get());
        return out;
    }
    // The content moves against the viewport: to look at {600, -700} the root goes to {-600, 700}.
    static void ScrollTo(HistoryUIView& view, Engine::Vector2 center) {
        Pool(view).waterballRoot->SetAnchoredPosition(-center);
    }
    static Engine::Vector2 At(const HistoryUIView::WaterballData& d) {
        return {d.position.x, d.position.y};
    }

    // Only records near the viewport hold views; every view is on screen for
    // its record.
    static void ExpectViewsMatchViewport(HistoryUIView& view) {
        // Two rectangles leave a band of tolerance: a record with a view must lie in the big one,
        // a record without a view must lie outside the small one, and between them either state is
        // accepted.
        int withView = 0;
        for (const auto& d : view.waterballDatas()) {
            if (d.waterball) {
                ++withView;
                EXPECT_TRUE(view.viewportBigRect().Contains(At(d))) << At(d);
                EXPECT_TRUE(d.inViewport);
                EXPECT_TRUE(d.waterball->gameObject().activeSelf());
                EXPECT_EQ(d.waterball->textTitle->text(), d.task.title);
            } else {
                EXPECT_FALSE(view.viewportSmallRect().Contains(At(d))) << At(d);
                EXPECT_FALSE(d.inViewport);
            }
        }
        // Catches an active view that no record holds, and one view shared by two records, as
        // either would make the two counts differ.
        EXPECT_EQ(static_cast<int>(ActiveBalls(view).size()), withView);
    }
};

// Column and row follow from q and the row width; columns and rows are both 2 kR apart. The shift
// flips between left and right quadrants so that the gap over the vertical axis stays 2 kR: in the
// first row above the centre the nearest balls sit at 0.5 kR and -1.5 kR, in the next at 1.5 kR
// and -0.5 kR.
TEST(HistoryGridTest, BallsFillTheQuadrantsFromTheCentreInRowsThatAlternate) {
    struct Case {
        int q, quadrant, side;
        Engine::Vector3 expected;
    };
    const Case cases[] = {
        {0, 1, 1, {kR / 2, kR, 0}},           // the single ball of n = 1
        {1, 1, 1, {1.5f * kR, 3 * kR, 0}},    // odd row above: shifted
        {0, 2, 1, {-1.5f * kR, kR, 0}},       // top-left, unshifted
        {1, 2, 1, {-kR / 2, 3 * kR, 0}},      // top-left, odd row shifted
        {0, 3, 1, {-kR / 2, -kR, 0}},         // bottom-left: even rows shifted
        {1, 3, 1, {-1.5f * kR, -3 * kR, 0}},  // bottom-left, odd row unshifted
        {1, 1, 2, {2.5f * kR, kR, 0}},        // second column
        {3, 1, 2, {3.5f * kR, 3 * kR, 0}},    // second row, second column
        {3, 4, 2, {2.5f * kR, -3 * kR, 0}},   // bottom-right, odd row
        {0, 4, 2, {1.5f * kR, -kR, 0}},       // bottom-right, even row shifted
        {2, 1, 0, {4.5f * kR, kR, 0}},        // no row width: one row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "q " << c.q << " quadrant " << c.quadrant);
        const Engine::Vector3 p = HistoryUIView::GetGridPosition(c.q, c.quadrant, c.side, kR);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
        EXPECT_FLOAT_EQ(p.z, 0);
    }
}

// Balls are dealt out in blocks, not in turn: 5 tasks go two to a quadrant until they run out,
// which gives 2, 2, 1, 0.
TEST_F(HistoryTest, AYearIsSplitIntoFourQuadrantsInTheHostsOrder) {
    struct Case {
        int n;
        std::vector<int> perQuadrant;  // balls in quadrants 1..4
    };
    const Case cases[] = {{1, {1, 0, 0, 0}}, {5, {2, 2, 1, 0}}, {16, {4, 4, 4, 4}}};
    HistoryUIView* view = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        SetTasks(c.n);
        if (!view) {
            view = &OpenHistory();
        } else {
            // Each later case sends a year not shown yet, 2002 and then 2003, to make the open
            // view read the new task list.
            const int year = 2001 + static_cast<int>(&c - cases);
            OnHostThread([&] { client().SetHistoryViewYear(year); });
            Frames(2);
        }
        const auto& data = view->waterballDatas();
        ASSERT_EQ(static_cast<int>(data.size()), c.n);
        std::vector<int> counts(4, 0);
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(data[i].task.title, "task " + std::to_string(i));
            const Engine::Vector3 p = data[i].position;
            // No ball centre lies on an axis, since the nearest are kR / 2 away from one, so the
            // signs alone decide the quadrant.
            const int quadrant = p.y > 0 ? (p.x > 0 ? 1 : 2) : (p.x < 0 ? 3 : 4);
            ++counts[quadrant - 1];
        }
        EXPECT_EQ(counts, c.perQuadrant);
        // The first task keeps the innermost place of quadrant 1 whatever the count, as it is in
        // column 0 of row 0.
        EXPECT_EQ(data[0].position, (Engine::Vector3{kR / 2, kR, 0}));
    }
}

// The side is the square root of the count times a ball's width, here 0, 3 and 10 balls. The
// minimum zoom makes the padded width fit the 400 wide screen, within 0.5 and 1: for 9 balls 400 /
// 480 is about 0.83 and stands as it is.
TEST_F(HistoryTest, TheContentAndTheMinimumZoomFollowTheNumberOfBalls) {
    struct Case {
        int n;
        float side;  // content side before the padding
        float minZoom;
    };
    const Case cases[] = {
        {0, 0, 1.0f},                           // 400 / 150, capped at 1
        {9, 3 * 2 * kR, 400 / (330.0f + 150)},  // inside the range
        {100, 10 * 2 * kR, 0.5f},               // 400 / 1250, raised to 0.5
    };
    HistoryUIView* view = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        SetTasks(c.n);
        if (!view) {
            view = &OpenHistory();
        } else {
            const int year = 2001 + static_cast<int>(&c - cases);
            OnHostThread([&] { client().SetHistoryViewYear(year); });
            Frames(2);
        }
        EXPECT_EQ(Pool(*view).waterballRoot->sizeDelta(),
                  (Engine::Vector2{c.side + 150, c.side + 260}));
        EXPECT_FLOAT_EQ(view->minZoom, c.minZoom);
        EXPECT_FLOAT_EQ(view->softMinZoom, 0.95f * c.minZoom);
        // The field still stands at its opening zoom of 1.3, so the minimum zoom has not moved it,
        // and the screen shows about 308 by 615 content units.
        EXPECT_FLOAT_EQ(view->viewportSize().x, kWidth / 1.3f);
        EXPECT_FLOAT_EQ(view->viewportSize().y, kHeight / 1.3f);
    }
}

TEST_F(HistoryTest, TheYearIsAskedFromLocalNewYearToTheLastSecondOfTheYear) {
    const char* previous = std::getenv("TZ");
    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string saved = previous ? previous : "";
    // In this notation the sign is reversed: JST-9 is nine hours ahead of UTC. The C library picks
    // the change up at tzset.
    setenv("TZ", "JST-9", 1);
    tzset();
    OnHostThread([&] { client().SetHistoryViewYear(2023); });
    OpenHistory();
    // The zone is put back before the checks, so a failing ASSERT cannot leave it changed for
    // later tests. An unset variable is unset again, because an empty one is a different setting.
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const auto calls = bridge->CallsTo("getCompletedTasksInRange");
    ASSERT_EQ(calls.size(), 1u);
    // Local midnight comes nine hours before midnight UTC, so 1672531200, the start of 2023 in
    // UTC, becomes 1672498800.
    EXPECT_EQ(calls[0].args.at(0).Get<int32_t>(), 1672531200 - 9 * 3600);
    EXPECT_EQ(calls[0].args.at(1).Get<int32_t>(), 1704067199 - 9 * 3600);
}

TEST_F(HistoryTest, AYearBeyondTheHostsStampsShowsNothing) {
    // With three tasks ready to be returned, an empty field can only mean that the host was not
    // asked.
    SetTasks(3);
    OnHostThread([&] { client().SetHistoryViewYear(2040); });
    HistoryUIView& view = OpenHistory();
    EXPECT_TRUE(bridge->CallsTo("getCompletedTasksInRange").empty());
    EXPECT_TRUE(view.waterballDatas().empty());
    EXPECT_TRUE(ActiveBalls(view).empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "2040"));
}

TEST_F(HistoryTest, OnlyBallsNearTheViewportHoldViewsAndTheyFollowTheScroll) {
    SetTasks(400);
    HistoryUIView& view = OpenHistory();
    // 250 is the pool's first batch; 400 tasks do not enlarge it, because far fewer balls are in
    // sight.
    EXPECT_EQ(Pool(view).allWaterball.size(), 250u);
    const size_t shown = ActiveBalls(view).size();
    EXPECT_GT(shown, 10u);
    EXPECT_LT(shown, 400u);
    ExpectViewsMatchViewport(view);

    ScrollTo(view, {600, -700});
    Frame();
    EXPECT_EQ(view.viewportCenter(), (Engine::Vector2{600, -700}));
    ExpectViewsMatchViewport(view);
    EXPECT_EQ(Pool(view).allWaterball.size(), 250u);  // views were reused
}

TEST_F(HistoryTest, ThePoolGrowsByFiftyWhenItRunsDry) {
    SetTasks(1200);
    HistoryUIView& view = OpenHistory();
    EXPECT_EQ(Pool(view).allWaterball.size(), 250u);
    view.SetZoom(0.3f);  // about 290 balls in sight
    Frame();
    const size_t shown = ActiveBalls(view).size();
    EXPECT_GT(shown, 250u);
    const size_t made = Pool(view).allWaterball.size();
    // The pool grows in whole batches, and only when no view is free: 290 balls in use would need
    // one batch, making 300 views with 10 spare. Fifty or more spare views would mean a batch made
    // too early.
    EXPECT_EQ((made - 250) % 50, 0u);
    EXPECT_LT(made - shown, 50u);
    ExpectViewsMatchViewport(view);
}

TEST_F(HistoryTest, ABallGrowsOnlyTheFirstTimeItComesIntoSight) {
    SetTasks(400);
    HistoryUIView& view = OpenHistory();
    const auto& first = view.waterballDatas()[0];  // at the centre
    ASSERT_TRUE(first.waterball);
    EXPECT_TRUE(first.animationIsPlayed);
    // Gives the growth at opening time to finish before the scale is checked.
    Frames(10);
    EXPECT_FLOAT_EQ(first.waterball->transform().localScale().x, 1);

    // A ball never seen grows in from nothing.
    ScrollTo(view, {0, -1000});
    Frame();  // placed
    Frame();  // the animator's first step
    // The view has gone back to the pool, but the record remembers that its ball has already
    // grown, which is what the return to the centre relies on.
    EXPECT_FALSE(first.waterball);
    int growing = 0;
    for (HistoryWaterBallView* ball : ActiveBalls(view))
        growing += ball->transform().localScale().x < 0.9f;
    EXPECT_GT(growing, 0);

    // Back at the centre, the first ball just shows.
    ScrollTo(view, {0, 0});
    Frame();
    ASSERT_TRUE(first.waterball);
    EXPECT_FLOAT_EQ(first.waterball->transform().localScale().x, 1);
    // The scale is checked a second time because an animation started by mistake would show only
    // at the animator's next step.
    Frame();
    EXPECT_FLOAT_EQ(first.waterball->transform().localScale().x, 1);
}

TEST_F(HistoryTest, BallsHoverAroundWhereTheyWereShown) {
    SetTasks(1);
    HistoryUIView& view = OpenHistory();
    HistoryWaterBallView* ball = view.waterballDatas()[0].waterball.Get();
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->basePosition(), (Engine::Vector3{kR / 2, kR, 0}));
    EXPECT_GE(ball->speed(), 0.5f);
    EXPECT_LE(ball->speed(), 1.2f);
    float minX = 1e9f, maxX = -1e9f;
    // Ten seconds are enough for the slowest ball: at 0.8 * 0.5 = 0.4 radians a second it covers 4
    // radians, and even centred on a peak of the sine that spans about 7 units, above the 5 asked
    // for below.
    for (int i = 0; i < 200; ++i) {
        Frame(0.05);
        const Engine::Vector3 p = ball->transform().localPosition();
        EXPECT_LE(std::abs(p.x - kR / 2), 5.001f);
        EXPECT_LE(std::abs(p.y - kR), 5.001f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 5.0f);  // it does move
}

TEST_F(HistoryTest, ANewYearReturnsTheOldViewsToThePool) {
    SetTasks(60, "2023 ");
    OnHostThread([&] { client().SetHistoryViewYear(2023); });
    HistoryUIView& view = OpenHistory();
    ASSERT_FALSE(ActiveBalls(view).empty());
    const size_t made = Pool(view).allWaterball.size();

    // The new list is in place before the year is sent, since the year's arrival sets off the
    // read. The title prefix then tells which year a ball was filled from.
    SetTasks(40, "2024 ");
    OnHostThread([&] { client().SetHistoryViewYear(2024); });
    Frames(3);
    EXPECT_EQ(view.showYear(), 2024);
    EXPECT_EQ(Pool(view).allWaterball.size(), made);
    const auto active = ActiveBalls(view);
    ASSERT_FALSE(active.empty());
    for (HistoryWaterBallView* ball : active)
        EXPECT_EQ(ball->textTitle->text().rfind("2024 ", 0), 0u) << ball->textTitle->text();
    // Each view made is either free or in use; one lost or queued twice would upset the sum.
    EXPECT_EQ(Pool(view).unusedWaterball.size() + active.size(), made);
    ExpectViewsMatchViewport(view);
}

TEST_F(HistoryTest, APinchMayOvershootWhileHeldAndEasesBackWhenReleased) {
    SetTasks(16);
    HistoryUIView& view = OpenHistory();
    // Chooses finger input for this test, whatever the machine running it offers.
    view.touchSupported = true;
    auto& source = Input::Touch::Current().source();
    source.PushTouch(1, Input::TouchPhase::Began, {190, 400});
    source.PushTouch(2, Input::TouchPhase::Began, {210, 400});
    Frame();
    // Spreading the fingers 200 px zooms in by 1; far past the hard maximum.
    source.PushTouch(1, Input::TouchPhase::Moved, {40, 400});
    source.PushTouch(2, Input::TouchPhase::Moved, {360, 400});
    Frame();
    // The distance grows from 20 to 320 px, which adds 1.5 to 1.3; the 2.8 is cut to the hard
    // maximum of 2.4.
    EXPECT_FLOAT_EQ(view.zoom(), 2.4f);
    // Scrolling is off during a pinch, so the moving fingers do not drag the content as well.
    EXPECT_FALSE(view.scrollRect->enabled());
    EXPECT_FLOAT_EQ(view.scaleRoot->localScale().x, 2.4f);
    EXPECT_FLOAT_EQ(view.viewportSize().x, kWidth / 2.4f);

    source.PushTouch(1, Input::TouchPhase::Ended, {40, 400});
    source.PushTouch(2, Input::TouchPhase::Ended, {360, 400});
    Frame(0.02);
    Frame(0.02);
    EXPECT_TRUE(view.scrollRect->enabled());
    // Two short frames after the release the zoom is still on its way, which shows that it eases
    // to 2 and does not jump.
    EXPECT_GT(view.zoom(), 2.0f);
    Frames(8, 0.05);
    EXPECT_FLOAT_EQ(view.zoom(), 2.0f);

    // Pinching in stops at the soft minimum and comes back to the minimum.
    source.PushTouch(3, Input::TouchPhase::Began, {0, 400});
    source.PushTouch(4, Input::TouchPhase::Began, {400, 400});
    Frame();
    source.PushTouch(3, Input::TouchPhase::Moved, {199, 400});
    source.PushTouch(4, Input::TouchPhase::Moved, {201, 400});
    Frame();
    // Closing from 400 to 2 px asks for 1.99 less than 2, far below the limit. For 16 balls the
    // minimum is 400 / 590, about 0.68, and the soft one 0.95 of that, about 0.64.
    EXPECT_FLOAT_EQ(view.zoom(), view.softMinZoom);
    source.PushTouch(3, Input::TouchPhase::Ended, {199, 400});
    source.PushTouch(4, Input::TouchPhase::Ended, {201, 400});
    Frames(10, 0.05);
    EXPECT_FLOAT_EQ(view.zoom(), view.minZoom);
}

TEST_F(HistoryTest, TheMouseWheelZoomsWithoutEasingBack) {
    SetTasks(16);
    HistoryUIView& view = OpenHistory();
    view.touchSupported = false;
    auto& source = Input::Touch::Current().source();
    source.AddMouseWheel(-1);  // towards the user: in
    Frame();
    // One wheel step changes the zoom by 0.5, from 1.3 to 1.8; four more would give 3.8 and are
    // cut to 2.4.
    EXPECT_FLOAT_EQ(view.zoom(), 1.8f);
    source.AddMouseWheel(-4);
    Frame();
    EXPECT_FLOAT_EQ(view.zoom(), 2.4f);
    // A released pinch would settle at 2 in this time, but the wheel has no release and its zoom
    // stays.
    Frames(20);
    EXPECT_FLOAT_EQ(view.zoom(), 2.4f);
}

TEST_F(HistoryTest, OpeningLogsThePageAndFadesTheCoverAway) {
    std::vector<std::string> logged;
    // Subscribed before the scene opens, or the page_view event would be missed.
    auto subscription =
        Events::EventStoreReactiveExtensions::SubscribeEvent(*events,
                                                             Events::EventNames::AnalyticsLogEvent)
            .Subscribe([&](const Events::Event& e) {
                const auto* event = e.args.at(0).As<Events::AnalyticsEvent>();
                logged.push_back(event->name + " " +
                                 event->parameters.at("page_name").get<std::string>());
            });
    HistoryUIView& view = OpenHistory();
    EXPECT_TRUE(view.isViewOpened());
    EXPECT_THAT(logged, ElementsAre("page_view stats_history_waterballs"));
    Frames(20);
    EXPECT_FLOAT_EQ(view.cover->color().a, 0);

    EXPECT_TRUE(Navigation::NavigationBackKey::Pop());
    Frames(20);
    EXPECT_EQ(scenes().currentScene(), "Home");
    EXPECT_THAT(logged, ElementsAre("page_view stats_history_waterballs",
                                    "page_close stats_history_waterballs"));
    // The callback writes to the local list, so it must end before the list does.
    subscription.Dispose();
}

TEST_F(HistoryTest, TheCloseButtonGoesHomeAndTakesOneTapPerHalfSecond) {
    HistoryUIView& view = OpenHistory();
    Frames(10);
    Navigation::Testing::Journal focus;
    auto& screen = Engine::World::Current()
                       .CreateGameObject("Detail")
                       .AddComponent<Navigation::Testing::FakeScreen>("detail", focus);
    // A screen above History shows how many taps took effect: one removes only this screen, two
    // would close History as well.
    Navigation::CurrentNavigationStack(&view)->Push(&screen);
    const Engine::Vector2 onClose{38, kHeight - 38};
    auto tap = [&] {
        UiKit::EventSystem::Current().PointerDown(0, onClose);
        UiKit::EventSystem::Current().PointerUp(0, onClose);
        // The short frame puts the second tap about 0.05 s after the first, well inside the half
        // second in which taps are dropped.
        Frame(0.05);
    };
    tap();  // pops the screen above
    tap();  // dropped
    EXPECT_EQ(Navigation::NavigationStack::Default().Peek()->Peek().Get(),
              static_cast<Navigation::IStackElement*>(&view));
    Frames(10);
    tap();  // pops History
    Frames(20);
    EXPECT_EQ(scenes().currentScene(), "Home");
}

}  // namespace
}  // namespace Mirelo::HistoryScene
