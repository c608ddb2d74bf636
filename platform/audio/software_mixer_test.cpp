/*
 * Drives the mixer with chosen time steps and checks how many frames reach the sink and what
 * samples they hold. The fixture tests advance time through Frame, while the lifetime tests build
 * their own runtime on a ManualClock to control when the mixer is first asked for. Tests that read
 * a WAV file back close its sink first, by replacing it or by ending the runtime.
 */
#include "platform/audio/software_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_test_world.h"
#include "platform/audio/test_sound_files.h"
#include "platform/audio/wav_file_sink.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Audio {
namespace {

using Testing::AudioWorld;
using Testing::ConstantClip;
using Testing::RampClip;
using Testing::ReadSoundFile;

using SoftwareMixerTest = AudioWorld;

TEST_F(SoftwareMixerTest, FramesOfAnyLengthAddUpToExactlyRateTimesTime) {
    struct Case {
        int rate;
        std::vector<double> frames;
        int64_t total;
    };
    // At 44100 Hz a 1/60 s frame is exactly 735 samples, while the uneven row adds up to 1 s and
    // includes a 0.00001 s frame worth only 0.441 of a sample. At 22050 Hz each 0.0001 s step is
    // worth 2.205 samples, so the fraction has to carry over for 1000 steps to give 2205.
    std::vector<Case> cases = {
        {48000, std::vector<double>(60, 1.0 / 60), 48000},
        {44100, std::vector<double>(60, 1.0 / 60), 44100},
        {48000, std::vector<double>(30, 0.1), 144000},
        {44100, {0.016, 0.0333, 0.1, 0.00001, 0.25, 0.10069, 0.5}, 44100},
        {22050, std::vector<double>(1000, 0.0001), 2205},
        {48000, {0.0, 0.0, 0.02, 0.0}, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.frames.size() << " frames");
        mixer.SetSampleRate(c.rate);
        ASSERT_EQ(sink.sampleRate(), c.rate);  // opened again, empty
        double elapsed = 0;
        int64_t last = 0;
        for (double dt : c.frames) {
            Frame(dt);
            // Summed in doubles, so it can land a hair below a whole sample count; the 1e-3 slack
            // below absorbs that.
            elapsed += dt;
            int64_t now = sink.frames();
            // Never behind by a whole sample, never ahead.
            ASSERT_LE(static_cast<double>(now), elapsed * c.rate + 1e-3);
            ASSERT_GT(static_cast<double>(now), elapsed * c.rate - 1.0);
            ASSERT_GE(now, last);
            last = now;
        }
        EXPECT_EQ(sink.frames(), c.total);
    }
}

TEST_F(SoftwareMixerTest, TheWavSinkHoldsAOneShotAtItsOffsetWithACorrectHeader) {
    std::string path = Engine::MakeTempDirectory("mirelo-audio-wav") + "/session/audio.wav";
    auto& wav = mixer.EmplaceSink<WavFileSink>(path);
    auto& source = MakeSource();
    auto clip = RampClip(200);
    Frame(0.01);
    // Both one-shots start with the next mix, at sample 480, and overlap for 10 samples; the ramp
    // then plays alone up to sample 680.
    source.PlayOneShot(clip, 0.5f);
    source.PlayOneShot(ConstantClip(10, 2.0f));  // beyond full scale: clipped
    Frame(0.01);
    Frame(0.005);
    // Three frames of 480, 480 and 240 samples. The count is read here because the reference
    // dangles once the sink is replaced.
    EXPECT_EQ(wav.framesWritten(), 1200);
    mixer.SetSink(nullptr);  // closes and deletes the WAV sink

    auto file = ReadSoundFile(path);
    EXPECT_EQ(file.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(file.info.channels, 2);
    EXPECT_EQ(file.info.samplerate, 48000);
    ASSERT_EQ(file.info.frames, 1200);
    auto at = [&](int64_t frame, int channel) {
        return file.samples[static_cast<size_t>(frame * 2 + channel)];
    };
    // One 16-bit step, the tolerance for the round trip: full scale is stored as 32767 and reads
    // back as 32767/32768, slightly under 1.
    const float lsb = 1.0f / 32767;
    for (int64_t i = 0; i < 480; ++i)
        ASSERT_EQ(at(i, 0), 0.0f) << i;
    for (int64_t i = 0; i < 10; ++i)
        EXPECT_NEAR(at(480 + i, 1), 1.0f, lsb) << i;
    for (int64_t i = 10; i < 200; ++i) {
        ASSERT_NEAR(at(480 + i, 0), 0.5f * clip->Sample(i, 0), lsb) << i;
        ASSERT_EQ(at(480 + i, 1), at(480 + i, 0)) << i;
    }
    for (int64_t i = 680; i < 1200; ++i)
        ASSERT_EQ(at(i, 0), 0.0f) << i;
}

TEST_F(SoftwareMixerTest, AWavSinkThatCannotBeCreatedIsAnErrorNamingThePath) {
    std::string dir = Engine::MakeTempDirectory("mirelo-audio-wav");
    Engine::WriteFileAtomically(dir + "/file", std::string("x"));
    std::string path = dir + "/file/audio.wav";  // under a file, not a folder
    try {
        mixer.SetSink(std::make_unique<WavFileSink>(path));
        ADD_FAILURE() << "no error";
    } catch (const AudioSinkError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_NE(dynamic_cast<NullSink*>(&mixer.sink()), nullptr);
    Frame(0.01);  // still mixes
    EXPECT_EQ(mixer.framesMixed(), 480);
}

TEST(SoftwareMixerLifetime, AMixerMadeDuringAFrameMixesThatWholeFrame) {
    Engine::ManualClock clock;
    Engine::Runtime runtime({.clock = &clock});
    auto& source = Engine::World::Current().CreateGameObject("Pool").AddComponent<AudioSource>();
    // This 0.02 s passes before the test first asks for the mixer and must not be counted: the
    // next frame gives 480 samples, not the 1440 due for 0.03 s.
    runtime.loop().Frame(0.02);
    MemorySink* sink = nullptr;
    auto hook = runtime.loop().AddHook(Engine::Phase::Update, [&] {
        // The hook can run on later frames too, but the sink and the sound are set up only once.
        if (sink) return;
        sink = &SoftwareMixer::Current().EmplaceSink<MemorySink>();
        source.PlayOneShot(ConstantClip(100, 0.5f));
    });
    runtime.loop().Frame(0.01);
    ASSERT_TRUE(sink);
    ASSERT_EQ(sink->frames(), 480);
    EXPECT_EQ(sink->Left(0), 0.5f);
    runtime.loop().Frame(0.01);
    EXPECT_EQ(sink->frames(), 960);
}

TEST(SoftwareMixerLifetime, TheRuntimeEndsCleanlyWhicheverWasMadeFirst) {
    std::string path = Engine::MakeTempDirectory("mirelo-audio-wav") + "/audio.wav";
    for (bool mixerFirst : {true, false}) {
        SCOPED_TRACE(mixerFirst);
        {
            Engine::ManualClock clock;
            // Declared after the clock, so it is destroyed before it. The inner scope ends the
            // runtime before the file is read.
            Engine::Runtime runtime({.clock = &clock});
            if (mixerFirst) SoftwareMixer::Current().EmplaceSink<WavFileSink>(path);
            auto& go = Engine::World::Current().CreateGameObject("Music");
            auto& source = go.AddComponent<AudioSource>();
            source.SetClip(ConstantClip(100, 0.5f));
            source.SetLoop(true);
            source.Play();
            source.PlayOneShot(ConstantClip(100, 0.25f));
            if (!mixerFirst) SoftwareMixer::Current().EmplaceSink<WavFileSink>(path);
            runtime.loop().Frame(0.01);
        }
        // The mixer closed its sink as it went.
        auto file = ReadSoundFile(path);
        EXPECT_EQ(file.info.frames, 480);
    }
}

}  // namespace
}  // namespace Audio
