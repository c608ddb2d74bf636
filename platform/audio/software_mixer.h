// SoftwareMixer: the audio output of one runtime. Each frame, after
// everything else of the frame (the Cleanup phase, late), it mixes every
// playing AudioSource through its mixer groups into stereo float frames and
// hands them to its sink: exactly the frames due for the frame's unscaled
// time (time scale does not slow audio). Fractions of a sample carry over,
// so after any sequence of frames the output holds floor(t * rate) frames for
// the unscaled time t since the mixer was made (or its rate last changed),
// none lost or doubled. A sound started during a frame begins at the first
// sample that frame mixes.
//
// Reach it with SoftwareMixer::Current() (a Runtime service). The default
// sink is a NullSink; the development host sets a WavFileSink. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_sink.h"
#include "platform/audio/fwd.h"
#include "platform/engine/frame_loop.h"

namespace Engine {
class Runtime;
}

namespace Audio {

class SoftwareMixer {
  public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kChannels = 2;
    // Hook order inside the Cleanup phase: after the world's destruction.
    static constexpr int kHookOrder = 1000;

    explicit SoftwareMixer(Engine::Runtime& runtime);
    ~SoftwareMixer();
    SoftwareMixer(const SoftwareMixer&) = delete;
    SoftwareMixer& operator=(const SoftwareMixer&) = delete;

    // The current runtime's mixer, made on first use.
    static SoftwareMixer& Current();

    int sampleRate() const { return _sampleRate; }
    // 8000 to 192000 Hz, else std::invalid_argument. The sink is opened again
    // at the new rate; frame counting starts over from the current time.
    void SetSampleRate(int rate);

    AudioSink& sink() const { return *_sink; }
    // Closes the previous sink and opens this one (null: a NullSink). A sink
    // whose Open throws is not installed; the previous one stays closed and a
    // NullSink takes its place before the error propagates.
    AudioSink& SetSink(std::unique_ptr<AudioSink> sink);
    template <class T, class... Args>
    T& EmplaceSink(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        SetSink(std::move(owned));
        return ref;
    }

    // Mixes `frames` frames now and writes them to the sink, on top of the
    // frames the frame loop asks for. For tools and benchmarks.
    void Mix(int64_t frames);
    // Frames written to the sink since the mixer was made.
    int64_t framesMixed() const { return _framesMixed; }

    float listenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float value);
    bool listenerPaused() const { return _listenerPaused; }
    void SetListenerPaused(bool value) { _listenerPaused = value; }
    // The first enabled listener, or null.
    AudioListener* activeListener() const {
        return _listeners.empty() ? nullptr : _listeners.front();
    }

    // Sources that played since they were last enabled.
    size_t sourceCount() const { return _sources.size(); }

  private:
    friend class AudioSource;
    friend class AudioListener;

    void Attach(AudioSource& source);
    void Detach(AudioSource& source);
    void Attach(AudioListener& listener);
    void Detach(AudioListener& listener);
    void OnFrame();
    void Rebase();

    Engine::FrameLoop& _loop;
    int _sampleRate = kDefaultSampleRate;
    std::unique_ptr<AudioSink> _sink;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    std::vector<float> _buffer;
    float _listenerVolume = 1.0f;
    bool _listenerPaused = false;

    int64_t _framesMixed = 0;
    // Clock-driven frames are counted from this unscaled time and count.
    double _baseTime = 0;
    int64_t _clockFrames = 0;
    int64_t _clockFramesAtBase = 0;
    int64_t _lastMixFrame = -1;  // frame count of the last clock-driven mix
    Engine::FrameLoop::HookHandle _hook;
};

}  // namespace Audio
