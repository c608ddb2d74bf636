/*
 * Drives the Animation component through whole frames and checks where playback stands. The test
 * clips move x to equal their own time, so the object's x tells which second of the clip was
 * written last. The cases cover wrap modes and which of them wins, end events, Play and Stop,
 * sampling by hand, and what disabling, replacing or removing a clip does to a running player.
 */
#include "platform/anim/animation.h"

#include <gtest/gtest.h>

#include "platform/anim/anim_test_support.h"

namespace Anim {
namespace {

using Testing::AnimFixture;
using Testing::EventCall;
using Testing::EventRecorder;
using Testing::TimeClip;

struct AnimationFixture : AnimFixture {
    Engine::GameObject& go = Make("Intro");
    Animation& animation = go.AddComponent<Animation>();
    float x() const { return go.transform().localPosition().x; }
};

struct WrapCase {
    WrapMode wrap;
    float x;
    bool playing;
};

// After 1.25 s a loop stands at 1.25 - 1 = 0.25, and a ping-pong is 0.25 s into its way back, at
// 0.75.
TEST_F(AnimationFixture, WrapModesMapPlaybackTimeOntoTheClip) {
    // 1.25 s of a 1 s clip whose x is its time.
    const WrapCase cases[] = {{WrapMode::Default, 1, false},  // Once: end written, then stopped
                              {WrapMode::Once, 1, false},
                              {WrapMode::Loop, 0.25f, true},
                              {WrapMode::PingPong, 0.75f, true},
                              {WrapMode::ClampForever, 1, true}};
    for (const auto& c : cases) {
        // Adding under a name already taken replaces the state, so each row starts stopped at time
        // 0.
        animation.AddClip(TimeClip("c", 1, c.wrap), "c");
        ASSERT_TRUE(animation.Play("c"));
        Frames(5, 0.25);
        SCOPED_TRACE(WrapModeName(c.wrap));
        EXPECT_NEAR(x(), c.x, 1e-5f);
        EXPECT_EQ(animation.isPlaying(), c.playing);
        EXPECT_EQ(animation.IsPlaying("c"), c.playing);
    }
}

// Both halves play 1.25 s. "plain" ends at 0.25 through the component's Loop; "ping" would stand
// at 0.75 by its clip's PingPong, so an x of 1 shows that the state's ClampForever was used.
TEST_F(AnimationFixture, TheStateWrapModeWinsOverTheClipsAndTheComponents) {
    animation.wrapMode = WrapMode::Loop;
    animation.AddClip(TimeClip("plain", 1), "plain");  // Default: the component's Loop
    animation.AddClip(TimeClip("ping", 1, WrapMode::PingPong), "ping");
    animation.Play("plain");
    Frames(5, 0.25);
    EXPECT_NEAR(x(), 0.25f, 1e-5f);
    animation.GetState("ping")->SetWrapMode(WrapMode::ClampForever);
    animation.Play("ping");
    Frames(5, 0.25);
    EXPECT_NEAR(x(), 1, 1e-5f);
}

TEST_F(AnimationFixture, AOnceClipFiresItsEndEventStopsAndPlaysAgainFromTheStart) {
    auto& recorder = go.AddComponent<EventRecorder>();
    animation.AddClip(TimeClip("close_7", 0.5f, WrapMode::Once, {{0.5f, "OnAnimatorComplete", 2}}));
    animation.Play("close_7");
    // The second frame ends the clip; the last two must neither fire again nor move x. Stopping
    // rewinds the state's time to 0 but leaves the end pose.
    Frames(4, 0.25);
    EXPECT_EQ(recorder.calls, (std::vector<EventCall>{{"OnAnimatorComplete", 2}}));
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.GetState("close_7")->time(), 0);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    animation.Play("close_7");
    Frame(0.25);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    Frame(0.25);
    EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST_F(AnimationFixture, PlayStopsTheOthersAndAPlayingClipGoesOn) {
    animation.AddClip(TimeClip("a", 2), "a");
    animation.AddClip(TimeClip("b", 2), "b");
    animation.Play("a");
    Frame(0.5);
    // Play on the clip already playing does not rewind it: 0.5 + 0.5 gives 1.
    animation.Play("a");
    Frame(0.5);
    EXPECT_FLOAT_EQ(x(), 1);
    animation.Play("b");
    EXPECT_FALSE(animation.IsPlaying("a"));
    EXPECT_EQ(animation.GetState("a")->time(), 0);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x(), 0.5f);

