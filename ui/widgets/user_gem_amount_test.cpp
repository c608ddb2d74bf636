/*
 * Tests the counter's texts and colours, then its flight, bounce and fades on the fixture's manual
 * clock. Animations start on the counter, Advance steps whole frames past or just short of their
 * default durations, and a StreamLog shows what each stream has reported by then. Completing with
 * no value marks an animation that was cut short.
 */
#include "ui/widgets/user_gem_amount.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/transform.h"
#include "platform/rx/composite_disposable.h"
#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

constexpr Gfx::Color32 kNormal{10, 20, 30, 255}, kMax{250, 0, 0, 255};

struct StreamLog {
    int values = 0;
    bool completed = false;
};

struct UserGemAmountTest : Testing::WidgetsFixture {
    UiKit::Image& gem = MakeImage("Gem");
    UiKit::Image& flying = MakeImage("Flying");
    Widgets::CountText& amount = MakeText("Amount");
    Widgets::CountText& maxText = MakeText("Max");
    // Must follow the images and texts, which MakeCounter hands to the counter as it is
    // initialised.
    UserGemAmount& counter = MakeCounter();
    Rx::CompositeDisposable subscriptions;

    UserGemAmount& MakeCounter() {
        auto& c = MakeRect("Counter").gameObject().AddComponent<UserGemAmount>();
        c.imageGem = gem;
        c.imageGemForReceiving = flying;
        c.textGemAmount = amount;
        c.textMaxAmount = maxText;
        c.SetTextColor(kNormal, kMax);
        return c;
    }
    UserGemAmountTest() {
        // A z other than 0 shows that the landing takes the gem's whole position.
        gem.transform().SetPosition({4, 5, 6});
        flying.gameObject().SetActive(false);
    }
    ~UserGemAmountTest() override { subscriptions.Dispose(); }

    // The callbacks keep a reference to the log, so it has to outlive whatever the stream can
    // still send.
    void Watch(const Rx::Observable<Rx::Unit>& stream, StreamLog& log) {
        subscriptions.Add(stream.Subscribe([&log](Rx::Unit) { ++log.values; }, [](Rx::Error) {},
                                           [&log] { log.completed = true; }));
    }
};

TEST_F(UserGemAmountTest, ShowsTheMaximumOnlyWhileHeadingForIt) {
    struct Case {
        int max, target, amount;
        bool maxShown;
        Gfx::Color32 color;
    };
    // Target against maximum decides whether "/10" shows; amount against maximum decides the
    // colour. The two tests are independent, and -1 turns both off.
    const Case cases[] = {
        {10, 12, 9, true, kNormal},     {10, 12, 10, true, kMax},
        {10, 8, 10, false, kMax},  // at the maximum but not heading past it
        {10, 9, 3, false, kNormal},     {-1, 12, 9, false, kNormal},
        {-1, 100, 100, false, kNormal},
    };
    for (const Case& c : cases) {
        counter.MaxAmount = c.max;
        counter.TargetAmount = c.target;
        counter.SetGemAmount(c.amount);
        EXPECT_EQ(counter.GemAmount(), c.amount);
        EXPECT_EQ(amount.text(), std::to_string(c.amount));
        EXPECT_EQ(maxText.gameObject().activeSelf(), c.maxShown) << c.max << " " << c.target;
        if (c.maxShown) {
            EXPECT_EQ(maxText.text(), "/" + std::to_string(c.max));
        }
        EXPECT_EQ(amount.color(), Widgets::ToColor(c.color)) << c.amount << " of " << c.max;
    }
}

TEST_F(UserGemAmountTest, AFlightLandsOnTheGemThenBounces) {
    StreamLog flight;
    Watch(counter.PlayReceiveGemAnimation({-3, 7, 9}), flight);
    EXPECT_TRUE(flying.gameObject().activeSelf());
    // The start's z of 9 is dropped.
    EXPECT_EQ(flying.transform().position(), Engine::Vector3(-3, 7, 0));
    // 15 frames, half of the 0.5 s flight; the 18 that follow bring it to 0.55 s, past the
    // landing.
    Advance(0.25);
    EXPECT_EQ(flight.values, 0);
    Advance(0.3);
    EXPECT_EQ(flight.values, 1);
    EXPECT_TRUE(flight.completed);
    EXPECT_FALSE(flying.gameObject().activeSelf());
    EXPECT_EQ(flying.transform().position(), Engine::Vector3(4, 5, 6));

    // Then the bounce: up to 1 + bounceScale and back over bounceDuration.
    float largest = 1;
    // 70 frames are about 1.17 s, enough for the whole 1 s bounce, and sampling each one catches
    // the peak near its middle.
    for (int i = 0; i < 70; ++i) {
        Frame(kFrame);
        largest = std::max(largest, counter.transform().localScale().x);
    }
    EXPECT_NEAR(largest, 1.5f, 0.01f);
    EXPECT_NEAR(counter.transform().localScale().x, 1, 1e-4f);
}

TEST_F(UserGemAmountTest, ANewFlightCutsThePreviousOneShort) {
    StreamLog first, second;
    Watch(counter.PlayReceiveGemAnimation({0, 0, 0}), first);
    Advance(0.1);
    Watch(counter.PlayReceiveGemAnimation({10, 10, 0}), second);
    EXPECT_EQ(first.values, 0);
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(second.values, 0);

    // The first flight would have landed at 0.5 s.
    Advance(0.45);
    // 0.55 s after the first start but only 0.45 s into the second flight, so neither may have
    // reported a landing.
    EXPECT_EQ(second.values, 0);
    EXPECT_TRUE(flying.gameObject().activeSelf());
    Advance(0.1);
    EXPECT_EQ(second.values, 1);
    EXPECT_TRUE(second.completed);
    EXPECT_EQ(first.values, 0);
}

TEST_F(UserGemAmountTest, ANewBounceCutsThePreviousOneShort) {
    StreamLog first, second;
    Watch(counter.Bounce(), first);
    Advance(0.5);
    Watch(counter.Bounce(), second);
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(first.values, 0);
    Advance(0.45);
    EXPECT_EQ(second.values, 0);
    // The second bounce is at x = 0.45, a scale of about 1.49. The first would be at 0.95 by now,
    // about 1.08, so the 1.1 limit tells them apart.
    EXPECT_GT(counter.transform().localScale().x, 1.1f);
    // Brings the second bounce to 1.05 s, just past its end.
    Advance(0.6);
    EXPECT_EQ(second.values, 1);
    EXPECT_NEAR(counter.transform().localScale().x, 1, 1e-4f);
}

TEST_F(UserGemAmountTest, FadingOutDeactivatesThenReportsTheEnd) {
    auto& group = counter.gameObject().AddComponent<UiKit::CanvasGroup>();
    counter.canvasGroup = group;
    std::vector<bool> finished;
    subscriptions.Add(counter.isFadeoutFinish().Subscribe([&](bool f) {
        finished.push_back(f);
        if (f) {
            EXPECT_FALSE(counter.gameObject().activeSelf());
        }
    }));
    counter.FadeOut();
    // 21 frames, a little over the 0.3 s fade.
    Advance(0.35);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    counter.FadeIn();
    EXPECT_TRUE(counter.gameObject().activeSelf());
    Advance(0.35);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    // The first false is the current value, delivered on subscribing; true comes from the finished
    // fade-out and the last false from FadeIn, at its start.
    EXPECT_EQ(finished, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace Mirelo
