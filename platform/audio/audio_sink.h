// Where the software mixer's output goes: an AudioSink receives the mixed
// interleaved float frames of every frame of the game. NullSink drops them
// (the default), MemorySink keeps them (tests), WavFileSink writes a WAV file
// (wav_file_sink.h, the development host).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Audio {

class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // Before the first Write, and again when the mixer's sample rate changes.
    virtual void Open(int sampleRate, int channels) = 0;
    // `frames` frames of `channels` interleaved samples each. Values may go
    // beyond [-1, 1]; a sink that needs a range clips.
    virtual void Write(const float* samples, int64_t frames) = 0;
    // Ends the output; later writes are dropped. The mixer closes its sink
    // when it is replaced or when the mixer goes.
    virtual void Close() {}
};

class NullSink final : public AudioSink {
  public:
    void Open(int, int) override {}
    void Write(const float*, int64_t frames) override { _frames += frames; }
    int64_t framesWritten() const { return _frames; }

  private:
    int64_t _frames = 0;
};

// Keeps every frame written (since the last Open or Clear).
class MemorySink final : public AudioSink {
  public:
    void Open(int sampleRate, int channels) override;
    void Write(const float* samples, int64_t frames) override;
    void Close() override { _closed = true; }

    int sampleRate() const { return _sampleRate; }
    int channels() const { return _channels; }
    int64_t frames() const {
        return _channels > 0 ? static_cast<int64_t>(_samples.size()) / _channels : 0;
    }
    const std::vector<float>& samples() const { return _samples; }
    float At(int64_t frame, int channel) const {
        return _samples[static_cast<size_t>(frame * _channels + channel)];
    }
    float Left(int64_t frame) const { return At(frame, 0); }
    float Right(int64_t frame) const { return At(frame, 1); }
    bool closed() const { return _closed; }
    void Clear() { _samples.clear(); }

  private:
    std::vector<float> _samples;
    int _sampleRate = 0;
    int _channels = 0;
    bool _closed = false;
};

}  // namespace Audio