    // A failed Play returns false each time, is logged once and leaves "b" playing.
    EXPECT_FALSE(animation.Play("nope"));
    EXPECT_FALSE(animation.Play("nope"));
    EXPECT_EQ(Warnings("no clip 'nope'"), 1u);
    EXPECT_TRUE(animation.IsPlaying("b"));

    animation.Stop();
    Frame(0.5);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationFixture, TheDefaultClipIsAddedAndPlayedAutomatically) {
    auto& other = Make("Auto").AddComponent<Animation>();
    // Set after AddComponent but before the first frame, which is when the component picks up its
    // default clip.
    other.clip = TimeClip("auto", 1, WrapMode::Loop);
    Frame(0.25);  // starts this frame, stepped by it
    EXPECT_TRUE(other.IsPlaying("auto"));
    EXPECT_EQ(other.GetClip("auto"), other.clip);
    EXPECT_NEAR(other.transform().localPosition().x, 0.25f, 1e-5f);
    EXPECT_FALSE(animation.Play());  // no default clip here
}

TEST_F(AnimationFixture, SampleShowsAFrameWithoutPlayingOrEvents) {
    auto& recorder = go.AddComponent<EventRecorder>();
    auto open = TimeClip("open_3", 1, WrapMode::Once, {{0, "OnAnimatorComplete", 1}});
    animation.AddClip(open, "open_3");
    go.transform().SetLocalPosition({9, 0, 0});
    open->SampleAnimation(go, 0);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_TRUE(recorder.calls.empty());
    // Play starts from the time the state has, so a time set beforehand is kept, and Sample writes
    // that pose without a frame passing.
    animation.GetState("open_3")->SetTime(0.5f);
    animation.Play("open_3");
    animation.Sample();
    EXPECT_FLOAT_EQ(x(), 0.5f);
}

TEST_F(AnimationFixture, ADisabledPlayerPausesAndAReplacedClipStops) {
    animation.AddClip(TimeClip("c", 2), "c");
    animation.Play("c");
    Frame(0.5);
    // The frame spent disabled does not count: 0.5 s before and 0.5 s after give an x of 1.
    animation.SetEnabled(false);
    Frame(0.5);
    animation.SetEnabled(true);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x(), 1);
    // Rebuilt and added again under the same name: a fresh, stopped state.
    animation.AddClip(TimeClip("c", 2), "c");
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.GetState("c")->time(), 0);
    EXPECT_EQ(animation.GetClipCount(), 1);
}

TEST_F(AnimationFixture, AReceiverMayRemoveThePlayingClip) {
    auto& recorder = go.AddComponent<EventRecorder>();
    // Runs in the middle of the player's step, which has to cope with the state it is playing
    // being gone when the handler returns.
    recorder.onEvent = [&](const EventCall&) { animation.RemoveClip("c"); };
    animation.AddClip(TimeClip("c", 1, WrapMode::Loop, {{0.25f, "OnAnimatorComplete", 0}}), "c");
    animation.Play("c");
    Frame(0.5);
    EXPECT_EQ(animation.GetClipCount(), 0);
    EXPECT_FALSE(animation.isPlaying());
    Frame(0.5);
    EXPECT_EQ(recorder.calls.size(), 1u);
}

}  // namespace
}  // namespace Anim
