/*
 * Plays generated clips through a source and compares what lands in the memory sink with the
 * expected samples, alongside the state the source reports. Ramp clips show which clip frame was
 * heard, while constant clips show levels and overlaps. Each Frame call advances the manual clock
 * and mixes that much sound; the sink keeps growing, so the second 10 ms frame is read at 480 to
 * 960, and so on, unless a test clears it.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_test_world.h"
#include "platform/audio/test_sound_files.h"
#include "platform/engine/log.h"

namespace Audio {
namespace {

using Testing::AudioWorld;
using Testing::ConstantClip;
using Testing::RampClip;

// 48 kHz: a 10 ms frame mixes 480 frames.
constexpr double kFrame = 0.01;
constexpr int64_t kFrameSamples = 480;

using AudioSourceTest = AudioWorld;

TEST_F(AudioSourceTest, AOneShotStartsAtTheFramesFirstSampleAtItsVolume) {
    auto& source = MakeSource();
    source.SetVolume(0.8f);
    auto clip = RampClip(100);
    Frame(kFrame);  // silence before it

    source.PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), nullptr);
    Frame(kFrame);

    ASSERT_EQ(sink.frames(), 2 * kFrameSamples);
    EXPECT_TRUE(FramesEqual(0, kFrameSamples, 0.0f));
    for (int64_t i = 0; i < 100; ++i) {
        // Source volume times scale: 0.8 x 0.5 = 0.4.
        EXPECT_NEAR(sink.Left(kFrameSamples + i), 0.4f * clip->Sample(i, 0), 1e-6f) << i;
        EXPECT_EQ(sink.Right(kFrameSamples + i), sink.Left(kFrameSamples + i)) << i;
    }
    // The clip ends 100 frames into a 480 frame mix, so the rest of the frame must be silent and
    // the source done.
    EXPECT_TRUE(FramesEqual(kFrameSamples + 100, 2 * kFrameSamples, 0.0f));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    auto& source = MakeSource();
    source.SetClip(ConstantClip(2000, 0.25f));
    source.Play();
    source.PlayOneShot(ConstantClip(300, 0.125f));
    Frame(kFrame);
    source.PlayOneShot(ConstantClip(300, 0.5f));
    Frame(kFrame);

    // The first one-shot adds 0.125 to 0.25 for 300 frames; the second starts with the next frame
    // at 480 and adds 0.5.
    EXPECT_TRUE(FramesEqual(0, 300, 0.375f));
    EXPECT_TRUE(FramesEqual(300, 480, 0.25f));
    EXPECT_TRUE(FramesEqual(480, 780, 0.75f));
    EXPECT_TRUE(FramesEqual(780, 960, 0.25f));
    EXPECT_EQ(source.timeSamples(), 960);
}

TEST_F(AudioSourceTest, ALoopWrapsSampleAccuratelyAcrossUnevenFrames) {
    auto& source = MakeSource();
    auto clip = RampClip(97);
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    // The times add up to 0.1 s, or 4800 samples, but five of the six are not whole samples
    // (0.0002 s is 9.6), so the fractions must carry from frame to frame.
    for (double dt : {0.0031, 0.0002, 0.0166, 0.0333, 0.001, 0.0458})
        Frame(dt);

    ASSERT_EQ(sink.frames(), 4800);
    // At equal rates and pitch 1 each position is a whole frame, so nothing is interpolated and
    // equality is exact.
    for (int64_t i = 0; i < sink.frames(); ++i)
        ASSERT_EQ(sink.Left(i), clip->Sample(i % 97, 0)) << i;
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 4800 % 97);
}

TEST_F(AudioSourceTest, PitchAndClipRateSetTheLength) {
    struct Case {
        float pitch;
        int clipRate;
        int64_t heardFrames;
    };
    // 960 frames: 20 ms at 48 kHz.
    for (Case c : {Case{1.0f, 48000, 960}, Case{2.0f, 48000, 480}, Case{0.5f, 48000, 1920},
                   Case{1.0f, 24000, 1920}, Case{2.0f, 96000, 240}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " clip rate " << c.clipRate);
        sink.Clear();
        auto clip = RampClip(960, c.clipRate);
        auto& source = MakeSource();
        source.SetClip(clip);
        source.SetPitch(c.pitch);
        source.Play();
        // 50 ms is 2400 output frames, longer than the longest case at 1920, so each sound ends
        // within this one mix.
        Frame(0.05);

        // Clip frames per output frame: pitch 2 at 96000 Hz gives 4, so 960 clip frames last 240.
        double step = c.pitch * c.clipRate / 48000.0;
        for (int64_t i = 0; i < c.heardFrames; ++i) {
            double pos = i * step;
            auto i0 = static_cast<int64_t>(pos);
            // Between clip frames the expected value is a linear blend. The last frame has no
            // neighbour after it, so it is held: at step 0.5, position 959.5 blends frame 959 with
            // itself.
            float a = clip->Sample(i0, 0), b = clip->Sample(std::min<int64_t>(i0 + 1, 959), 0);
            ASSERT_NEAR(sink.Left(i), a + (b - a) * static_cast<float>(pos - i0), 1e-6f) << i;
        }
        EXPECT_TRUE(FramesEqual(c.heardFrames, sink.frames(), 0.0f));
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.timeSamples(), 0);
        Engine::Object::DestroyImmediate(source.gameObject());
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndStopRewinds) {
    auto& source = MakeSource();
    auto clip = RampClip(2000);
    source.SetClip(clip);
    source.Play();
    Frame(kFrame);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(480, 960, 0.0f));
    EXPECT_EQ(source.timeSamples(), 480);

    source.UnPause();
    Frame(kFrame);
    // The paused frame took up 480 output samples but no clip samples, so sample 960 of the output
    // is frame 480 of the clip.
    EXPECT_EQ(sink.Left(960), clip->Sample(480, 0));
    EXPECT_EQ(sink.Left(1439), clip->Sample(959, 0));

    source.PlayOneShot(clip);
    // Stop comes before any mix, so the one-shot is never heard.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(1440, 1920, 0.0f));

    source.Play();
    Frame(kFrame);
    EXPECT_EQ(sink.Left(1920), clip->Sample(0, 0));
}

TEST_F(AudioSourceTest, PlayStartsFromASeekAndRestartsWhenPlaying) {
    auto& source = MakeSource();
    auto clip = RampClip(4800);
    source.SetClip(clip);
    source.SetTime(0.05);  // frame 2400
    EXPECT_EQ(source.timeSamples(), 2400);
    source.Play();
    Frame(kFrame);
    EXPECT_EQ(sink.Left(0), clip->Sample(2400, 0));
    EXPECT_DOUBLE_EQ(source.time(), 2880.0 / 48000);

    // The source is still playing, so this restarts at 0 rather than going on from 2880.
    source.Play();
    Frame(kFrame);
    EXPECT_EQ(sink.Left(480), clip->Sample(0, 0));

    // Another clip stops the clip voice.
    source.SetClip(RampClip(10));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteScaleTheSource) {
    auto& source = MakeSource();
    source.SetClip(ConstantClip(48000, 0.5f));
    source.Play();
    source.SetVolume(0.5f);
    Frame(kFrame);
    source.SetMute(true);
    Frame(kFrame);
    source.SetMute(false);
    source.SetVolume(7.0f);  // clamped to 1
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(0, 480, 0.25f));
    EXPECT_TRUE(FramesEqual(480, 960, 0.0f));
    // Muted time still passes.
    EXPECT_TRUE(FramesEqual(960, 1440, 0.5f));
    EXPECT_EQ(source.timeSamples(), 1440);
}

TEST_F(AudioSourceTest, SourcesOnADisabledOrDestroyedObjectAreSilent) {
    auto& go = Make("Bell");
    auto& source = go.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(ConstantClip(48000, 0.5f));
    source.SetLoop(true);
    source.Play();
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(0, 480, 0.5f));

    go.SetActive(false);
    // Deactivation takes effect at once, through OnDisable, without waiting for a frame.
    EXPECT_FALSE(source.isPlaying());
    Engine::LogCapture log;
    source.Play();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "'Bell'"));
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(480, 960, 0.0f));

    // Coming back does not resume unless it plays on enable.
    go.SetActive(true);
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(960, 1440, 0.0f));
    // OnEnable reads playOnAwake, so the flag is set while the source is off and the switch back
    // on starts the clip.
    source.SetEnabled(false);
    source.SetPlayOnAwake(true);
    source.SetEnabled(true);
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(1440, 1920, 0.5f));

    Engine::Object::Destroy(go);
    Frame(kFrame);  // destroyed in this frame's Cleanup, before the mix
    EXPECT_TRUE(FramesEqual(1920, 2400, 0.0f));
    // OnDestroy has detached it; the mixer keeps raw pointers, so none may remain.
    EXPECT_EQ(mixer.sourceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenTheObjectWakes) {
    auto& go = Make("Ambience");
    // The object is inactive before the source is added, so OnEnable waits until the clip is set.
    // MakeSource would not do here because it turns playOnAwake off.
    go.SetActive(false);
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(ConstantClip(48000, 0.5f));
    Frame(kFrame);
    go.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(0, 480, 0.0f));
    EXPECT_TRUE(FramesEqual(480, 960, 0.5f));
}

TEST_F(AudioSourceTest, NothingToPlayIsAWarning) {
    auto& source = MakeSource("Pool");
    Engine::LogCapture log;
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "'Pool'"));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, AudioRunsOnUnscaledTime) {
    auto& source = MakeSource();
    source.SetClip(RampClip(4800));
    source.Play();
    // A time scale of 0 stops scaled time; the mixer reads the unscaled clock, so a full 480
    // frames still pass.
    runtime.loop().SetTimeScale(0.0f);
    Frame(kFrame);
    EXPECT_EQ(sink.frames(), 480);
    EXPECT_EQ(source.timeSamples(), 480);
}

TEST_F(AudioSourceTest, TheListenerPausesAndScalesTheOutput) {
    auto& listener = Make("Main Camera").AddComponent<AudioListener>();
    EXPECT_EQ(mixer.activeListener(), &listener);
    auto& source = MakeSource();
    source.SetClip(ConstantClip(48000, 0.5f));
    source.Play();

    AudioListener::SetPause(true);
    Frame(kFrame);
    EXPECT_EQ(sink.frames(), 480);  // the output's time keeps running
    EXPECT_TRUE(FramesEqual(0, 480, 0.0f));
    // Listener pause stops the mixer from asking sources for sound, so the position stays at 0,
    // while the source's own flags still say it is playing.
    EXPECT_EQ(source.timeSamples(), 0);
    EXPECT_TRUE(source.isPlaying());

    AudioListener::SetPause(false);
    AudioListener::SetVolume(0.5f);
    Frame(kFrame);
    EXPECT_TRUE(FramesEqual(480, 960, 0.25f));
    EXPECT_EQ(source.timeSamples(), 480);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
}

TEST_F(AudioSourceTest, ASecondEnabledListenerIsAWarningAndTheFirstStaysActive) {
    auto& first = Make("Main Camera").AddComponent<AudioListener>();
    Engine::LogCapture log;
    auto& second = Make("UI Camera").AddComponent<AudioListener>();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "'UI Camera'"));
    EXPECT_EQ(mixer.activeListener(), &first);

    // Disabling the first hands the role to the second, and with none left there is no active
    // listener.
    first.SetEnabled(false);
    EXPECT_EQ(mixer.activeListener(), &second);
    Engine::Object::DestroyImmediate(second.gameObject());
    EXPECT_EQ(mixer.activeListener(), nullptr);
}

}  // namespace
}  // namespace Audio
