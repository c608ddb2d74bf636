// Sound: a mono clip the content generator synthesises (sine partials with
// envelopes, pitch sweeps, filtered noise) and encodes as a 16-bit PCM WAV
// file. Noise comes from a seeded generator and the file is written by hand
// (no timestamps, no encoder ids), so a clip's bytes are the same every run.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace ContentGen {

// Attack rises linearly, then the level falls as exp(-t / decay) (decay 0:
// held), and the last `release` seconds of the note fade linearly to 0.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.01;
};

// A sine at `ratio` times the note's frequency; `decay` scales the
// envelope's decay for this partial (higher partials die sooner when < 1).
struct Partial {
    double ratio = 1;
    float amplitude = 1;
    double decay = 1;
};

class Sound {
  public:
    // Throws std::invalid_argument for a rate or length that is not positive.
    Sound(int sampleRate, double seconds);

    int sampleRate() const { return _rate; }
    double seconds() const { return static_cast<double>(_samples.size()) / _rate; }
    std::span<const float> samples() const { return _samples; }

    // With wrap on, what is written past the end continues from the start, so
    // tails of late notes ring into the next pass of a looping clip.
    void SetWrap(bool wrap) { _wrap = wrap; }

    void AddNote(double start, double length, double frequency, float amplitude, Envelope envelope,
                 std::initializer_list<Partial> partials = {{1, 1, 1}});
    // A sine gliding exponentially from f0 to f1.
    void AddSweep(double start, double length, double f0, double f1, float amplitude,
                  Envelope envelope);
    // White noise through a one-pole low-pass at `lowHz` and a one-pole
    // high-pass at `highHz` (0 turns either off); `wobble` > 0 swells the
    // level by that depth at `wobbleHz`.
    void AddNoise(double start, double length, float amplitude, Envelope envelope, double lowHz,
                  double highHz, uint32_t seed, float wobble = 0, double wobbleHz = 0);

    // Scales the clip so that its largest sample is `peak` (a silent clip stays silent).
    void Normalize(float peak);
    // Blends the last `seconds` into the start and drops them, so the clip
    // loops without a click; it gets that much shorter.
    void CrossfadeEnds(double seconds);

    // 16-bit PCM mono WAV.
    std::vector<uint8_t> EncodeWav() const;

  private:
    void Add(int64_t index, float value);

    int _rate;
    bool _wrap = false;
    std::vector<float> _samples;
};

}  // namespace ContentGen
