// Test helpers: sound files written with libsndfile into a temporary folder,
// and small generated clips with recognisable samples.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Audio::Testing {

// Writes interleaved float samples as `format` (e.g. SF_FORMAT_WAV |
// SF_FORMAT_PCM_16); fails the test when libsndfile refuses.
inline void WriteSoundFile(const std::string& path, int format, int channels, int rate,
                           const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
}

// Reads a whole file back as floats.
struct ReadBack {
    SF_INFO info{};
    std::vector<float> samples;
};
inline ReadBack ReadSoundFile(const std::string& path) {
    ReadBack out;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &out.info);
    if (!file) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return out;
    }
    out.samples.resize(static_cast<size_t>(out.info.frames * out.info.channels));
    sf_readf_float(file, out.samples.data(), out.info.frames);
    sf_close(file);
    return out;
}

// Mono samples (i + 1) / n: every frame differs, none is zero.
inline std::vector<float> Ramp(int frames) {
    std::vector<float> v(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        v[static_cast<size_t>(i)] = static_cast<float>(i + 1) / frames;
    return v;
}
inline std::shared_ptr<AudioClip> RampClip(int frames, int rate = 48000) {
    return AudioClip::Create("ramp", 1, rate, Ramp(frames));
}
inline std::shared_ptr<AudioClip> ConstantClip(int frames, float value, int rate = 48000) {
    return AudioClip::Create("constant", 1, rate,
                             std::vector<float>(static_cast<size_t>(frames), value));
}

inline std::vector<float> Sine(int frames, int channels, int rate, double hz, float amplitude) {
    std::vector<float> v(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v[static_cast<size_t>(i * channels + c)] = static_cast<float>(
                amplitude * std::sin(2 * std::numbers::pi * hz * i / rate + c * 0.5));
    return v;
}

}  // namespace Audio::Testing
