// The water-ball view: taking a task (radius, colours, caption), its states
// and animations, the explosion's order of events, and the pool.
#include "home/water_ball/water_ball_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "home/water_ball/water_ball_renderer.h"
#include "home/water_ball/water_ball_test_fixture.h"
#include "home/water_ball/water_ball_text.h"
#include "home/water_ball/water_ball_view_settings.h"
#include "platform/gfx/render_texture.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/text_component.h"
#include "ui/theme/color_util.h"

namespace Mirelo::HomeScene {
namespace {

using State = WaterBallView::ViewState;
using Utility::TimeStampUtil;

// The tests' clock, in Unix seconds. The time source installed by the fixture reads it on every
// call, so a test moves time just by assigning to it. It is atomic so that a read from another
// thread is well defined.
std::atomic<int64_t> nowSeconds{0};

// Device-local time is Berlin's for the test's life.
class BerlinTime {
  public:
    BerlinTime() {
        const char* tz = std::getenv("TZ");
        if (tz) _saved = tz;
        // Kept apart from the saved text because an empty TZ and an unset TZ are different
        // settings; the destructor must know whether to restore the variable or remove it.
        _had = tz != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // The C library caches the zone, so it has to reread TZ after each change, here and in the
        // destructor.
        tzset();
    }
    ~BerlinTime() {
        if (_had)
            setenv("TZ", _saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string _saved;
    bool _had = false;
};

struct WaterBallViewTest : Testing::WaterBallFixture {
    // As a member it is built after the base fixture and destroyed before it: the base's
    // constructor and destructor run in the machine's own zone, while the constructor body below
    // and the test bodies run in Berlin time.
    BerlinTime berlin;

    WaterBallViewTest() {
        nowSeconds = 1718445600;  // 2024-06-15 12:00 in Berlin
        TimeStampUtil::SetNowSourceForTesting(
            [] { return TimeStampUtil::FromUnixtime(nowSeconds.load()); });
        container.GetObject<DailyReviewManager>();  // following the host from the start
    }

    WaterBallView& Acquire() {
        WaterBallView* view = pool->AcquireWaterBallView();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // A ball shown at full size and hovering.
    WaterBallView& IdleBall(Engine::Vector3 at = {}) {
        WaterBallView& view = Acquire();
        view.SetTask(MakeTask(1));
        view.Layout(at, true).Subscribe();
        // The show must be animated, since a still one would stay in Growing. With the default
        // settings the grow takes 0.45 s and the move 0.5 s, so both are over after 0.6 s.
        Run(0.6);
        EXPECT_EQ(view.viewState(), State::Idle);
        return view;
    }
    static WaterBallText& Caption(WaterBallView& view) {
        return *view.GetComponentInChildren<WaterBallText>(true);
    }
    // Reads the scale back from the mesh's property block, so a check on it proves that the value
    // got as far as the renderer and not only into the view.
    static float Scale(WaterBallView& view) {
        Gfx::MaterialPropertyBlock block;
        view.GetComponent<Gfx::MeshRenderer>()->GetPropertyBlock(block);
        return block.GetFloat("_Scale");
    }
    static Gfx::ParticleSystem& Droplets(WaterBallView& view) {
        return *view.GetComponentInChildren<Gfx::ParticleSystem>(true);
    }
    // Folds visibility and content into one string, so a single comparison covers both. Only the
    // label's own active flag counts; whether its parent is shown has to be checked separately.
    static std::string Text(const Engine::Ref<ZtText>& text) {
        return text->gameObject().activeSelf() ? text->text() : "<hidden>";
    }
};

TEST_F(WaterBallViewTest, ATaskSetsNameColoursAndARadiusFromTheCameraWidth) {
    WaterBallView& view = Acquire();
    Task task = MakeTask(7);
    view.SetTask(task);
    EXPECT_EQ(view.gameObject().name(), "Ball 7");
    // The radius is a share of the camera's width in world units: at a width of 10 an ordinary
    // ball has radius 1.55 and a collider 3.1 wide, and a great ball has radius 2.
    EXPECT_FLOAT_EQ(view.Radius(), 0.155f * WorldWidth());
    EXPECT_EQ(view.Color(), ColorUtil::RGBAHexToColor(task.tagColor));
    Gfx::MaterialPropertyBlock block;
    view.GetComponent<Gfx::MeshRenderer>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_ShadowColor"), ColorUtil::RGBAHexToColor(task.tagShadowColor));
    const auto& collider = *view.GetComponent<Physics2D::BoxCollider2D>();
    EXPECT_FLOAT_EQ(collider.size().x, 2 * view.Radius());
    EXPECT_EQ(Caption(view).TextColor(), (Gfx::Color32{255, 255, 255, 255}));

    auto* renderer = view.GetComponent<WaterBallRenderer>();
    auto texture = renderer->renderTexture();
    view.SetTask(task);
    EXPECT_EQ(renderer->renderTexture(), texture) << "the same radius keeps its texture";

    view.SetTask(MakeTask(8, true));
    EXPECT_FLOAT_EQ(view.Radius(), 0.2f * WorldWidth());
    EXPECT_NE(renderer->renderTexture(), texture);
    EXPECT_FLOAT_EQ(renderer->radius(), view.Radius());
}

TEST_F(WaterBallViewTest, TheCaptionFollowsTheDueDay) {
    const int64_t now = nowSeconds;
    const int64_t day = 86400;
    // `due` is the localisation key the label should show, followed by a bar and the arguments in
    // brackets where there are any. The rows thus check which text is picked and with which
    // number, not a translation.
    struct Case {
        const char* name;
        int64_t dueDate;
        bool reminder;
        int checklist;
        bool morningReview;
        std::string due, notification, subTasks;
        bool others;
    };
    const std::string hidden = "<hidden>";
    // The overdue rows sit on both sides of each switch of text: 4 and 5 days, then 29 and 30. The
    // review window changes only the line for yesterday, as the 3-day row runs inside it too.
    // Reminder time and checklist count show only on the due day, so the row for tomorrow has both
    // set and expects both hidden. 15:30 is noon plus 3 * 3600 + 1800 seconds.
    const Case cases[] = {
        {"tomorrow", now + day, true, 2, false, "shortcut_tomorrow", hidden, hidden, true},
        {"next week", now + 7 * day, false, 0, false, "shortcut_tomorrow", hidden, hidden, true},
        {"today 15:30", now + 3 * 3600 + 1800, true, 3, false, hidden, "15:30", "3", true},
        {"today, nothing else", now - 3600, false, 0, false, hidden, hidden, hidden, false},
        {"yesterday, morning review", now - day, false, 0, true, "shortcut_yesterday", hidden,
         hidden, true},
        {"yesterday", now - day, false, 0, false, "tasklist_expire_day|[1]", hidden, hidden, true},
        {"3 days", now - 3 * day, false, 0, true, "tasklist_expire_days|[3]", hidden, hidden, true},
        {"4 days", now - 4 * day, false, 0, false, "tasklist_expire_days|[4]", hidden, hidden,
         true},
        {"5 days", now - 5 * day, false, 0, false, "tasklist_expire_days_more|[5]", hidden, hidden,
         true},
        {"29 days", now - 29 * day, false, 0, false, "tasklist_expire_days_more|[29]", hidden,
         hidden, true},
        {"30 days", now - 30 * day, false, 0, false, "main_water_ball_expired_date", hidden, hidden,
         true},
    };
    // One view serves every row, so a label left over from the row before would show up as a
    // failure.
    WaterBallView& view = Acquire();
    WaterBallText& caption = Caption(view);
    for (const Case& c : cases) {
        // The window closes at now + 600 in both cases. Only its start moves: a minute ago puts
        // now inside, a minute ahead leaves now outside.
        const int64_t from = c.morningReview ? now - 60 : now + 60;
        OnHostThread([&] { api.Call("setDailyReviewTimeRange", from, now + 600, true); });
        // A frame passes between the host's call and SetTask, so that the new window is in place
        // when the caption is chosen.
        Frame();
        Task task = MakeTask(1);
        task.dueDate = c.dueDate;
        task.isReminderEnabled = c.reminder;
        task.checkListItemCount = c.checklist;
        view.SetTask(task);
        EXPECT_EQ(caption.textTitle->text(), "Task 1") << c.name;
        EXPECT_EQ(Text(caption.textDueDate), c.due) << c.name;
        EXPECT_EQ(Text(caption.textNotification), c.notification) << c.name;
        EXPECT_EQ(caption.imageNotification->gameObject().activeSelf(), c.notification != hidden)
            << c.name;
        EXPECT_EQ(Text(caption.textSubTasks), c.subTasks) << c.name;
        EXPECT_EQ(caption.rootOthers->gameObject().activeSelf(), c.others) << c.name;
    }
}

TEST_F(WaterBallViewTest, DueDaysAreCalendarDaysAcrossTheClockChange) {
    WaterBallView& view = Acquire();
    WaterBallText& caption = Caption(view);
    struct Case {
        int64_t now, due;
        const char* line;
    };
    // Berlin's clocks went forward on 31 March 2024, so that day has 23 hours and its two
    // midnights lie 82800 seconds apart. Whole division by 86400 would give 0 days and make both
    // dates today. The due times are 21 hours ahead and 27 hours back, and each must count as
    // exactly one calendar day.
    const Case cases[] = {
        {1711879200, 1711954800, "shortcut_tomorrow"},        // 03-31 12:00, due 04-01 09:00
        {1711965600, 1711868400, "tasklist_expire_day|[1]"},  // 04-01 12:00, due 03-31 09:00
    };
    for (const Case& c : cases) {
        nowSeconds = c.now;
        Task task = MakeTask(1);
        task.dueDate = c.due;
        view.SetTask(task);
        EXPECT_EQ(Text(caption.textDueDate), c.line);
    }
}

TEST_F(WaterBallViewTest, ALanguageChangeRewritesTheCaptionOfBallsWithATask) {
    WaterBallView& withTask = Acquire();
    // A ball without a task has nothing to rewrite; the language change must leave its caption
    // blank.
    WaterBallView& empty = Acquire();
    Task task = MakeTask(1);
    task.dueDate = nowSeconds + 86400;
    withTask.SetTask(task);
    Frame();
    *hostLanguage = "fr:";
    OnHostThread([&] { api.Call("setLanguageCode", "fr"); });
    Frame();
    // SetTask is not called again, so the view has to rebuild the caption from the task it kept.
    EXPECT_EQ(Caption(withTask).textDueDate->text(), "fr:shortcut_tomorrow");
    EXPECT_EQ(Caption(empty).textDueDate->text(), "");
}

TEST_F(WaterBallViewTest, TheCaptionIsSizedFromTheRadiusInLayoutPoints) {
    struct Case {
        bool great;
        float titleFont, widthCut, heightCut, titleShare, othersShare;
    };
    const Case cases[] = {{false, 14, 24, 48, 0.72f, 0.2f}, {true, 16, 40, 74, 0.75f, 0.17f}};
    ScreenAspectManager& screen = *container.GetObject<ScreenAspectManager>();
    for (const Case& c : cases) {
        WaterBallView& view = Acquire();
        view.SetTask(MakeTask(1, c.great));
        WaterBallText& caption = Caption(view);
        // The ball's diameter in layout points. For an ordinary ball of 120 points the text area
        // is 96 by 72, the title 51.84 high, the other row 14.4 high and the checklist icon 11.52
        // square.
        const float d = 2 * view.Radius() * screen.UnscaledPixelPerUnit();
        const float w = d - c.widthCut, h = d - c.heightCut, o = c.othersShare * h;
        // The cast is unchecked, so pass only components whose transform is a RectTransform.
        auto size = [](auto& component) {
            return static_cast<UiKit::RectTransform&>(component.transform()).sizeDelta();
        };
        EXPECT_EQ(caption.textTitle->textComponent()->fontSize(), c.titleFont);
        EXPECT_EQ(caption.textDueDate->textComponent()->fontSize(), 12);
        EXPECT_EQ(size(caption), (Engine::Vector2{w, h})) << c.great;
        EXPECT_EQ(caption.rootTitle->sizeDelta(), (Engine::Vector2{w, c.titleShare * h}));
        EXPECT_EQ(caption.rootOthers->sizeDelta(), (Engine::Vector2{w, o}));
        EXPECT_EQ(size(*caption.imageSubTasks), (Engine::Vector2{0.8f * o, 0.8f * o}));
        const Engine::Vector2 scale = screen.PerferedWorldSpaceCanvasScale();
        EXPECT_FLOAT_EQ(caption.transform().localScale().x, scale.x);
    }
}

TEST_F(WaterBallViewTest, TheCaptionLetsTouchesThroughToTheBall) {
    WaterBallView& view = IdleBall();
    BoardFrame();
    // An inactive caption could not be hit at all, and the empty result below would then prove
    // nothing.
    ASSERT_TRUE(Caption(view).Active());
    const Engine::Vector2Int p = PixelOf({0, 0});
    EXPECT_TRUE(UiKit::EventSystem::Current().RaycastAll({float(p.x), float(p.y)}).empty());
}

TEST_F(WaterBallViewTest, OnlyTheAllowedStateChangesHappen) {
    const State all[] = {State::Idle, State::Growing, State::Shrinking, State::Hide};
    // Brings the view to any state through allowed changes only: back to Hide first, then to
    // Growing, then on to the target. From Idle to Shrinking, for example, it goes Shrinking,
    // Hide, Growing, Shrinking. If the view is already Shrinking, the first request is refused and
    // does no harm.
    auto reach = [](WaterBallView& view, State state) {
        if (view.viewState() != State::Hide) {
            view.SetState(State::Shrinking);
            view.SetState(State::Hide);
        }
        view.SetState(State::Growing);
        if (state == State::Idle) view.SetState(State::Idle);
        if (state == State::Shrinking) view.SetState(State::Shrinking);
        if (state == State::Hide) {
            view.SetState(State::Shrinking);
            view.SetState(State::Hide);
        }
        // A failed ASSERT leaves only this lambda; the loops below carry on with the next pair.
        ASSERT_EQ(view.viewState(), state);
    };
    // A second copy of the view's state table, which has to change along with it. Six of the 16
    // pairs are allowed; asking for the current state is refused as well. Idle is entered only
    // from Growing, and Hide only from Shrinking.
    auto allowed = [](State from, State to) {
        return (from == State::Idle && to == State::Shrinking) ||
               (from == State::Growing && (to == State::Shrinking || to == State::Idle)) ||
               (from == State::Shrinking && (to == State::Growing || to == State::Hide)) ||
               (from == State::Hide && to == State::Growing);
    };
    WaterBallView& view = Acquire();
    view.SetTask(MakeTask(1));
    view.PrepareForLayout();
    for (State from : all)
        for (State to : all) {
            reach(view, from);
            EXPECT_EQ(view.SetState(to), allowed(from, to)) << int(from) << " -> " << int(to);
            EXPECT_EQ(view.viewState(), allowed(from, to) ? to : from);
        }
}

TEST_F(WaterBallViewTest, EachStateHasItsLook) {
    WaterBallView& view = IdleBall();
    auto* renderer = view.GetComponent<WaterBallRenderer>();
    // Gives the system time to emit droplets, without which the counts below could not tell
    // stopping from clearing.
    Run(1);
    EXPECT_TRUE(renderer->enableMeshRenderer());
    EXPECT_TRUE(Droplets(view).isEmitting());
    EXPECT_GT(Droplets(view).particleCount(), 0);

    // The states are set directly and no time runs between the checks, so a droplet cannot die of
    // age here: Shrinking only stops new ones, and it is Hide that removes those still alive.
    view.SetState(State::Shrinking);
    EXPECT_TRUE(renderer->enableMeshRenderer());
    EXPECT_FALSE(Droplets(view).isEmitting());
    EXPECT_GT(Droplets(view).particleCount(), 0) << "live droplets finish";

    view.SetState(State::Hide);
    EXPECT_FALSE(renderer->enableMeshRenderer());
    EXPECT_EQ(Droplets(view).particleCount(), 0);
}

TEST_F(WaterBallViewTest, AnAnimatedLayoutGrowsToIdleAndEmitsOnce) {
    WaterBallView& view = Acquire();
    view.SetTask(MakeTask(1));
    int emitted = 0;
    view.Layout({1, 2, 0}, true).Subscribe([&](Rx::Unit) { ++emitted; });
    EXPECT_EQ(view.viewState(), State::Growing);
    Run(0.2);
    EXPECT_EQ(emitted, 0);
    // Only checked for being above zero on the way, because the default grow ease, OutBack,
    // overshoots 1 before it settles there.
    EXPECT_GT(Scale(view), 0.0f);
    Run(0.4);
    // Layout waits for the longer of its two parts, by default the 0.5 s move rather than the 0.45
    // s grow.
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(view.viewState(), State::Idle);
    EXPECT_FLOAT_EQ(Scale(view), 1.0f);
    EXPECT_EQ(view.BasePosition(), (Engine::Vector3{1, 2, 0}));
    EXPECT_TRUE(Caption(view).Active());
    EXPECT_FLOAT_EQ(Caption(view).Alpha(), 1.0f);
}

TEST_F(WaterBallViewTest, AStillShowStaysGrowingUntilASwipeInEndsIt) {
    WaterBallView& view = Acquire();
    view.SetTask(MakeTask(1));
    int emitted = 0;
    view.Layout({1, 0, 0}, false).Subscribe([&](Rx::Unit) { ++emitted; });
    EXPECT_EQ(emitted, 1) << "nothing to animate";
    Run(1);
    // Full size alone does not make a ball Idle. Hover and droplets belong to Idle, so after a
    // still show both stay off until something completes the change, here the swipe in.
    EXPECT_EQ(view.viewState(), State::Growing);
    EXPECT_FLOAT_EQ(Scale(view), 1.0f);
    EXPECT_EQ(view.transform().position(), (Engine::Vector3{1, 0, 0})) << "no hover";
    EXPECT_FALSE(Droplets(view).isEmitting());

    view.SwipeIn(-4, {2, 0, 0}).Subscribe([&](Rx::Unit) { ++emitted; });
    // The base jumps to the start x on subscription, before any frame has run.
    EXPECT_EQ(view.BasePosition().x, -4);
    // Covers the longer part of a swipe, by default 0.7 s for the scale against 0.5 s for the
    // move.
    Run(0.8);
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(view.viewState(), State::Idle);
    EXPECT_EQ(view.BasePosition(), (Engine::Vector3{2, 0, 0}));
}

TEST_F(WaterBallViewTest, ASwipeOutShrinksAwayAndDeactivationHides) {
    WaterBallView& view = IdleBall({1, 1, 0});
    int emitted = 0;
    view.SwipeOut(6).Subscribe([&](Rx::Unit) { ++emitted; });
    EXPECT_EQ(view.viewState(), State::Shrinking);
    Run(0.8);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(view.viewState(), State::Shrinking) << "Idle is refused while shrinking";
    EXPECT_EQ(view.BasePosition().x, 6) << "at the height it had when the swipe began";
    // The hover may have lifted or lowered the ball when the swipe took its height, hence a
    // tolerance as large as the default hover radius.
    EXPECT_NEAR(view.BasePosition().y, 1, 0.1f);
    EXPECT_FLOAT_EQ(Scale(view), 0.0f);
    // The swipe itself never reaches Hide, so a ball swiped away must be deactivated before it can
    // grow again.
    view.gameObject().SetActive(false);
    EXPECT_EQ(view.viewState(), State::Hide);
}

TEST_F(WaterBallViewTest, MovesAnimateToANewBaseAndNotToTheCurrentOne) {
    WaterBallView& view = IdleBall({1, 1, 0});
    int emitted = 0;
    // The hover has probably moved the object a little, yet no animation starts: the destination
    // is compared with the base position.
    view.MoveTo({1, 1, 0}, true).Subscribe([&](Rx::Unit) { ++emitted; });
    EXPECT_EQ(emitted, 1) << "already there: at once";

    view.MoveTo({-1, 3, 0}, true).Subscribe([&](Rx::Unit) { ++emitted; });
    Run(0.25);
    EXPECT_EQ(emitted, 1);
    // Halfway through the 0.5 s move the base is still the old one; it takes the new value when
    // the move ends, which the next 0.3 s cover.
    EXPECT_EQ(view.BasePosition(), (Engine::Vector3{1, 1, 0}));
    Run(0.3);
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(view.BasePosition(), (Engine::Vector3{-1, 3, 0}));
}

TEST_F(WaterBallViewTest, AnIdleBallHoversAroundItsBase) {
    WaterBallView& view = IdleBall({1, 1, 0});
    float farthest = 0;
    for (int i = 0; i < 240; ++i) {
        BoardFrame();
        const Engine::Vector3 p = view.transform().position();
        EXPECT_EQ(p.z, 0.0f);
        farthest = std::max(farthest, (p - view.BasePosition()).magnitude());
    }
    EXPECT_GT(farthest, 0.005f);
    // Each axis swings by at most the hover radius of 0.1, so the farthest point is a corner of
    // that square, 0.1 * sqrt(2) or about 0.141 away. The small extra absorbs float rounding.
    EXPECT_LE(farthest, 0.1f * std::sqrt(2.0f) + 1e-4f);
}

TEST_F(WaterBallViewTest, AnExplosionEndsOnlyWhenTheShrinkAndTheAnimationHaveBoth) {
    struct Case {
        float shrinkDuration;
        double notYet, done;
    };
    // The explosion clip ends at 0.4 s.
    const Case cases[] = {{0.2f, 0.3, 0.6}, {1.0f, 0.7, 1.2}};
    for (const Case& c : cases) {
        WaterBallView& view = IdleBall();
        // Settings are shared and const, so this ball gets an object of its own and other balls
        // keep their timing.
        auto settings = std::make_shared<WaterBallViewSettings>();
        settings->shrinkDuration = c.shrinkDuration;
        view.settings = settings;
        const auto& collider = *view.GetComponent<Physics2D::BoxCollider2D>();
        std::vector<std::string> events;
        view.BallWillExplode().Subscribe([&](Engine::Ref<WaterBallView> v) {
            EXPECT_EQ(v.Get(), &view);
            EXPECT_FALSE(collider.enabled());
            EXPECT_EQ(view.viewState(), State::Idle) << "before anything animates";
            events.push_back("will explode");
        });
        view.BallWillDestroy().Subscribe([&](Engine::Ref<WaterBallView>) {
            EXPECT_EQ(view.viewState(), State::Hide);
            events.push_back("will destroy");
        });
        view.Explode([&] { events.push_back("completed"); });
        EXPECT_EQ(events, std::vector<std::string>{"will explode"});
        EXPECT_EQ(view.viewState(), State::Shrinking);
        Run(c.notYet);
        EXPECT_EQ(events.size(), 1u) << c.shrinkDuration;
        Run(c.done - c.notYet);
        // The callback given to Explode runs before BallWillDestroy, and comparing the whole list
        // also shows that nothing fired twice.
        EXPECT_EQ(events, (std::vector<std::string>{"will explode", "completed", "will destroy"}))
            << c.shrinkDuration;
        // The handlers above hold references to locals of this pass, and recycling drops them
        // before those locals go. The next pass gets this same view back from the queue, so its
        // explosion also tests a reused ball.
        pool->RecycleBallView(&view);
    }
}

TEST_F(WaterBallViewTest, ReuseCutsTheLastUseOff) {
    WaterBallView& view = IdleBall();
    int destroyed = 0, disabled = 0;
    view.BallWillDestroy().Subscribe([&](Engine::Ref<WaterBallView>) { ++destroyed; });
    view.BallOnDisable().Subscribe([&](Rx::Unit) { ++disabled; });
    view.Explode();
    // Stops in the middle of the explosion, with the shrink still running, so recycling has
    // something to cut off.
    Run(0.1);
    pool->RecycleBallView(&view);
    EXPECT_EQ(disabled, 1);
    EXPECT_FALSE(view.gameObject().activeSelf());
    EXPECT_EQ(view.viewState(), State::Hide);
    EXPECT_TRUE(view.GetComponent<Physics2D::BoxCollider2D>()->enabled());
    EXPECT_EQ(view.transform().parent(), &pool->transform());

    // The same view in a new use: the old subscription hears nothing more.
    view.SetTask(MakeTask(2));
    view.Layout({}, false).Subscribe();
    // The still show left the ball in Growing, so it is made Idle by hand.
    view.SetState(State::Idle);
    int newDestroyed = 0;
    // A new subscription is needed because PrepareForReuse replaced the stream; the one from the
    // first use is tied to the old stream.
    view.BallWillDestroy().Subscribe([&](Engine::Ref<WaterBallView>) { ++newDestroyed; });
    view.Explode();
    Run(1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(newDestroyed, 1);
}

TEST_F(WaterBallViewTest, ThePoolReusesOldestFirstAndKeepsAtMostItsCapacity) {
    std::vector<WaterBallView*> views;
    for (int i = 0; i < 5; ++i)
        views.push_back(pool->AcquireWaterBallView());
    for (WaterBallView* v : views) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->commandBuffer, buffer);
    }
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Engine::Ref<WaterBallView> fifth(views[4]);
    for (WaterBallView* v : views)
        pool->RecycleBallView(v);
    // The queue is full and already holds this view, so it must be neither destroyed nor added
    // again.
    pool->RecycleBallView(views[0]);
    EXPECT_EQ(pool->queuedCount(), 4) << "full: the fifth is destroyed, the first not queued twice";
    // The destruction is checked only after a frame has passed, here and after the trim below.
    Frame();
    EXPECT_FALSE(fifth) << "destroyed";

    EXPECT_EQ(pool->AcquireWaterBallView(), views[0]);
    Engine::Ref<WaterBallView> second(views[1]);
    // Views 1, 2 and 3 are waiting at this point; a capacity of 2 removes view 1, the oldest of
    // them.
    pool->SetCapacity(2);
    EXPECT_EQ(pool->queuedCount(), 2);
    Frame();
    EXPECT_FALSE(second) << "trimmed oldest first";
    EXPECT_EQ(pool->AcquireWaterBallView(), views[2]);
    EXPECT_EQ(pool->AcquireWaterBallView(), views[3]);
    // The queue is empty now, so this view has to be built from the template.
    WaterBallView* fresh = pool->AcquireWaterBallView();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->commandBuffer, buffer);
    EXPECT_EQ(fresh->transform().position(), (Engine::Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace Mirelo::HomeScene
