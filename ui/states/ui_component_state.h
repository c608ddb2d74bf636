// UIComponentState<T>: the base of a set of component states; T is the set's
// enumeration of raw values. A state is fixed at construction, from either
// its number or its enumerator.
//
//   enum class MyRaw { A = 0, B = 1 };
//   class MyState : public UIComponentState<MyRaw> {
//     public:
//       using UIComponentState::UIComponentState;
//       static inline const std::shared_ptr<const MyState> A = std::make_shared<MyState>(MyRaw::A,
//       "a");
//   };
//
// A set that a component may rebuild from a raw value (UIComponent's
// stateType) keeps the (int rawValue, std::string name) constructor public.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "ui/states/i_ui_component_state.h"

namespace Mirelo {

template <class T>
class UIComponentState : public IUIComponentState {
    static_assert(std::is_enum_v<T>, "UIComponentState<T> needs an enumeration T");

  public:
    int rawValue() const override { return _rawValue; }
    const std::string& name() const override { return _name; }
    // The same number as rawValue, as an enumerator.
    T state() const { return _state; }

  protected:
    UIComponentState(int rawValue, std::string name)
        : _rawValue(rawValue), _name(std::move(name)), _state(static_cast<T>(rawValue)) {}
    UIComponentState(T state, std::string name)
        : _rawValue(static_cast<int>(state)), _name(std::move(name)), _state(state) {}

  private:
    int _rawValue;
    std::string _name;
    T _state;
};

}  // namespace Mirelo
