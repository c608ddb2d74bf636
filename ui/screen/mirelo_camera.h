// MireloCamera: sits on every scene's main camera. While scenes are loaded
// on top of one another, the first live one registers its camera with the
// screen metrics and keeps the only active audio listener; the others stay
// silent and the oldest waiting one takes over in the first frame after the
// registered one is gone. Cameras themselves are never switched on or off.
#pragma once

#include "core/container/lazy.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/camera.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo {

class MireloCamera : public Engine::Component {
  public:
    MireloCamera() = default;
    explicit MireloCamera(DIContainer& container) : _lazyScreenAspectManager(container) {}

    // The registered main camera's component; dead when there is none.
    static Engine::Ref<MireloCamera> instance() { return _instance; }

    void SetThisCamera();
    bool needCheckInstance() const { return _needCheckInstance; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static inline Engine::Ref<MireloCamera> _instance;

    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Engine::Ref<Gfx::Camera> _thisCamera;
    Engine::Ref<Audio::AudioListener> _audioListener;
    bool _needCheckInstance = false;
};

}  // namespace Mirelo
