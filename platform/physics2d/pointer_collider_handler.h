// IPointerColliderHandler: what a component implements to hear the pointer
// on a collider of its own object. The PointerColliderDispatcher calls it on
// the main thread, in the frame loop's Input phase, for every handler
// component on the object that is enabled and live. Every callback has an
// empty default, so a handler overrides only the ones it needs.
#pragma once

namespace Physics2D {

class IPointerColliderHandler {
  public:
    virtual ~IPointerColliderHandler() = default;

    // The pointer went down over the object's collider.
    virtual void OnMouseDown() {}
    // Every later frame while the press that went down here is held, also
    // when the pointer is no longer over the object.
    virtual void OnMouseDrag() {}
    // The pointer was over the object's collider and no longer is (it moved
    // off, went over the UI, or left the screen), held or not.
    virtual void OnMouseExit() {}
    // The press that went down here ended, wherever the pointer is now.
    virtual void OnMouseUp() {}
    // The press that went down here ended over the object's collider: a
    // click. Called just before OnMouseUp.
    virtual void OnMouseUpAsButton() {}
};

}  // namespace Physics2D
