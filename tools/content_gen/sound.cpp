/*
 * Synthesises a clip by summing notes, sweeps and noise into one float buffer, then writes it as a
 * WAV file. The three generators turn seconds into sample indices, shape each value with Level and
 * hand it to the private Add, which wraps or drops indices outside the clip. SetWrap therefore has
 * to come before the sounds it should affect. Normalize and CrossfadeEnds rework the finished
 * buffer, so they belong after the last sound and before EncodeWav.
 */
#include "tools/content_gen/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ContentGen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The three stages multiply. With attack 0.005, t = 0.0025 gives 0.5; with length 1 and release
// 0.01, t = 0.995 halves whatever the decay has left. Decay counts from the end of the attack, so
// the peak is reached in full first.
double Level(const Envelope& e, double t, double length, double decayScale) {
    double level = e.attack > 0 && t < e.attack ? t / e.attack : 1.0;
    if (e.decay > 0) level *= std::exp(-std::max(0.0, t - e.attack) / (e.decay * decayScale));
    if (e.release > 0 && t > length - e.release) level *= std::max(0.0, (length - t) / e.release);
    return level;
}

// xorshift32: small, seeded, and the same on every platform.
struct Noise {
    uint32_t state;
    // Maps the 32-bit state to -1..1 by dividing by 2^31 and subtracting 1. The state must not be
    // 0, because shifts and xors of 0 stay 0.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Lowest byte first, whatever the machine's own byte order: 44100 (0xAC44) in two bytes becomes 44
// AC.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

Sound::Sound(int sampleRate, double seconds) : _rate(sampleRate) {
    if (sampleRate <= 0 || !(seconds > 0))
        throw std::invalid_argument("a sound needs a positive rate and length");
    _samples.assign(static_cast<size_t>(std::llround(seconds * sampleRate)), 0.0f);
}

void Sound::Add(int64_t index, float value) {
    const auto n = static_cast<int64_t>(_samples.size());
    // In C++ the remainder of a negative index is negative, hence the added n. With n = 100, index
    // 105 lands on 5 and -1 on 99.
    if (_wrap) index = ((index % n) + n) % n;
    if (index < 0 || index >= n) return;
    _samples[static_cast<size_t>(index)] += value;
}

void Sound::AddNote(double start, double length, double frequency, float amplitude,
                    Envelope envelope, std::initializer_list<Partial> partials) {
    // Start and length are rounded separately to whole samples; parts that fall outside the clip
    // are left to Add.
    const auto first = static_cast<int64_t>(std::llround(start * _rate));
    const auto count = static_cast<int64_t>(std::llround(length * _rate));
    for (int64_t i = 0; i < count; ++i) {
        // Time runs from the note's own start, so each partial begins at phase 0, where the sine
        // is 0.
        double t = static_cast<double>(i) / _rate;
        double value = 0;
        for (const Partial& p : partials) {
            double f = frequency * p.ratio;
            if (f >= _rate / 2.0) continue;  // above Nyquist it would only alias
            value += p.amplitude * Level(envelope, t, length, p.decay) * std::sin(kTwoPi * f * t);
        }
        Add(first + i, static_cast<float>(value * amplitude));
    }
}

void Sound::AddSweep(double start, double length, double f0, double f1, float amplitude,
                     Envelope envelope) {
    const auto first = static_cast<int64_t>(std::llround(start * _rate));
    const auto count = static_cast<int64_t>(std::llround(length * _rate));
    double phase = 0;
    for (int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / _rate;
        double f = f0 * std::pow(f1 / f0, t / length);
        // The phase is summed step by step because the frequency changes; sin(2 * pi * f * t) with
        // a moving f would give the wrong pitch. From 200 to 800 Hz, the halfway frequency is 400.
        // f0 must not be 0, as the ratio divides by it.
        phase += kTwoPi * f / _rate;
        Add(first + i,
            static_cast<float>(amplitude * Level(envelope, t, length, 1) * std::sin(phase)));
    }
}

void Sound::AddNoise(double start, double length, float amplitude, Envelope envelope, double lowHz,
                     double highHz, uint32_t seed, float wobble, double wobbleHz) {
    const auto first = static_cast<int64_t>(std::llround(start * _rate));
    const auto count = static_cast<int64_t>(std::llround(length * _rate));
    // A zero seed would leave the generator stuck, so 1 takes its place.
    Noise noise{seed ? seed : 1u};
    // The values for a filter that is off are neutral: lowK 1 makes low follow the noise exactly,
    // and highK 0 keeps lowOfHigh at 0, so nothing is subtracted.
    const double lowK = lowHz > 0 ? 1 - std::exp(-kTwoPi * lowHz / _rate) : 1;
    const double highK = highHz > 0 ? 1 - std::exp(-kTwoPi * highHz / _rate) : 0;
    double low = 0, lowOfHigh = 0;
    for (int64_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / _rate;
        low += lowK * (noise.Next() - low);
        // lowOfHigh follows the slow part of the signal; taking it away leaves the part above
        // highHz.
        lowOfHigh += highK * (low - lowOfHigh);
        double value = low - lowOfHigh;
        // Starts at 1 and dips to 1 - wobble half a period later: a wobble of 0.4 moves between 1
        // and 0.6.
        double swell = wobble > 0 ? 1 - wobble * 0.5 * (1 - std::cos(kTwoPi * wobbleHz * t)) : 1;
        Add(first + i,
            static_cast<float>(amplitude * Level(envelope, t, length, 1) * swell * value));
    }
}

void Sound::Normalize(float peak) {
    float largest = 0;
    for (float s : _samples)
        largest = std::max(largest, std::fabs(s));
    if (largest <= 0) return;
    // Works in both directions: a largest sample of 1.6 with peak 0.8 halves the clip, and one of
    // 0.4 doubles it.
    const float scale = peak / largest;
    for (float& s : _samples)
        s *= scale;
}

void Sound::CrossfadeEnds(double seconds) {
    auto fade = static_cast<size_t>(std::llround(seconds * _rate));
    // At most half the clip, so the blended head and tail never overlap. With 10 samples and a
    // fade of 4, samples 6 to 9 blend into 0 to 3 and 6 samples remain.
    fade = std::min(fade, _samples.size() / 2);
    if (fade == 0) return;
    const size_t tail = _samples.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        // Weights sit at the middle of each step: a fade of 4 gives 0.125, 0.375, 0.625 and 0.875.
        // The start is thus nearly all old tail, which carries on from the last sample kept.
        double w = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        // Equal power: the blended parts are mostly uncorrelated.
        _samples[i] = static_cast<float>(_samples[i] * std::sin(w * std::numbers::pi / 2) +
                                         _samples[tail + i] * std::cos(w * std::numbers::pi / 2));
    }
    _samples.resize(tail);
}

std::vector<uint8_t> Sound::EncodeWav() const {
    const auto dataBytes = static_cast<uint32_t>(_samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes of tag and length: 44 - 8 = 36, plus the samples.
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);                                // fmt chunk size
    PutLe(out, 1, 2);                                 // PCM
    PutLe(out, 1, 2);                                 // mono
    PutLe(out, static_cast<uint32_t>(_rate), 4);      // frames a second
    PutLe(out, static_cast<uint32_t>(_rate) * 2, 4);  // bytes a second
    PutLe(out, 2, 2);                                 // bytes a frame
    PutLe(out, 16, 2);                                // bits a sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (float s : _samples) {
        // Summed sounds can exceed full scale, and without the clamp the cast to 16 bits would
        // wrap. Full scale is symmetric: -1 becomes -32767.
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLe(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

}  // namespace ContentGen
