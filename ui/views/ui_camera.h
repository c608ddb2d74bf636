// UICamera: names the camera that draws the canvases of routed screens. The
// first one to start serves the whole process (instance) until its object
// is destroyed; a second one that starts meanwhile is logged and destroys
// its own object.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/camera.h"

namespace Tavrinex::Navigation {

class UICamera : public Engine::Component {
  public:
    static constexpr const char* kDuplicateWarning =
        "There is another UICamera in all scenes, please check!!";

    // Set when the component is built.
    Engine::Ref<Gfx::Camera> currentCamera;

    static Engine::Ref<UICamera> instance;

    void Start() override;
};

}  // namespace Tavrinex::Navigation
