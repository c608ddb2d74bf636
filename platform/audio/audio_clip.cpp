/*
 * Turns encoded audio or raw samples into immutable float clips. Files and memory buffers differ
 * in how libsndfile opens them; both then go through DecodeAndClose, which reads frames in chunks,
 * closes the handle and hands the samples to Create. Create checks the channel count, rate and
 * whole frames, and Resample builds its result through it too, so decoded, resampled and hand-made
 * clips obey the same rules. Failures throw AudioClipError, while TryFromFile logs them and
 * returns null.
 */
#include "platform/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/engine/log.h"

namespace Audio {

namespace {

// Largest rate accepted anywhere; guards against absurd headers.
constexpr int kMaxFrequency = 768000;
constexpr sf_count_t kReadChunkFrames = 4096;

// An encoded file in memory, read through libsndfile's virtual I/O.
struct MemoryFile {
    // Borrowed from the caller, so the bytes must stay alive until the libsndfile handle is
    // closed.
    const uint8_t* data;
    sf_count_t size;
    // MemSeek and MemRead keep this within [0, size], so size - pos cannot go negative.
    sf_count_t pos;
};

sf_count_t MemLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

// A whence other than SEEK_CUR or SEEK_END counts from the start. With size 100, SEEK_END and -10
// gives 90, while SEEK_END and 5 gives 105, clamped to 100.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    f->pos = std::clamp<sf_count_t>(base + offset, 0, f->size);
    return f->pos;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // A short count signals the end of the data: with 100 bytes and pos 90, a request for 4096
    // returns 10 and the next one returns 0.
    sf_count_t n = std::clamp<sf_count_t>(count, 0, f->size - f->pos);
    if (n > 0) std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

// Fills the write slot of the callback table; FromBytes opens for reading.
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

std::string ClipNameOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// Reads every frame of an open file and closes it.
std::shared_ptr<AudioClip> DecodeAndClose(SNDFILE* file, const SF_INFO& info, std::string name,
                                          const std::string& what, int sampleRate) {
    // Closes the handle on the normal return and on every throw below.
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};

    if (info.channels <= 0 || info.samplerate <= 0 || info.samplerate > kMaxFrequency)
        throw AudioClipError("audio clip '" + what + "': unsupported layout (" +
                             std::to_string(info.channels) + " channels at " +
                             std::to_string(info.samplerate) + " Hz)");
    // The reservation is capped at 1 << 24 frames, so a header claiming billions cannot demand
    // that memory up front; longer clips still grow as chunks arrive.
    std::vector<float> data;
    // The header's frame count is only a hint: read until the data ends.
    if (info.frames > 0)
        data.reserve(static_cast<size_t>(std::min<sf_count_t>(info.frames, 1 << 24)) *
                     static_cast<size_t>(info.channels));
    std::vector<float> chunk(static_cast<size_t>(kReadChunkFrames * info.channels));
    for (;;) {
        // The count is in frames, not floats: 300 stereo frames append 600 floats.
        sf_count_t got = sf_readf_float(file, chunk.data(), kReadChunkFrames);
        if (got <= 0) break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    // A read of 0 means either the end or a failure. The handle's error state tells them apart, so
    // a partly decoded sound is not returned after an error.
    if (sf_error(file) != SF_ERR_NO_ERROR)
        throw AudioClipError("audio clip '" + what + "': cannot decode: " + sf_strerror(file));
    // Decoders may hand back values outside [-1, 1] or non-finite ones from
    // damaged data; keep what reaches the mixer sane.
    for (float& v : data)
        if (!std::isfinite(v)) v = 0.0f;
    auto clip = AudioClip::Create(std::move(name), info.channels, info.samplerate, std::move(data));
    // A rate of 0 or less keeps the file's own; Resample would refuse it.
    return sampleRate > 0 ? AudioClip::Resample(clip, sampleRate) : clip;
}

}  // namespace

// Create supplies the private Token, which lets make_shared call a public constructor. The
// division relies on Create having refused zero channels, and _samples is declared before _data,
// so the size is read before the vector is moved.
AudioClip::AudioClip(Token, std::string name, int channels, int frequency, std::vector<float> data)
    : _name(std::move(name)),
      _channels(channels),
      _frequency(frequency),
      _samples(static_cast<int64_t>(data.size()) / channels),
      _data(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved) {
    if (channels <= 0 || frequency <= 0 || frequency > kMaxFrequency)
        throw AudioClipError("audio clip '" + name + "': " + std::to_string(channels) +
                             " channels at " + std::to_string(frequency) +
                             " Hz is not a valid layout");
    // An empty vector passes, since 0 % channels is 0, and makes a clip of 0 frames.
    if (interleaved.size() % static_cast<size_t>(channels) != 0)
        throw AudioClipError("audio clip '" + name + "': " + std::to_string(interleaved.size()) +
                             " samples do not fill whole frames of " + std::to_string(channels) +
                             " channels");
    return std::make_shared<AudioClip>(Token{}, std::move(name), channels, frequency,
                                       std::move(interleaved));
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, int sampleRate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        throw AudioClipError("audio clip '" + path + "': cannot open: " + sf_strerror(nullptr));
    return DecodeAndClose(file, info, ClipNameOf(path), path, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const uint8_t> bytes,
                                                int sampleRate) {
    // The handle keeps a pointer to this local, which works because DecodeAndClose closes it
    // before this function returns.
    MemoryFile mem{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file)
        throw AudioClipError("audio clip '" + name + "': cannot open: " + sf_strerror(nullptr));
    // A separate copy, because name is moved from in the same call that passes the error label.
    std::string what = name;
    return DecodeAndClose(file, info, std::move(name), what, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::TryFromFile(const std::string& path, int sampleRate) {
    try {
        return FromFile(path, sampleRate);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Audio] ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<AudioClip> AudioClip::Resample(const std::shared_ptr<AudioClip>& clip,
                                               int sampleRate) {
    if (!clip) return nullptr;
    if (sampleRate <= 0 || sampleRate > kMaxFrequency)
        throw AudioClipError("audio clip '" + clip->name() + "': cannot resample to " +
                             std::to_string(sampleRate) + " Hz");
    if (sampleRate == clip->frequency()) return clip;

    const int channels = clip->channels();
    const int64_t inFrames = clip->samples();
    // Source frames advanced per output frame, 0.91875 for 44100 to 48000 Hz.
    const double ratio = static_cast<double>(clip->frequency()) / sampleRate;
    // Rounded to the nearest frame: 441 frames at 44100 Hz become 480 at 48000 Hz. An empty clip
    // gives 0, so the loop and its inFrames - 1 are not reached.
    const auto outFrames = static_cast<int64_t>(
        std::llround(static_cast<double>(inFrames) * sampleRate / clip->frequency()));
    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    for (int64_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * ratio;
        // Output frame 479 of that example sits at 440.08, so i0 is 440 and i1 would be 441, one
        // past the end. The clamp makes both 440, and the last sample is held.
        auto i0 = std::min(static_cast<int64_t>(pos), inFrames - 1);
        int64_t i1 = std::min(i0 + 1, inFrames - 1);
        auto frac = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            float a = clip->Sample(i0, c), b = clip->Sample(i1, c);
            out[static_cast<size_t>(i * channels + c)] = a + (b - a) * frac;
        }
    }
    return Create(clip->name(), channels, sampleRate, std::move(out));
}

}  // namespace Audio
