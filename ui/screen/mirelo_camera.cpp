/*
 * Keeps one static reference to the component in charge. Awake claims it when it is empty;
 * otherwise the component mutes its listener and marks itself as waiting. Waiting components poll
 * the reference in Update and claim it once it is dead or reset.
 */
#include "ui/screen/mirelo_camera.h"

#include <string>

#include "platform/engine/log.h"

namespace Mirelo {

void MireloCamera::Awake() {
    _thisCamera = GetComponent<Gfx::Camera>();
    _audioListener = GetComponent<Audio::AudioListener>();
    if (!_instance) {
        SetThisCamera();
    } else {
        if (Audio::AudioListener* listener = _audioListener.Get()) listener->SetEnabled(false);
        _needCheckInstance = true;
    }
}

void MireloCamera::SetThisCamera() {
    _instance = this;
    if (Gfx::Camera* camera = _thisCamera.Get()) {
        if (ScreenAspectManager* screen = _lazyScreenAspectManager.Value())
            screen->SetCamera(*camera);
        else
            Engine::Log::Error("[MireloCamera] no screen metrics to register " + DebugName());
    } else {
        Engine::Log::Error("[MireloCamera] no camera on " + DebugName());
    }
    if (Audio::AudioListener* listener = _audioListener.Get()) listener->SetEnabled(true);
    _needCheckInstance = false;
}

void MireloCamera::Update() {
    if (_needCheckInstance && !_instance) SetThisCamera();
}

void MireloCamera::OnDestroy() {
    // Only the holder may reset the reference; destroying a waiting camera must leave the active
    // one registered.
    if (_instance.Get() == this) _instance.Reset();
}

}  // namespace Mirelo
