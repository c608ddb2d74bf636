/*
 * Claims the shared camera slot at start; a destroyed holder no longer counts, so a later camera
 * can take it.
 */
#include "ui/views/ui_camera.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Tavrinex::Navigation {

Engine::Ref<UICamera> UICamera::instance;

void UICamera::Start() {
    if (instance.IsAlive()) {
        Engine::Log::Warning(kDuplicateWarning);
        Engine::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
}

}  // namespace Tavrinex::Navigation
