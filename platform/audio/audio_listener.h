// AudioListener: the scene component that hears the sounds, and the static
// output controls that go with it: the master volume and pause of all audio.
// Sounds are 2D, so a scene without a listener is still heard; only one
// listener may be enabled at a time, and a second one logs a warning (the
// first stays the active one). Main thread only.
#pragma once

#include "platform/audio/fwd.h"
#include "platform/engine/component.h"

namespace Audio {

class AudioListener : public Engine::Component {
  public:
    AudioListener() = default;
    ~AudioListener() override;

    // Output volume of the current runtime's audio, linear [0, 1].
    static float volume();
    static void SetVolume(float value);
    // While paused, sources hold their positions and the output is silent;
    // the output's time keeps running.
    static bool pause();
    static void SetPause(bool value);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class SoftwareMixer;
    SoftwareMixer* _mixer = nullptr;  // set while the mixer lists this listener
};

}  // namespace Audio
