// StateCast<T>: a component state as the state class a typed animator or
// delegate works with. A state of another class is a programming error and
// fails with StateCastException; no state passes as none.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "foundation/global/type_name.h"
#include "ui/states/i_ui_component_state.h"

namespace Mirelo {

class StateCastException : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

template <class T>
std::shared_ptr<const T> StateCast(const UIComponentStatePtr& state) {
    if (!state) return nullptr;
    auto typed = std::dynamic_pointer_cast<const T>(state);
    if (!typed) {
        const IUIComponentState& given = *state;
        throw StateCastException("Unable to cast state of type " + TypeName(typeid(given)) +
                                 " to " + TypeName<T>());
    }
    return typed;
}

}  // namespace Mirelo
