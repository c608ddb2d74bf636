// IStackElement: one element of a back-navigation stack, told when it gains
// and loses focus and asked whether the back key may remove it.
#pragma once

namespace Mirelo::Navigation {

class IStackElement {
  public:
    virtual ~IStackElement() = default;

    virtual void BecomeFocusedElement() = 0;
    // isPopped: true when the element leaves its stack, false when another
    // element covers it (or it is pushed again while already on top).
    virtual void ResignFocus(bool isPopped) = 0;
    virtual bool CanBePopped() = 0;
};

}  // namespace Mirelo::Navigation
