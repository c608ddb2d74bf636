// PointerColliderDispatcher: the pointer callbacks of colliders
// (IPointerColliderHandler) for one runtime. Once per frame, in the frame
// loop's Input phase after the touch service, it casts the camera's ray
// through the pointer (Physics2D::GetRayIntersection, up to the camera's far
// plane, on its layer mask) and tells the hit collider's object what the
// pointer did:
//
//   1. the pointer went down: OnMouseDown to the hit object, which captures
//      the press; or, while the press is held, OnMouseDrag to the capturing
//      object wherever the pointer is;
//   2. the press ended (also a press and release within one frame):
//      OnMouseUpAsButton when the pointer is still over the capturing
//      object, then OnMouseUp to it;
//   3. the object under the pointer changed: OnMouseExit to the previous one.
//
// A pointer over the UI hits nothing (unless ignoreOverUi is turned off), so
// a press there captures nothing and moving onto the UI exits. A pointer that
// leaves the screen while pressed ends its press without a click. A captured
// or hovered object that is destroyed gets nothing more. A callback that
// throws is logged and the others still run.
//
// The pointer comes from the touch service (platform/input) by default: the
// first finger (or the mouse) that goes down while none is followed, until it
// is released; fingers are over the UI by the touch service's over-UI test.
// Tests and tools feed it by hand with SetPointer instead. Main thread only.
#pragma once

#include <functional>
#include <optional>

#include "platform/engine/frame_loop.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/input/screen_depth.h"
#include "platform/physics2d/layer_mask.h"
#include "platform/physics2d/pointer_collider_handler.h"

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Gfx {
class Camera;
}

namespace Physics2D {

// A hand-fed pointer at one moment.
struct PointerState {
    Engine::Vector2 screenPosition;  // pixels, (0, 0) at the bottom-left
    bool pressed = false;
    bool overUi = false;
};

class PointerColliderDispatcher {
  public:
    // Asked once per frame; none when there is no camera to cast from.
    using CameraSource = std::function<std::optional<Input::ScreenCamera>()>;
    // Within the Input phase; the touch service's hook has order 0.
    static constexpr int kHookOrder = 100;

    explicit PointerColliderDispatcher(Engine::Runtime& runtime);
    ~PointerColliderDispatcher();
    PointerColliderDispatcher(const PointerColliderDispatcher&) = delete;
    PointerColliderDispatcher& operator=(const PointerColliderDispatcher&) = delete;

    // The service of the current runtime, made on first use. Throws
    // Engine::NoRuntimeError when no runtime exists.
    static PointerColliderDispatcher& Current();

    // The camera whose view the pointer is in. Without one nothing is hit
    // (presses already captured still drag and end). A source that throws is
    // logged and removed.
    void SetCamera(CameraSource source);
    void SetCamera(const Input::ScreenCamera& camera);
    // That scene camera as it is at each frame, until it is destroyed.
    void SetCamera(const Gfx::Camera& camera);
    // Gfx::Camera::main() at each frame.
    void UseMainCamera();
    void ClearCamera() { _camera = nullptr; }
    bool hasCamera() const { return static_cast<bool>(_camera); }

    // Which layers the pointer's ray tests; every layer but "Ignore Raycast"
    // by default.
    int layerMask() const { return _layerMask; }
    void SetLayerMask(int mask) { _layerMask = mask; }
    // Whether a pointer over the UI hits nothing; on by default.
    bool ignoreOverUi() const { return _ignoreOverUi; }
    void SetIgnoreOverUi(bool value) { _ignoreOverUi = value; }

    // Feeds the pointer by hand from now on, in place of the touch service:
    // the state holds for every frame until the next call. None: no pointer
    // on the screen. Presses and releases are the changes of `pressed`
    // between frames.
    void SetPointer(std::optional<PointerState> state);
    // Back to the touch service's fingers (the default).
    void UseTouchInput();
    bool usesTouchInput() const { return !_manual; }

    // The object under the pointer at the last frame, and the one that
    // captured the press being held; null when none (or destroyed).
    Engine::GameObject* hoveredObject() const;
    Engine::GameObject* pressedObject() const;

  private:
    struct Sample {
        bool present = false;  // a pointer is on the screen
        Engine::Vector2 screenPosition;
        bool held = false;  // pressed at the end of this frame
        bool down = false;  // went down since the last frame
        bool cancelled = false;
        bool overUi = false;
    };
    using Callback = void (IPointerColliderHandler::*)();

    void Step();
    Sample TouchSample();
    Sample ManualSample();
    Engine::GameObject* HitAt(const Sample& sample);
    void Send(const Engine::Ref<Engine::GameObject>& target, Callback callback, const char* name);

    Engine::Runtime& _runtime;
    CameraSource _camera;
    int _layerMask = LayerMask::kDefaultRaycastLayers;
    bool _ignoreOverUi = true;

    bool _manual = false;
    std::optional<PointerState> _manualState;
    bool _manualWasPressed = false;
    std::optional<int> _fingerId;  // the finger followed from the touch service

    Engine::Ref<Engine::GameObject> _hovered;
    Engine::Ref<Engine::GameObject> _pressed;
    Engine::FrameLoop::HookHandle _hook;
};

}  // namespace Physics2D
