// WavFileSink: writes everything the mixer mixes to a 16-bit PCM WAV file
// (samples clipped to [-1, 1]). The header is kept up to date as the file
// grows and is final after Close, so the file is valid even if the process
// ends without closing. Opening again (a new sample rate) starts the file over.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/audio/audio_sink.h"

struct sf_private_tag;

namespace Audio {

// The file cannot be created or written; the message names it.
class AudioSinkError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class WavFileSink final : public AudioSink {
  public:
    explicit WavFileSink(std::string path);
    ~WavFileSink() override;
    WavFileSink(const WavFileSink&) = delete;
    WavFileSink& operator=(const WavFileSink&) = delete;

    // Throws AudioSinkError naming the file when it cannot be created.
    void Open(int sampleRate, int channels) override;
    // A failed write is logged once; the frames are lost.
    void Write(const float* samples, int64_t frames) override;
    void Close() override;

    const std::string& path() const { return _path; }
    int64_t framesWritten() const { return _frames; }
    bool isOpen() const { return _file != nullptr; }

  private:
    std::string _path;
    sf_private_tag* _file = nullptr;
    int64_t _frames = 0;
    bool _reportedWriteError = false;
};

}  // namespace Audio
