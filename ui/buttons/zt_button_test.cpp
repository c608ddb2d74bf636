/*
 * Checks the button's press, release, fade and start behaviour by sending pointer events through
 * the real event system. The button, the animator, the bus and the click subscriber write to one
 * shared journal, so comparing it checks the order of effects as well as their presence.
 * TakeJournal() empties it between steps. ZtButtonTest works on a button that has already started,
 * while ZtButtonStartTest leaves adding the button to each test, so that language, alpha and
 * canvas group can be set before the first frame.
 */
#include "ui/buttons/zt_button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/uikit/canvas_group.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/scroll_rect.h"
#include "ui/buttons/zt_button_test_support.h"

namespace Mirelo {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;
using Testing::ManualAnimator;
using Testing::RecordingDelegate;
using Testing::SoundButton;

// The object is declared first because the two components are added to it while the members are
// initialised in order. The animator finishes a change only when Complete() is called, so the
// tests see states as they are written, not as they finish.
struct ZtButtonTest : Testing::ButtonFixture {
    Engine::GameObject& go = MakeButtonObject();
    SoundButton& button = go.AddComponent<SoundButton>(container, journal);
    ManualAnimator& animator = go.AddComponent<ManualAnimator>(journal);
    int clicks = 0;

    ZtButtonTest() {
        button._backgroundImage = background;
        button._iconImage = icon;
        subscriptions.Add(button.ButtonDidClick().Subscribe([this](Rx::Unit) {
            ++clicks;
            journal.push_back("click");
        }));
        Frame(0.01);  // the button starts
    }
};

// The bus hears of the click before the stream's subscribers do, and the state goes back only
// after both. No state was set before this press, so the release falls back to the default,
// Enabled. Going back is itself a state change, which is why previousState() reads Hovered at the
// end.
TEST_F(ZtButtonTest, PressPlaysSoundAndReleaseOnTheButtonPublishesBeforeTheStreamThenGoesBack) {
    Press(kOnButton);
    EXPECT_THAT(TakeJournal(), ElementsAre("animator hovered/2", "sound tap"));
    Release(kOnButton);
    EXPECT_THAT(TakeJournal(), ElementsAre("bus ButtonDidClick", "click", "animator enabled/0"));
    ASSERT_EQ(busEvents.size(), 1u);
    const auto* context = busEvents[0].context.As<Engine::Ref<UIComponent>>();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->Get(), &button);
    EXPECT_THAT(busEvents[0].args, IsEmpty());
    EXPECT_EQ(button.state(), ZtButtonState::Enabled);
    EXPECT_EQ(button.previousState(), ZtButtonState::Hovered);
}

