// The touch service's side of the EventSystem: fingers become pointers (down, moves, up or cancel,
// by finger id) and the touch service's over-UI test asks the EventSystem's ray cast.
#pragma once

#include <memory>

#include "platform/uikit/event_system.h"

namespace Engine {
class Runtime;
}

namespace UiKit {

// Connects to the runtime's touch service (made when missing) until destroyed.
std::unique_ptr<EventSystem::InputConnection> MakeTouchInputConnection(EventSystem& events,
                                                                       Engine::Runtime& runtime);

}  // namespace UiKit
