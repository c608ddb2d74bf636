/*
 * Each step reduces the pointer to one Sample, from the touch service or from the hand-fed state,
 * and resolves it to a hit object through the camera source and a ray cast. Step then compares
 * sample and hit with _pressed and _hovered, the two references kept from the step before, and
 * passes each resulting event to Send. Press events go out before the hover change, so OnMouseExit
 * comes last in a frame.
 */
#include "platform/physics2d/pointer_collider_dispatcher.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/finger.h"
#include "platform/input/touch.h"
#include "platform/physics2d/camera_ray_cast.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/ray.h"

namespace Physics2D {

PointerColliderDispatcher::PointerColliderDispatcher(Engine::Runtime& runtime) : _runtime(runtime) {
    // The callback holds a bare this, so the dispatcher must stay at one address; the deleted copy
    // operations also rule out implicit moves.
    _hook = runtime.loop().AddHook(
        Engine::Phase::Input, [this] { Step(); }, kHookOrder);
}

PointerColliderDispatcher::~PointerColliderDispatcher() = default;

PointerColliderDispatcher& PointerColliderDispatcher::Current() {
    return Engine::Runtime::Current().Service<PointerColliderDispatcher>();
}

void PointerColliderDispatcher::SetCamera(CameraSource source) {
    _camera = std::move(source);
}

void PointerColliderDispatcher::SetCamera(const Input::ScreenCamera& camera) {
    // The camera is captured by value, so later changes to the caller's object have no effect.
    _camera = [camera]() -> std::optional<Input::ScreenCamera> { return camera; };
}

void PointerColliderDispatcher::SetCamera(const Gfx::Camera& camera) {
    Engine::Ref<const Gfx::Camera> ref = &camera;
    _camera = [ref]() -> std::optional<Input::ScreenCamera> {
        const Gfx::Camera* c = ref.Get();
        if (!c) return std::nullopt;
        return ScreenCameraOf(*c);
    };
}

void PointerColliderDispatcher::UseMainCamera() {
    _camera = []() -> std::optional<Input::ScreenCamera> {
        const Gfx::Camera* c = Gfx::Camera::main();
        if (!c) return std::nullopt;
        return ScreenCameraOf(*c);
    };
}

void PointerColliderDispatcher::SetPointer(std::optional<PointerState> state) {
    // Only the switch from touch input clears the press history. Clearing it on each call would
    // turn a held press, pressed then pressed, into two OnMouseDown instead of OnMouseDown and
    // OnMouseDrag.
    if (!_manual) {
        _manual = true;
        _manualWasPressed = false;
        _fingerId.reset();
    }
    _manualState = state;
}

void PointerColliderDispatcher::UseTouchInput() {
    // _fingerId is already empty here, since SetPointer cleared it and TouchSample does not run in
    // manual mode. A press captured by hand stays in _pressed until a later step ends it.
    if (!_manual) return;
    _manual = false;
    _manualState.reset();
    _manualWasPressed = false;
}

Engine::GameObject* PointerColliderDispatcher::hoveredObject() const {
    return _hovered.Get();
}
Engine::GameObject* PointerColliderDispatcher::pressedObject() const {
    return _pressed.Get();
}

PointerColliderDispatcher::Sample PointerColliderDispatcher::ManualSample() {
    Sample s;
    if (_manualState) {
        s.present = true;
        s.screenPosition = _manualState->screenPosition;
        s.held = _manualState->pressed;
        s.down = s.held && !_manualWasPressed;
        s.overUi = _manualState->overUi;
    }
    // Recorded without a state too, so a pointer that vanishes while pressed and comes back
    // pressed counts as a new press.
    _manualWasPressed = s.held;
    return s;
}

PointerColliderDispatcher::Sample PointerColliderDispatcher::TouchSample() {
    // Only look: the touch service is made by whoever wants touch input.
    Input::Touch* touch = _runtime.FindService<Input::Touch>();
    if (!touch) {
        _fingerId.reset();
        return {};
    }
    const Input::Finger* finger = _fingerId ? touch->FindFinger(*_fingerId) : nullptr;
    if (!finger) {
        _fingerId.reset();
        // Only a finger that went down in this frame is taken up; one already held when the
        // followed finger goes away is passed over.
        for (const Input::Finger* f : touch->GetFingers())
            if (f->down()) {
                finger = f;
                break;
            }
    }
    if (!finger) return {};
    _fingerId = finger->index();
    Sample s;
    s.present = true;
    s.screenPosition = finger->screenPosition();
    s.held = finger->set();
    s.down = finger->down();
    s.cancelled = finger->cancelled();
    s.overUi = finger->IsOverGui();
    return s;
}

Engine::GameObject* PointerColliderDispatcher::HitAt(const Sample& sample) {
    if (!sample.present || !_camera || (_ignoreOverUi && sample.overUi)) return nullptr;
    std::optional<Input::ScreenCamera> camera;
    try {
        camera = _camera();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "PointerColliderDispatcher: camera source failed and was removed");
        // Dropped after its call has unwound, so the function is not destroyed while it runs, and
        // the failure is logged once instead of every frame.
        _camera = nullptr;
        return nullptr;
    }
    if (!camera) return nullptr;
    Ray ray;
    float length = 0;
    if (!ScreenPointToRay(*camera, sample.screenPosition, ray, &length)) return nullptr;
    RaycastHit2D hit = GetRayIntersection(ray, length, _layerMask);
    return hit ? &hit.collider->gameObject() : nullptr;
}

