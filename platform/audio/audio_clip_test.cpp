/*
 * Checks clips against sounds the tests write themselves, so the expected samples, rates and
 * lengths are known. The fixture supplies a temporary directory for encoding, decoding and damaged
 * files; the plain tests build clips from literal samples or feed in bytes directly. Lossless
 * formats are compared by value, Vorbis by error energy, and failures by the text of the exception
 * or the captured log.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>

#include "platform/audio/test_sound_files.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"

namespace Audio {
namespace {

using Testing::Sine;
using Testing::WriteSoundFile;

struct AudioClipFiles : ::testing::Test {
    // GoogleTest constructs a new fixture for each test, so this call runs once per test.
    std::string dir = Engine::MakeTempDirectory("mirelo-audio-clip");
    std::string Path(const std::string& leaf) const { return dir + "/" + leaf; }
    void WriteBytes(const std::string& leaf, const std::string& bytes) const {
        std::ofstream(Path(leaf), std::ios::binary) << bytes;
    }
};

TEST_F(AudioClipFiles, DecodesAStereoWavExactly) {
    // 16-bit PCM holds multiples of 1/32768 exactly.
    std::vector<float> samples;
    // The two channels carry different ramps, so swapped or shifted interleaving would fail the
    // comparison. The first runs from -150 to 149 and the second from 0 to 598, both in steps of
    // 1/32768.
    for (int i = 0; i < 300; ++i) {
        samples.push_back(static_cast<float>(i - 150) / 32768.0f);
        samples.push_back(static_cast<float>(2 * i) / 32768.0f);
    }
    WriteSoundFile(Path("tap_btn.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, samples);

    auto clip = AudioClip::FromFile(Path("tap_btn.wav"));
    EXPECT_EQ(clip->name(), "tap_btn");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 300);
    EXPECT_DOUBLE_EQ(clip->length(), 300.0 / 44100);
    ASSERT_EQ(clip->data().size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(clip->data()[i], samples[i]) << i;
}

TEST_F(AudioClipFiles, DecodesAnOggVorbisFileFromDiskAndFromBytes) {
    const int rate = 48000, frames = 24000;
    auto samples = Sine(frames, 1, rate, 440.0, 0.5f);
    WriteSoundFile(Path("island_wave.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, rate, samples);

    auto clip = AudioClip::FromFile(Path("island_wave.ogg"));
    EXPECT_EQ(clip->name(), "island_wave");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), rate);
    EXPECT_EQ(clip->samples(), frames);
    // Lossy: compare energy and shape, not samples.
    double error = 0, energy = 0;
    for (int i = 0; i < frames; ++i) {
        // The squared error is divided by the signal's own energy, so the limit of 0.01 allows a
        // residue of 1 percent whatever the loudness.
        double d = clip->Sample(i, 0) - samples[static_cast<size_t>(i)];
        error += d * d;
        energy += samples[static_cast<size_t>(i)] * samples[static_cast<size_t>(i)];
    }
    EXPECT_LT(error / energy, 0.01);

    auto bytes = Engine::ReadFileBytes(Path("island_wave.ogg"));
    ASSERT_TRUE(bytes);
    // The same encoded bytes go through the memory callbacks, so the result must match the file
    // decode sample for sample. The slash also shows that FromBytes keeps the name whole, where
    // FromFile reduces a path to its stem.
    auto fromBytes = AudioClip::FromBytes("island/wave", *bytes);
    EXPECT_EQ(fromBytes->name(), "island/wave");
    // Must hold before std::equal, which takes no end for the second range and would read past a
    // shorter clip.
    ASSERT_EQ(fromBytes->samples(), clip->samples());
    EXPECT_TRUE(std::equal(clip->data().begin(), clip->data().end(), fromBytes->data().begin()));
}

TEST_F(AudioClipFiles, ResamplesToTheRequestedRateWhenItDiffers) {
    std::vector<float> samples;
    // 441 frames at 44100 Hz last 10 ms, which is 480 frames at 48000 Hz. The slope is 1/1024 per
    // source frame, and the expected value below multiplies the output index by 44100/48000 to get
    // back to source frames. The check stops before frame 479, which lies past the last source
    // frame and holds its value instead of following the line.
    for (int i = 0; i < 441; ++i)
        samples.push_back(static_cast<float>(i) / 1024.0f);
    WriteSoundFile(Path("ramp.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, samples);

    auto clip = AudioClip::FromFile(Path("ramp.wav"), 48000);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_EQ(clip->samples(), 480);
    // A straight line stays straight under linear interpolation.
    for (int i = 0; i < 479; ++i)
        ASSERT_NEAR(clip->Sample(i, 0), i * (44100.0 / 48000.0) / 1024.0, 1e-5) << i;

    // Asking for the file's own rate leaves all 441 frames as they were.
    auto same = AudioClip::FromFile(Path("ramp.wav"), 44100);
    EXPECT_EQ(same->samples(), 441);
}

TEST(AudioClipResample, KeepsTheClipAtItsOwnRateAndDoublesFramesAtTwiceTheRate) {
    // Three stereo frames: (0, 1), (0.5, -1) and (1, 0).
    auto clip = AudioClip::Create("c", 2, 1000, {0.f, 1.f, 0.5f, -1.f, 1.f, 0.f});
    // Compares pointers: a matching rate returns the same object, not an equal copy.
    EXPECT_EQ(AudioClip::Resample(clip, 1000), clip);
    auto up = AudioClip::Resample(clip, 2000);
    ASSERT_EQ(up->samples(), 6);
    EXPECT_EQ(up->channels(), 2);
    EXPECT_FLOAT_EQ(up->Sample(1, 0), 0.25f);  // halfway between frames 0 and 1
    // Channel 1 goes from 1 to -1, so its midpoint is 0.
    EXPECT_FLOAT_EQ(up->Sample(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(up->Sample(2, 0), 0.5f);
    // Resample refuses 0, although FromFile takes 0 to mean the file's own rate.
    EXPECT_THROW(AudioClip::Resample(clip, 0), AudioClipError);
}

TEST(AudioClipCreate, RefusesLayoutsThatAreNotWholeFrames) {
    // Three samples leave half a stereo frame over. The next case has zero channels, which must be
    // refused before the remainder is computed, as that would divide by zero.
    EXPECT_THROW(AudioClip::Create("odd", 2, 48000, {0.f, 0.f, 0.f}), AudioClipError);
    EXPECT_THROW(AudioClip::Create("none", 0, 48000, {}), AudioClipError);
    EXPECT_THROW(AudioClip::Create("slow", 1, 0, {0.f}), AudioClipError);
    EXPECT_EQ(AudioClip::Create("empty", 1, 48000, {})->samples(), 0);
}

// The error names the file and carries what libsndfile said about it.
TEST_F(AudioClipFiles, ABrokenFileIsAnErrorNamingItWithLibsndfilesText) {
    std::string wav;
    {
        WriteSoundFile(Path("whole.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                       std::vector<float>(100, 0.25f));
        wav = Engine::ReadFileText(Path("whole.wav")).value();
    }
    WriteBytes("garbage.ogg", "this is not an ogg file at all, just some text bytes");
    // Twenty bytes hold just the start of the WAV header and none of the samples.
    WriteBytes("truncated.wav", wav.substr(0, 20));
    WriteBytes("empty.wav", "");

    for (std::string leaf : {"garbage.ogg", "truncated.wav", "empty.wav", "missing.ogg"}) {
        SCOPED_TRACE(leaf);
        SF_INFO info{};
        // Opens the same path directly to learn libsndfile's own text for this failure. The text
        // for a null handle belongs to the latest failed open, so it is read before FromFile tries
        // its own.
        SNDFILE* probe = sf_open(Path(leaf).c_str(), SFM_READ, &info);
        ASSERT_EQ(probe, nullptr);
        std::string expected = sf_strerror(nullptr);
        try {
            AudioClip::FromFile(Path(leaf));
            // Reached when nothing was thrown; without it a silent success would pass the test.
            ADD_FAILURE() << "no error";
        } catch (const AudioClipError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(Path(leaf)), std::string::npos) << message;
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
    }
}

TEST(AudioClipBytes, BrokenBytesNameTheGivenNameAndTryFromFileLogs) {
    // Has the RIFF and WAVE markers in place but no usable chunks, so the failure comes from the
    // content behind a plausible start.
    std::string junk = "RIFF....WAVEjunk";
    std::vector<uint8_t> bytes(junk.begin(), junk.end());
    try {
        AudioClip::FromBytes("general/tap_btn", bytes);
        ADD_FAILURE() << "no error";
    } catch (const AudioClipError& e) {
        EXPECT_NE(std::string(e.what()).find("general/tap_btn"), std::string::npos) << e.what();
    }

    // Must exist before the call below so that it can catch the logged error.
    Engine::LogCapture log;
    EXPECT_EQ(AudioClip::TryFromFile("/no/such/folder/bell.ogg"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "/no/such/folder/bell.ogg"));
}

}  // namespace
}  // namespace Audio
