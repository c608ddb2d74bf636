// EventSystem: UI ray casts and pointer events (a Runtime service).
//
// RaycastAll(point) gives every graphic under a screen point, front first:
// overlay canvases before camera and world-space ones (those by descending
// camera depth), then higher sorting order first, then (through cameras)
// nearer first, then later in the canvas's drawing order first. A graphic is hit when it is a
// raycastTarget, active and enabled, its rect holds the point and every RectMask2D above it holds
// it too, and no CanvasGroup above it has blocksRaycasts off.
//
// Pointers (per pointer id; the touch service's fingers, or the feed calls
// below):
//   down    the front-most hit is the pressed object; OnPointerDown goes to
//           the nearest object at or above it (itself included) with an
//           enabled IPointerDownHandler; that object captures the pointer.
//           Without one, the nearest IPointerClickHandler captures it.
//   move    past pixelDragThreshold from the press, OnBeginDrag goes to the
//           nearest IDragHandler above the pressed hit, then OnDrag on every
//           move; when that is not the captured object, the captured object
//           gets its OnPointerUp then and the press can no longer click.
//   up      OnPointerUp goes to the captured object wherever the pointer is
//           released; then, when the captured object has an
//           IPointerClickHandler and the object under the pointer now is the
//           captured object or lies below it, OnPointerClick goes to it; then
//           OnEndDrag when dragging.
//   cancel  as up, without a click.
// Handlers in a canvas group with interactable off get nothing (the press
// still lands there and blocks what is behind). Every handler of the target
// object that is enabled is called, in component order; one that throws is
// logged and the others still run. Handlers may destroy objects or move the
// hierarchy: targets are held by generation-checked handles and checked
// before each call.
//
// The touch service's fingers (platform/input) feed the pointers, and its
// over-UI test asks IsPointerOverUi (touch_input_bridge.h). Main thread only.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/uikit/event_handlers.h"

namespace Engine {
class Runtime;
class GameObject;
}  // namespace Engine

namespace UiKit {

class EventSystem {
  public:
    explicit EventSystem(Engine::Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The service of the current runtime, made on first use.
    static EventSystem& Current();
    static EventSystem* TryCurrent();

    // A point that is not finite is refused with a logged error (no hits).
    std::vector<RaycastResult> RaycastAll(Engine::Vector2 screenPoint);
    void RaycastAll(Engine::Vector2 screenPoint, std::vector<RaycastResult>& out);
    // Any UI graphic under the point.
    bool IsPointerOverUi(Engine::Vector2 screenPoint);

    // The pointer feed. A position that is not finite is refused with a
    // logged error; a down for a pointer already down first cancels it; a
    // move or up for a pointer that is not down does nothing.
    void PointerDown(int pointerId, Engine::Vector2 position);
    void PointerMove(int pointerId, Engine::Vector2 position);
    void PointerUp(int pointerId, Engine::Vector2 position);
    void PointerCancel(int pointerId);

    bool IsPointerDown(int pointerId) const;
    // The pointer's event data while it is down; null otherwise.
    const PointerEventData* pointer(int pointerId) const;
    // Cancels every pointer that is down.
    void CancelAll();

    // Movement in pixels before a press becomes a drag.
    float pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Delivers to the nearest object at or above `start` with an enabled
    // handler of type T; returns that object or null.
    template <class T, class F>
    static Engine::GameObject* ExecuteHierarchy(Engine::GameObject* start, F&& call);
    // The nearest object at or above `start` with an enabled handler of type T.
    template <class T>
    static Engine::GameObject* GetEventHandler(Engine::GameObject* start);

    // A source of pointers (the touch service); ends its feed when destroyed.
    class InputConnection {
      public:
        virtual ~InputConnection() = default;
    };

  private:
    void Release(int pointerId, Engine::Vector2 position, bool cancelled);

    float _dragThreshold = 10;
    std::map<int, std::shared_ptr<PointerEventData>> _pointers;
    std::unique_ptr<InputConnection> _input;
};

namespace detail {
// The enabled components of an object implementing T, in component order.
template <class T>
std::vector<T*> EnabledHandlers(Engine::GameObject& go);
bool IsInteractable(Engine::GameObject& go);
void LogHandlerError(const std::exception_ptr& error, const std::string& handler,
                     Engine::GameObject& go);
}  // namespace detail

}  // namespace UiKit

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace UiKit {

template <class T>
std::vector<T*> detail::EnabledHandlers(Engine::GameObject& go) {
    std::vector<T*> out;
    for (T* h : go.GetComponents<T>()) {
        auto* c = dynamic_cast<Engine::Component*>(h);
        if (c && c->isActiveAndEnabled()) out.push_back(h);
    }
    return out;
}

template <class T>
Engine::GameObject* EventSystem::GetEventHandler(Engine::GameObject* start) {
    for (Engine::GameObject* go = start; go;) {
        if (go->activeInHierarchy() && !detail::EnabledHandlers<T>(*go).empty()) return go;
        Engine::Transform* parent = go->transform().parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

template <class T, class F>
Engine::GameObject* EventSystem::ExecuteHierarchy(Engine::GameObject* start, F&& call) {
    Engine::GameObject* target = GetEventHandler<T>(start);
    if (!target) return nullptr;
    Engine::Ref<Engine::GameObject> alive = target;
    for (T* handler : detail::EnabledHandlers<T>(*target)) {
        // A handler may destroy its object or the next handler.
        auto* component = dynamic_cast<Engine::Component*>(handler);
        if (!alive.IsAlive() || !component->IsAlive() || !component->isActiveAndEnabled()) continue;
        try {
            call(*handler);
        } catch (...) {
            detail::LogHandlerError(std::current_exception(), Engine::TypeName<T>(), *target);
        }
    }
    return alive.Get();
}

}  // namespace UiKit
