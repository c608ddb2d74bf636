/*
 * Drives a progress bar through time and checks the numbers shown, the events and the streams.
 * RecordingBar sits on the virtual SetProgress and so catches each step of an animation, which
 * lets tests count wraps and look at the last frames. Timings follow from the defaults: 0.2 s of
 * delay plus 0.4 s for each lap. Checks are placed 0.05 s before or after the expected end.
 */
#include "ui/widgets/progressbar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/rx/composite_disposable.h"
#include "ui/widgets/building_progressbar.h"
#include "ui/widgets/non_clip_progressbar.h"
#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

// Records every value shown, then shows it.
class RecordingBar : public Progressbar {
  public:
    // Holds the arguments as passed, before the image limits the fill.
    std::vector<std::pair<float, float>> shown;
    void SetProgress(float value, float max) override {
        shown.emplace_back(value, max);
        Progressbar::SetProgress(value, max);
    }
};

// What a bar's stream delivered.
struct StreamLog {
    // Both stay at their defaults for an animation that was replaced or whose bar was destroyed.
    int values = 0;
    bool completed = false;
};

struct ProgressbarTest : Testing::WidgetsFixture {
    // Members are initialised in the order declared: MakeBar uses fill and text, so both must
    // stand above bar.
    UiKit::Image& fill = MakeImage("Fill");
    Widgets::CountText& text = MakeText("Text");
    RecordingBar& bar = MakeBar();
    Rx::CompositeDisposable subscriptions;
    int maxEvents = 0;

    RecordingBar& MakeBar() {
        auto& b = MakeRect("Bar").gameObject().AddComponent<RecordingBar>();
        b.imagePercentage = fill;
        b.textPercentage = text;
        return b;
    }
    ProgressbarTest() {
        subscriptions.Add(bar.PercentageDidReachMax().Subscribe([this](Rx::Unit) { ++maxEvents; }));
    }
    // The subscription made in the constructor captures this, so it is dropped before the members
    // go.
    ~ProgressbarTest() override { subscriptions.Dispose(); }

    void Watch(const Rx::Observable<Rx::Unit>& stream, StreamLog& log) {
        subscriptions.Add(stream.Subscribe([&log](Rx::Unit) { ++log.values; }, [](Rx::Error) {},
                                           [&log] { log.completed = true; }));
    }
};

TEST(ProgressbarLaps, CountsTheFillsPassed) {
    struct Case {
        float from, target, max;
        int laps;
    };
    // The last row works on floors: 9 / 5 - 2 / 5 + 1 = 1 - 0 + 1 = 2 laps.
    const Case cases[] = {
        {3, 12, 5, 3},    // 3 -> 5, 0 -> 5, 0 -> 2
        {3, 10, 5, 2},    // ends on a multiple: no extra lap
        {0, 5, 5, 1},     //
        {5, 10, 5, 1},    //
        {4, 3, 5, 1},     // backwards within one fill
        {12, 3, 5, 1},    // backwards across fills: at least one
        {0, 3, 0.5f, 1},  // max below 1 truncates to 0
        {0, 3, 0, 1},     // no maximum
        {0, 3, -2, 1},    //
        {2.9f, 9.99f, 5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Progressbar::LapCount(c.from, c.target, c.max), c.laps)
            << c.from << " -> " << c.target << " of " << c.max;
}

TEST_F(ProgressbarTest, ShowsValueOverMaxWithGeneralNumbers) {
    struct Case {
        float value, max;
        float fill;
        const char* text;
    };
    const Case cases[] = {
        {3, 5, 0.6f, "3 / 5"}, {2.5f, 10, 0.25f, "2.5 / 10"},
        {7, 5, 1, "7 / 5"},  // the image clamps
        {0, 0, 0, "0 / 0"},  // no maximum: empty, never NaN
        {3, -1, 0, "3 / -1"},
    };
    for (const Case& c : cases) {
        bar.SetProgress(c.value, c.max);
        EXPECT_FLOAT_EQ(fill.fillAmount(), c.fill) << c.text;
        EXPECT_EQ(text.text(), c.text);
        // The value is kept unclamped: 7 of 5 fills the image to 1 but is still reported as 7.
        EXPECT_EQ(bar.currentValue(), c.value);
    }
}

TEST_F(ProgressbarTest, WrapsAcrossLapsAndEndsPartFull) {
    bar.SetProgress(3, 5);
    bar.SetAnimateTarget(12, 5);
    StreamLog log;
    Watch(bar.AnimateIfNeeded(), log);

    // From 3 to 12 of 5 is three laps, so the end is due at 0.2 + 1.2 = 1.4 s; this stops just
    // short of it.
    Advance(0.2 + 1.2 - 0.05);
    EXPECT_EQ(log.values, 0);
    Advance(0.1);
    EXPECT_EQ(log.values, 1);
    EXPECT_TRUE(log.completed);
    // 12 wraps to 2, which isn't near the maximum, so no event is expected either.
    EXPECT_EQ(text.text(), "2 / 5");
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.4f);
    EXPECT_EQ(maxEvents, 0);

    // Two wraps: the shown value fell from near full back to near empty twice.
    int wraps = 0;
    // A drop of more than half the maximum counts as a wrap. The path from 3 to 12 crosses 5 and
    // 10, hence two.
    for (size_t i = 1; i < bar.shown.size(); ++i)
        if (bar.shown[i].first + 2.5f < bar.shown[i - 1].first) ++wraps;
    EXPECT_EQ(wraps, 2);
}

