// TweenAnimator: one tween per state, restarted on Play; a newer Play kills
// the running tween.
#include "ui/views/tween_animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/rx/test_recorder.h"
#include "platform/tween/tween.h"

namespace Tavrinex::Navigation {
namespace {

using Rx::Testing::Events;
using Rx::Testing::Recorder;

// Drives the animator by hand-fed frames, with a plain float as the animated value. The clock is
// declared before the runtime, which holds a pointer to it, and so is destroyed after it.
struct TweenAnimatorTest : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime runtime{Engine::RuntimeOptions{.clock = &clock}};
    float alpha = 0;
    TweenAnimator animator;

    // Fades to `to` over 0.3 s after `delay`.
    Tween::TweenHandle Fade(float to, float delay) {
        // Auto-kill is off so that a finished tween stays usable for another Restart.
        Tween::TweenHandle t =
            Tween::To([this] { return alpha; }, [this](float v) { alpha = v; }, to, 0.3f)
                .SetDelay(delay)
                .SetAutoKill(false);
        return t;
    }
    void Frame(double dt) { runtime.loop().Frame(dt); }
};

TEST_F(TweenAnimatorTest, PlayRestartsTheStatesTweenWithItsDelayAndGivesTheStateAtItsEnd) {
    animator.SetTween(IAnimator::Open, Fade(1, 0.15f));
    // Longer than the 0.45 s that delay and fade take together, so a tween left running would have
    // moved alpha.
    Frame(0.5);
    EXPECT_EQ(alpha, 0);  // paused once registered

    Recorder<int> open;
    open.SubscribeTo(animator.Play(IAnimator::Open));
    Frame(0.1);
    EXPECT_EQ(alpha, 0);  // still in its delay
    // 0.3 s after Play: the 0.15 s delay is over and the fade is about halfway.
    Frame(0.2);
    EXPECT_GT(alpha, 0);
    EXPECT_TRUE(open.events().empty());
    // 0.5 s after Play, past the end at 0.45 s, so the state arrives, followed by completion.
    Frame(0.2);
    EXPECT_EQ(alpha, 1);
    EXPECT_EQ(open.events(), (Events{"1", "C"}));
}

TEST_F(TweenAnimatorTest, ANewerPlayKillsTheRunningTweenWhoseStreamEndsWithoutAValue) {
    animator.SetTween(IAnimator::Open, Fade(1, 0));
    animator.SetTween(IAnimator::Close, Fade(0, 0));
    Recorder<int> open, close, idle;
    open.SubscribeTo(animator.Play(IAnimator::Open));
    Frame(0.1);
    close.SubscribeTo(animator.Play(IAnimator::Close));
    // The kill ends the first stream at once, without waiting for a frame.
    EXPECT_EQ(open.events(), (Events{"C"}));
    Frame(0.1);
    idle.SubscribeTo(animator.Play(IAnimator::Idle));  // no tween: at once
    EXPECT_EQ(idle.events(), (Events{"0", "C"}));
    // Idle has no tween, yet playing it killed the Close tween.
    EXPECT_EQ(close.events(), (Events{"C"}));
    // The killed fade must neither go on nor jump to its target.
    const float held = alpha;
    Frame(0.5);
    EXPECT_EQ(alpha, held);
}

TEST_F(TweenAnimatorTest, AStateTakesOneTween) {
    animator.SetTween(IAnimator::Open, Fade(1, 0));
    EXPECT_THROW(animator.SetTween(IAnimator::Open, Fade(1, 0)), std::invalid_argument);
}

}  // namespace
}  // namespace Tavrinex::Navigation
