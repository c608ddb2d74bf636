// Swaps the tween held in a field: the old one, if still alive, is killed
// without completing.
#pragma once

#include <utility>

namespace Mirelo::Utility::Easer {

class EaserHelper {
  public:
    // Handle is a tween handle (IsActive(), Kill(bool complete)); `tween`
    // converts to it.
    template <class Handle, class NewTween>
    static Handle& ReplaceTween(Handle& field, NewTween tween) {
        if (field.IsActive()) field.Kill(false);
        field = Handle(std::move(tween));
        return field;
    }
};

}  // namespace Mirelo::Utility::Easer