TEST_F(ProgressbarTest, AnimatingToAMultipleOfMaxEndsFullOnlyThroughAnimateIfNeeded) {
    bar.SetProgress(3, 5);
    bar.SetAnimateTarget(10, 5);
    StreamLog log;
    Watch(bar.AnimateIfNeeded(), log);
    // Two laps from 3 to 10, so 0.8 s after the delay.
    Advance(0.2 + 0.8 + 0.05);
    EXPECT_EQ(log.values, 1);
    EXPECT_EQ(text.text(), "5 / 5");
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1);
    EXPECT_EQ(maxEvents, 1);

    // The flag went with that animation: a direct one ends empty, silently.
    StreamLog direct;
    // Goes on from 10, so one lap to 15. Without the flag the remainder 0 is shown as it is and
    // raises no event.
    Watch(bar.AnimateTo(15, 5), direct);
    Advance(0.2 + 0.4 + 0.05);
    EXPECT_EQ(direct.values, 1);
    EXPECT_EQ(text.text(), "0 / 5");
    EXPECT_EQ(maxEvents, 1);
}

TEST_F(ProgressbarTest, NearlyFullShowsFullOnlyWhileKeepingMax) {
    bar.progressbarEase = Tween::Ease::Linear;
    struct Case {
        bool throughAnimateIfNeeded;
        float lastStep;
    };
    // Linear easing with a target inside the 0.05 margin. While the maximum is kept, a step above
    // 4.95 is recorded as 5; otherwise 4.97 is recorded unchanged.
    for (Case c : {Case{true, 5}, Case{false, 4.97f}}) {
        bar.SetProgress(0, 5);
        bar.shown.clear();
        bar.SetAnimateTarget(4.97f, 5);
        if (c.throughAnimateIfNeeded)
            bar.AnimateIfNeeded();
        else
            bar.AnimateTo(4.97f, 5);
        Advance(0.2 + 0.4 + 0.05);
        ASSERT_GE(bar.shown.size(), 2u);
        // The tween's last step, then the end.
        EXPECT_FLOAT_EQ(bar.shown[bar.shown.size() - 2].first, c.lastStep);
        // The end handler only lifts remainders near 0, so 4.97 is shown in both cases.
        EXPECT_FLOAT_EQ(bar.shown.back().first, 4.97f);
    }
    // 4.97 is within the margin of 5: both ends count as full.
    EXPECT_EQ(maxEvents, 2);
}

