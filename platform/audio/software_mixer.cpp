/*
 * Turns game time into sound. Once per frame, in the Cleanup phase, OnFrame works out how many
 * samples the unscaled clock has reached since the base, and Mix renders the difference in blocks:
 * attached sources add into a zeroed buffer, the listener volume scales it and the sink takes it.
 * Sources and listeners are held as raw pointers paired with their _mixer field, so both sides
 * must change together.
 */
#include "platform/audio/software_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/runtime.h"

namespace Audio {

namespace {
// Bounds the buffer: 2400 due frames are mixed as 1024, 1024 and 352.
constexpr int64_t kBlockFrames = 1024;
// A frame boundary this close below a whole sample counts as reaching it,
// so rounding in the summed frame times cannot drop a sample.
constexpr double kSampleEpsilon = 1e-4;
}  // namespace

SoftwareMixer::SoftwareMixer(Engine::Runtime& runtime)
    : _loop(runtime.loop()), _sink(std::make_unique<NullSink>()) {
    _sink->Open(_sampleRate, kChannels);
    Rebase();
    _hook = _loop.AddHook(
        Engine::Phase::Cleanup, [this] { OnFrame(); }, kHookOrder);
}

SoftwareMixer::~SoftwareMixer() {
    // The hook goes first so that no frame runs during teardown. Clearing _mixer keeps a source
    // that lives longer from detaching from a destroyed mixer.
    _hook.Reset();
    for (AudioSource* s : _sources)
        s->_mixer = nullptr;
    for (AudioListener* l : _listeners)
        l->_mixer = nullptr;
    _sink->Close();
}

SoftwareMixer& SoftwareMixer::Current() {
    return Engine::Runtime::Current().Service<SoftwareMixer>();
}

void SoftwareMixer::Rebase() {
    // Within a frame whose mix has not run yet, that frame's time is still due.
    bool frameDue = _loop.inFrame() && _lastMixFrame != _loop.frameCount();
    // Time already mixed must not be counted again at a new rate: with a base of 0, going from
    // 48000 to 96000 Hz after 10 s would make 480000 extra frames due.
    _baseTime = _loop.unscaledTime() - (frameDue ? _loop.unscaledDeltaTime() : 0.0);
    _clockFramesAtBase = _clockFrames;
}

void SoftwareMixer::SetSampleRate(int rate) {
    if (rate < 8000 || rate > 192000)
        throw std::invalid_argument("SoftwareMixer: sample rate " + std::to_string(rate) +
                                    " Hz is outside 8000 to 192000");
    if (rate == _sampleRate) return;
    _sampleRate = rate;
    _sink->Close();
    _sink->Open(_sampleRate, kChannels);
    Rebase();
}

AudioSink& SoftwareMixer::SetSink(std::unique_ptr<AudioSink> sink) {
    _sink->Close();
    _sink = std::make_unique<NullSink>();
    if (sink) {
        sink->Open(_sampleRate, kChannels);  // may throw: the NullSink stays
        _sink = std::move(sink);
    }
    return *_sink;
}

void SoftwareMixer::SetListenerVolume(float value) {
    if (std::isnan(value)) return;
    _listenerVolume = std::clamp(value, 0.0f, 1.0f);
}

void SoftwareMixer::Mix(int64_t frames) {
    while (frames > 0) {
        int64_t n = std::min(frames, kBlockFrames);
        _buffer.assign(static_cast<size_t>(n * kChannels), 0.0f);
        // While paused, the zeroed block is still written, and sources are not called, so they
        // keep their positions.
        if (!_listenerPaused) {
            // Mixing runs no outside code, so the list cannot change under it.
            for (AudioSource* s : _sources)
                s->MixInto(_buffer.data(), n, _sampleRate);
            if (_listenerVolume != 1.0f)
                for (float& v : _buffer)
                    v *= _listenerVolume;
        }
        _sink->Write(_buffer.data(), n);
        _framesMixed += n;
        frames -= n;
    }
}

void SoftwareMixer::OnFrame() {
    _lastMixFrame = _loop.frameCount();
    double elapsed = _loop.unscaledTime() - _baseTime;
    // Counting from the base carries fractions: frames of 148.8 and 9.6 samples reach 148 and then
    // 158, so 10 are due the second time.
    auto target = _clockFramesAtBase +
                  static_cast<int64_t>(std::floor(elapsed * _sampleRate + kSampleEpsilon));
    int64_t due = target - _clockFrames;
    if (due <= 0) return;
    _clockFrames = target;
    Mix(due);
}

void SoftwareMixer::Attach(AudioSource& source) {
    // A second entry would mix the source twice.
    if (source._mixer == this) return;
    source._mixer = this;
    _sources.push_back(&source);
}

void SoftwareMixer::Detach(AudioSource& source) {
    if (source._mixer != this) return;
    source._mixer = nullptr;
    std::erase(_sources, &source);
}

void SoftwareMixer::Attach(AudioListener& listener) {
    if (listener._mixer == this) return;
    listener._mixer = this;
    _listeners.push_back(&listener);
}

void SoftwareMixer::Detach(AudioListener& listener) {
    if (listener._mixer != this) return;
    listener._mixer = nullptr;
    std::erase(_listeners, &listener);
}

}  // namespace Audio