void PointerColliderDispatcher::Send(const Engine::Ref<Engine::GameObject>& target,
                                     Callback callback, const char* name) {
    Engine::GameObject* go = target.Get();
    if (!go) return;
    // A snapshot, so a handler that adds or removes components changes the
    // next event, not this one.
    std::vector<Engine::Ref<Engine::Component>> handlers;
    for (Engine::Component* c : go->GetComponents<Engine::Component>())
        if (dynamic_cast<IPointerColliderHandler*>(c)) handlers.emplace_back(c);
    for (const Engine::Ref<Engine::Component>& ref : handlers) {
        Engine::Component* c = ref.Get();
        // Checked again for each handler, because an earlier one may have destroyed or disabled
        // this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            (dynamic_cast<IPointerColliderHandler*>(c)->*callback)();
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   std::string(name) + " of " + c->DebugName());
        }
    }
}

void PointerColliderDispatcher::Step() {
    Sample s = _manual ? ManualSample() : TouchSample();
    // Cast once, before any callback, and kept as a Ref so that it reads null if a handler
    // destroys the object.
    Engine::Ref<Engine::GameObject> hit = HitAt(s);

    if (s.down) {
        // A press that never saw its release (a lost pointer) ends first.
        if (Engine::Ref<Engine::GameObject> old = std::exchange(_pressed, nullptr))
            Send(old, &IPointerColliderHandler::OnMouseUp, "OnMouseUp");
        _pressed = hit;
        Send(hit, &IPointerColliderHandler::OnMouseDown, "OnMouseDown");
    } else if (s.held) {
        Send(_pressed, &IPointerColliderHandler::OnMouseDrag, "OnMouseDrag");
    }
    if (!s.held && _pressed.Get()) {
        // Cleared before the callbacks, so pressedObject() is already null inside them. If
        // OnMouseUpAsButton destroys the target, the Send of OnMouseUp finds null and does
        // nothing.
        Engine::Ref<Engine::GameObject> target = std::exchange(_pressed, nullptr);
        if (s.present && !s.cancelled && hit.Get() && hit.Get() == target.Get())
            Send(target, &IPointerColliderHandler::OnMouseUpAsButton, "OnMouseUpAsButton");
        Send(target, &IPointerColliderHandler::OnMouseUp, "OnMouseUp");
    } else if (!s.held) {
        _pressed = nullptr;
    }

    if (hit.Get() != _hovered.Get()) {
        // Gaining hover sends nothing; it only records the object that a later OnMouseExit goes
        // to.
        Engine::Ref<Engine::GameObject> previous = std::exchange(_hovered, hit);
        Send(previous, &IPointerColliderHandler::OnMouseExit, "OnMouseExit");
    } else if (!hit.Get()) {
        // Both read null here, but _hovered may still refer to a destroyed object, so it is reset.
        _hovered = nullptr;
    }
}

}  // namespace Physics2D