TEST_F(ProgressbarTest, ASecondAnimationSilencesTheFirstAndGoesOnFromTheValueReached) {
    bar.progressbarEase = Tween::Ease::Linear;
    bar.SetProgress(3, 5);
    StreamLog first;
    Watch(bar.AnimateTo(12, 5), first);
    Advance(0.2 + 0.6);  // halfway through 1.2 s: 3 + 9 / 2
    EXPECT_NEAR(bar.currentAnimateValue(), 7.5f, 0.01f);

    StreamLog second;
    Watch(bar.AnimateTo(14, 5), second);
    // Unwrapped: 7.5, not 2.5; two laps from 7 to 14.
    EXPECT_NEAR(bar.currentAnimateValue(), 7.5f, 0.01f);
    // 14 / 5 - 7 / 5 + 1 = 2 laps, so the second animation lasts 0.8 s after a fresh delay.
    Advance(0.2 + 0.8 - 0.05);
    EXPECT_EQ(second.values, 0);
    Advance(0.1);
    EXPECT_EQ(second.values, 1);
    EXPECT_TRUE(second.completed);
    EXPECT_EQ(text.text(), "4 / 5");

    // Long enough for the first animation to have finished, had it still been running.
    Advance(2);
    EXPECT_EQ(first.values, 0);
    EXPECT_FALSE(first.completed);
}

TEST_F(ProgressbarTest, NoMaximumEndsAtOnceWithoutATween) {
    StreamLog log;
    Watch(bar.AnimateTo(3, 0), log);
    EXPECT_EQ(log.values, 1);
    EXPECT_TRUE(log.completed);
    EXPECT_EQ(text.text(), "3 / 0");
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0);
    // One direct SetProgress call and no more after a second of time shows that no tween was
    // started.
    EXPECT_EQ(bar.shown.size(), 1u);
    Advance(1);
    EXPECT_EQ(bar.shown.size(), 1u);
    EXPECT_EQ(maxEvents, 0);
}

TEST_F(ProgressbarTest, DisablingMakesTheNextAnimationStartFromTheShownValue) {
    bar.progressbarEase = Tween::Ease::Linear;
    bar.SetProgress(3, 5);
    bar.AnimateTo(12, 5);
    Advance(0.2 + 0.6);  // animated 7.5, shown 2.5
    bar.SetEnabled(false);
    // Disabling forgets the unwrapped 7.5, so the next animation can only start from the 2.5 on
    // display.
    EXPECT_EQ(bar.currentAnimateValue(), -1);
    bar.SetEnabled(true);
    bar.AnimateTo(14, 5);
    EXPECT_NEAR(bar.currentAnimateValue(), 2.5f, 0.01f);
}

TEST_F(ProgressbarTest, DestroyingTheBarEndsItsAnimation) {
    StreamLog stream;
    Watch(bar.AnimateTo(4, 5), stream);
    Engine::Object::Destroy(bar.gameObject());
    Advance(1);
    EXPECT_EQ(stream.values, 0);
    // The stream's record has another name here so that log still means the fixture's log. Any
    // message, such as one from a callback reaching the destroyed bar, fails the test.
    for (const auto& m : log.Messages())
        ADD_FAILURE() << m.condition;
}

TEST_F(ProgressbarTest, FadesTheGroupAndDeactivatesAfterFadingOut) {
    auto& group = bar.gameObject().AddComponent<UiKit::CanvasGroup>();
    bar.canvasGroup = group;
    bar.initialAlpha = 0.25f;
    // One frame lets Start run and apply initialAlpha.
    Frame(kFrame);
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f);

    std::vector<std::string> order;
    bar.FadeOut([&] { order.push_back(bar.gameObject().activeSelf() ? "active" : "inactive"); });
    // Covers the default fade of 0.3 s with some to spare.
    Advance(0.4);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    // The callback saw the object still active, so deactivation comes after it.
    EXPECT_EQ(order, std::vector<std::string>{"active"});
    EXPECT_FALSE(bar.gameObject().activeSelf());

    bar.FadeIn([&] { order.push_back("in"); });
    EXPECT_TRUE(bar.gameObject().activeSelf());
    Advance(0.4);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    EXPECT_EQ(order.back(), "in");
}

}  // namespace
}  // namespace Mirelo
