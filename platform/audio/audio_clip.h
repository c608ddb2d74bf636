// AudioClip: a sound decoded to float PCM (interleaved channels, values in
// [-1, 1]), shared by the sources that play it. Clips are decoded by
// libsndfile from a file or from bytes in memory (OGG Vorbis and WAV are what
// the content uses; any format libsndfile reads works), or made from samples.
// A clip never changes after it is made, so it is safe to share across
// threads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Audio {

// A file or buffer that cannot be decoded, or samples that do not make a
// clip. The message names the file and carries libsndfile's error text.
class AudioClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AudioClip {
    struct Token {};

  public:
    // Decodes a whole file. `sampleRate` > 0 resamples the clip to that rate
    // when the file's differs; 0 keeps the file's rate. Throws AudioClipError.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path, int sampleRate = 0);
    // Decodes an encoded file held in memory; `name` names it in errors.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const uint8_t> bytes,
                                                int sampleRate = 0);
    // FromFile that logs the error and returns null instead of throwing.
    static std::shared_ptr<AudioClip> TryFromFile(const std::string& path, int sampleRate = 0);
    // A clip from interleaved samples; throws AudioClipError when the channel
    // count or rate is not positive or the samples do not fill whole frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved);

    AudioClip(Token, std::string name, int channels, int frequency, std::vector<float> data);

    // The same sound at another rate (linear interpolation); `clip` itself
    // when the rate already matches. Throws AudioClipError for a rate <= 0.
    static std::shared_ptr<AudioClip> Resample(const std::shared_ptr<AudioClip>& clip,
                                               int sampleRate);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    // Sample rate in Hz.
    int frequency() const { return _frequency; }
    // Length in sample frames (one sample per channel).
    int64_t samples() const { return _samples; }
    // Length in seconds.
    double length() const { return static_cast<double>(_samples) / _frequency; }
    // Interleaved samples, channels() per frame.
    std::span<const float> data() const { return _data; }
    float Sample(int64_t frame, int channel) const {
        return _data[static_cast<size_t>(frame * _channels + channel)];
    }

  private:
    std::string _name;
    int _channels;
    int _frequency;
    int64_t _samples;
    std::vector<float> _data;
};

}  // namespace Audio
