// Pointer event data and the handler interfaces components implement to take
// pointer events from the EventSystem (event_system.h says when each runs).
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/uikit/fwd.h"

namespace Engine {
class GameObject;
}

namespace UiKit {

// One hit of a UI ray cast.
struct RaycastResult {
    Engine::Ref<Engine::GameObject> gameObject;
    Engine::Ref<Graphic> graphic;
    Engine::Ref<Canvas> canvas;
    Engine::Vector2 screenPosition;
    Engine::Vector3 worldPosition;
    // In front of the canvas's camera, world units; 0 on overlay canvases.
    float distance = 0;
    int sortingOrder = 0;
    // The depth of the canvas's camera (0 on overlay canvases).
    float cameraDepth = 0;
    // The graphic's place in its canvas's drawing order (later is in front).
    int depth = 0;
    bool overlay = true;
    // No canvas group above the graphic turns interaction off.
    bool interactable = true;

    bool isValid() const { return gameObject.IsAlive(); }
};

struct PointerEventData {
    int pointerId = 0;
    // Screen pixels, (0, 0) at the bottom-left corner.
    Engine::Vector2 position;
    // Movement since the previous event of this pointer.
    Engine::Vector2 delta;
    Engine::Vector2 pressPosition;
    // The front-most hit under the pointer now / when it went down.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object that took the press (the nearest one at or above the hit
    // with a pointer-down handler, else with a click handler), the object hit
    // at the press, the object that takes drags, and the one a click would go
    // to (the pressed object when it handles clicks).
    Engine::Ref<Engine::GameObject> pointerPress;
    Engine::Ref<Engine::GameObject> rawPointerPress;
    Engine::Ref<Engine::GameObject> pointerDrag;
    Engine::Ref<Engine::GameObject> pointerClick;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;
    // Set by a handler that consumed the event; later handlers on the same
    // object still run.
    bool used = false;
    void Use() { used = true; }

    // The front-most object under the pointer now (may be null).
    Engine::GameObject* currentObject() const { return pointerCurrentRaycast.gameObject.Get(); }
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace UiKit