// Each case presses on the button and differs only in where the pointer is released. A child such
// as the icon counts as the button, while elsewhere the press ends with neither a bus event nor a
// click.
TEST_F(ZtButtonTest, OnlyAReleaseOverTheButtonOrItsChildrenClicks) {
    struct Case {
        const char* where;
        Engine::Vector2 release;
        bool clicks;
    };
    const Case cases[] = {{"button", kOnButton, true},
                          {"icon child", kOnIcon, true},
                          {"unrelated object", kOnOther, false},
                          {"nothing", kOnNothing, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        clicks = 0;
        busEvents.clear();
        Tap(kOnButton, c.release);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        EXPECT_EQ(busEvents.size(), c.clicks ? 1u : 0u);
        EXPECT_EQ(button.state(), ZtButtonState::Enabled);  // back in every case
    }
}

// The scroll view sits on the canvas above the button and takes over once the pointer has moved
// past the drag threshold. The pointer is still over the button at the release, so position alone
// would make the drag a click.
TEST_F(ZtButtonTest, PressThatAScrollViewTakesForADragNeverClicks) {
    canvas->gameObject().AddComponent<UiKit::ScrollRect>();
    struct Case {
        const char* gesture;
        float moveBy;  // pixels, within the button
        bool clicks;
    };
    const float threshold = UiKit::EventSystem::Current().pixelDragThreshold();
    const Case cases[] = {{"tap", 0, true},
                          {"jitter below the drag threshold", threshold / 2, true},
                          {"drag", threshold + 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        clicks = 0;
        busEvents.clear();
        // Starts 20 pixels left of the usual point to leave room for the move to the right.
        const Engine::Vector2 from{kOnButton.x - 20, kOnButton.y};
        const Engine::Vector2 to{from.x + c.moveBy, from.y};
        Press(from);
        UiKit::EventSystem::Current().PointerMove(0, to);
        UiKit::EventSystem::Current().PointerUp(0, to);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        EXPECT_EQ(busEvents.size(), c.clicks ? 1u : 0u);
        EXPECT_EQ(button.state(), ZtButtonState::Enabled);  // the press ends either way
    }
}

// In the first two stories the second finger must leave no trace, so the journal equals that of a
// single tap. In the third, finger 0 goes down, the button is hidden, and the release is missed.
// Finger 1 must then be able to press, or the button would stay held by a finger that is long
// gone.
TEST_F(ZtButtonTest, OnlyTheFirstOfSeveralFingersPressesAndClicks) {
    struct Step {
        char op;  // 'd' down, 'u' up, 'h' / 's' enable the button false / true
        int finger;
        Engine::Vector2 at;
    };
    struct Case {
        const char* story;
        std::vector<Step> steps;
        std::vector<std::string> journal;
    };
    const std::vector<std::string> tap = {"animator hovered/2", "sound tap", "bus ButtonDidClick",
                                          "click", "animator enabled/0"};
    const Case cases[] = {
        {"the second finger lifts first",
         {{'d', 0, kOnButton}, {'d', 1, kOnIcon}, {'u', 1, kOnIcon}, {'u', 0, kOnButton}},
         tap},
        {"the first finger lifts first",
         {{'d', 0, kOnButton}, {'d', 1, kOnIcon}, {'u', 0, kOnButton}, {'u', 1, kOnIcon}},
         tap},
        {"a press whose release the hidden button missed holds nothing",
         {{'d', 0, kOnButton},
          {'h', 0, {}},
          {'u', 0, kOnButton},
          {'s', 0, {}},
          {'d', 1, kOnButton},
          {'u', 1, kOnButton}},
         {"animator hovered/2", "sound tap", "animator disabled/1", "animator enabled/0",
          "animator hovered/2", "sound tap", "bus ButtonDidClick", "click", "animator enabled/0"}},
    };
    auto& events = UiKit::EventSystem::Current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // Gives every story the same resting state, to which its release returns; the journal line
        // this writes is thrown away next.
        button.SetState(ZtButtonState::Enabled, false);
        TakeJournal();
        for (const Step& step : c.steps) {
            switch (step.op) {
                case 'd':
                    events.PointerDown(step.finger, step.at);
                    break;
                case 'u':
                    events.PointerUp(step.finger, step.at);
                    break;
                case 'h':
                    button.SetEnable(false);
                    break;
                case 's':
                    button.SetEnable(true);
                    break;
            }
        }
        EXPECT_EQ(TakeJournal(), c.journal);
        EXPECT_EQ(button.state(), ZtButtonState::Enabled);
    }
}

// The value 7 matches no enumerator and must stay silent, as must any type when playSound is off.
TEST_F(ZtButtonTest, PressSoundFollowsSoundTypeAndPlaySound) {
    struct Case {
        bool playSound;
        ZtButtonSoundType type;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {{true, ZtButtonSoundType::Normal, {"sound tap"}},
                          {true, ZtButtonSoundType::Close, {"sound cancel"}},
                          {false, ZtButtonSoundType::Close, {}},
                          {true, static_cast<ZtButtonSoundType>(7), {}}};
    for (const Case& c : cases) {
        button.playSound = c.playSound;
        button.soundType = c.type;
        TakeJournal();
        Tap(kOnButton, kOnButton);
        std::vector<std::string> sounds;
        // Only the sound lines are compared, since each tap also writes animator, bus and click
        // lines.
        for (const auto& line : journal)
            if (line.starts_with("sound")) sounds.push_back(line);
        EXPECT_EQ(sounds, c.sounds)
            << "playSound " << c.playSound << " type " << static_cast<int>(c.type);
    }
}

// The state stays null because starting the button sets none; the first accepted press would be
// the first to write one.
TEST_F(ZtButtonTest, NotInteractableIgnoresPressAndRelease) {
    button.interactable = false;
    Tap(kOnButton, kOnButton);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(button.state(), nullptr);
}

// The release is ignored as a whole, including the step back to the previous state, so the button
// stays Hovered until something else sets its state.
TEST_F(ZtButtonTest, SwitchedOffBetweenPressAndReleaseKeepsThePressedLook) {
    Press(kOnButton);
    button.interactable = false;
    TakeJournal();
    Release(kOnButton);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(button.state(), ZtButtonState::Hovered);
}

// With the sound off, the journal holds just the two state changes, marked as not animated, and
// the click between them.
TEST_F(ZtButtonTest, ShowAnimationIsTheAnimatedFlagOfPressAndRelease) {
    button.showAnimation = false;
    button.playSound = false;
    Tap(kOnButton, kOnButton);
    EXPECT_THAT(journal, ElementsAre("animator hovered/2 (not animated)", "bus ButtonDidClick",
                                     "click", "animator enabled/0 (not animated)"));
}

// The missing "(not animated)" mark shows that SetEnable animates the change. Enabling must also
// reactivate the object, not just write the state.
TEST_F(ZtButtonTest, EnableWritesStateAnimatedAndShowsOrHides) {
    Press(kOnButton);
    TakeJournal();
    button.SetEnable(false);
    EXPECT_THAT(journal, ElementsAre("animator disabled/1"));
    EXPECT_EQ(button.state(), ZtButtonState::Disabled);
    EXPECT_FALSE(go.activeSelf());
    button.SetEnable(true);
    EXPECT_EQ(button.state(), ZtButtonState::Enabled);
    EXPECT_TRUE(go.activeSelf());
}

// The release reads previousState() only after the subscribers have run. The press sets Hovered,
// the subscriber sets Disabled with Hovered as its previous state, and the release then goes back
// to Hovered. The object stays inactive, because only SetEnable touches that.
TEST_F(ZtButtonTest, ClickSubscriberThatDisablesLeavesAHiddenButtonInHoveredState) {
    subscriptions.Add(
        button.ButtonDidClick().Subscribe([this](Rx::Unit) { button.SetEnable(false); }));
    Tap(kOnButton, kOnButton);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(button.state(), ZtButtonState::Hovered);
    EXPECT_EQ(button.previousState(), ZtButtonState::Disabled);
}

// The button is gone when the emission returns, so the release must not touch its members or state
// afterwards. The journal therefore ends at "click", with no change back to enabled.
TEST_F(ZtButtonTest, ClickSubscriberMayDestroyTheButtonAtOnce) {
    subscriptions.Add(button.ButtonDidClick().Subscribe(
        [this](Rx::Unit) { Engine::Object::DestroyImmediate(go); }));
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("animator hovered/2", "sound tap", "bus ButtonDidClick", "click"));
}

// The Disabled state alone does not block a press; only interactable does. The tap goes through
// Hovered and returns to Disabled rather than to the default.
TEST_F(ZtButtonTest, ReleaseGoesBackToTheStateBeforeThePress) {
    button.SetState(ZtButtonState::Disabled, false);
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(button.state(), ZtButtonState::Disabled);
}

// The manual animator holds the change open, so the 2 for Hovered is published only once
// Complete() is called.
TEST_F(ZtButtonTest, CompletedChangesPublishWithADelegate) {
    go.AddComponent<RecordingDelegate>(journal);
    Press(kOnButton);
    animator.Complete();
    EXPECT_THAT(PublishedStates(), ElementsAre(2));
}

TEST_F(ZtButtonTest, ColoursSetBackgroundAndIcon) {
    // 16711680 is 0xFF0000, so red is 1 and the other channels are 0.
    button.SetBackgroundColor(16711680);
    EXPECT_EQ(background->color(), Engine::Color(1, 0, 0, 1));
    button.SetBackgroundColor(static_cast<int>(0x2000FF00));  // top byte ignored
    EXPECT_EQ(background->color(), Engine::Color(0, 1, 0, 1));
    button.SetButtonColor(0x0000FF);
    EXPECT_EQ(icon->color(), Engine::Color(0, 0, 1, 1));
    // The Color overload keeps the alpha it is given, unlike the integer one, which sets it to 1.
    button.SetButtonColor(Engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(icon->color(), Engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
    button.SetIconEnable(false);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    button.SetIconEnable(true);
    EXPECT_TRUE(icon->gameObject().activeSelf());
}

// The click at 0 passes and closes the gate for 0.5 seconds, so those at 0.2 and 0.4 are dropped
// and the one at 0.6 passes, which makes two. With the time scale at zero, a gate on scaled time
// would never open again.
TEST_F(ZtButtonTest, ThrottledClickPassesTheFirstClickOfEachHalfSecondWhileTimeIsStopped) {
    runtime.loop().SetTimeScale(0);
    int passed = 0;
    subscriptions.Add(button.ThrottledClick().Subscribe([&](Rx::Unit) { ++passed; }));
    const double frames[] = {0, 0.2, 0.2, 0.2};  // clicks at 0, 0.2, 0.4, 0.6
    for (double dt : frames) {
        Frame(dt);
        Tap(kOnButton, kOnButton);
    }
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(passed, 2);
}

struct ZtButtonStartTest : Testing::ButtonFixture {
    Engine::GameObject& go = MakeButtonObject();
};

// In Arabic the hook runs once directly at start and once for the replayed flag, which makes 2; in
// English only the replay runs it, which makes 1. Setting the same language again adds nothing,
// and switching direction adds exactly one call, delivered by the next frame.
TEST_F(ZtButtonStartTest, RightToLeftHookRunsTwiceAroundStartInRtlOnceInLtrThenPerChange) {
    struct Case {
        const char* language;
        int atStart;
    };
    for (const Case& c : {Case{"ar", 2}, Case{"en", 1}}) {
        SCOPED_TRACE(c.language);
        localization().UpdateCurrentLanguageCode(c.language);
        Engine::GameObject& object = MakeButtonObject(c.language);
        auto& button = object.AddComponent<SoundButton>(container, journal);
        Frame(0.01);
        EXPECT_EQ(button.rtlLayouts, c.atStart);
        localization().UpdateCurrentLanguageCode(c.language);  // no change
        localization().UpdateCurrentLanguageCode(std::string(c.language) == "ar" ? "en" : "ar");
        Frame(0.01);
        EXPECT_EQ(button.rtlLayouts, c.atStart + 1);
        // Ends this button's subscription before the next language is set.
        Engine::Object::DestroyImmediate(object);
    }
}

TEST_F(ZtButtonStartTest, StartAppliesInitialAlphaToTheCanvasGroup) {
    auto& group = go.AddComponent<UiKit::CanvasGroup>();
    auto& button = go.AddComponent<SoundButton>(container, journal);
    // Has to be set before the first frame, in which Start copies it to the group.
    button.initialAlpha = 0.25f;
    Frame(0.01);
    EXPECT_THAT(group.alpha(), FloatEq(0.25f));
    EXPECT_EQ(button.canvasGroup(), &group);
}

TEST_F(ZtButtonStartTest, FadesRunOnScaledTimeAndFadeOutHidesAfterItsCallback) {
    auto& group = go.AddComponent<UiKit::CanvasGroup>();
    auto& button = go.AddComponent<SoundButton>(container, journal);
    Frame(0.01);
    bool activeInCallback = false;
    button.FadeOut([&] { activeInCallback = go.activeSelf(); });
    runtime.loop().SetTimeScale(0);
    Frames(5, 0.1);
    EXPECT_THAT(group.alpha(), FloatEq(1));
    runtime.loop().SetTimeScale(1);
    Frames(2, 0.1);
    EXPECT_THAT(group.alpha(), FloatEq(1.0f / 3));
    Frames(2, 0.1);
    EXPECT_THAT(group.alpha(), FloatEq(0));
    EXPECT_TRUE(activeInCallback);
    EXPECT_FALSE(go.activeSelf());

    bool fadedIn = false;
    button.FadeIn([&] { fadedIn = true; });
    // The object is active as soon as FadeIn returns, before any frame has run.
    EXPECT_TRUE(go.activeSelf());
    Frames(4, 0.1);
    EXPECT_THAT(group.alpha(), FloatEq(1));
    EXPECT_TRUE(fadedIn);
}

TEST_F(ZtButtonStartTest, FadeWithoutCanvasGroupStillEnds) {
    auto& button = go.AddComponent<SoundButton>(container, journal);
    bool done = false;
    button.FadeOut([&] { done = true; });
    // One frame of 0.01 seconds is far shorter than fadeDuration, so an end here shows that the
    // wait is skipped when there is nothing to fade. The callback and the hiding still take place.
    Frame(0.01);
    EXPECT_TRUE(done);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "no canvas group"));
}

}  // namespace
}  // namespace Mirelo
