// Button states. Generic::ZtButtonState<T> is the base of every button's state
// set (T its raw-value enumeration); ZtButtonState is the plain button's set:
// Enabled (at rest), Disabled, Hovered (the pressed look).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ui/states/ui_component_state.h"

namespace Mirelo {

namespace Generic {

template <class T>
class ZtButtonState : public UIComponentState<T> {
  protected:
    ZtButtonState(T rawValue, std::string name) : UIComponentState<T>(rawValue, std::move(name)) {}
    ZtButtonState(int rawValue, std::string name)
        : UIComponentState<T>(rawValue, std::move(name)) {}
};

}  // namespace Generic

enum class ZtButtonStateRawValue { Enabled = 0, Disabled = 1, Hovered = 2 };

class ZtButtonState : public Generic::ZtButtonState<ZtButtonStateRawValue> {
  public:
    using RawValue = ZtButtonStateRawValue;

    ZtButtonState(RawValue rawValue, std::string name)
        : Generic::ZtButtonState<RawValue>(rawValue, std::move(name)) {}
    ZtButtonState(int rawValue, std::string name)
        : Generic::ZtButtonState<RawValue>(rawValue, std::move(name)) {}

    // Shared instances: "enabled" 0, "disabled" 1, "hovered" 2.
    static const std::shared_ptr<const ZtButtonState> Enabled;
    static const std::shared_ptr<const ZtButtonState> Disabled;
    static const std::shared_ptr<const ZtButtonState> Hovered;
};

// Inline, so they are made before any static of a file that includes this.
inline const std::shared_ptr<const ZtButtonState> ZtButtonState::Enabled =
    std::make_shared<const ZtButtonState>(RawValue::Enabled, "enabled");
inline const std::shared_ptr<const ZtButtonState> ZtButtonState::Disabled =
    std::make_shared<const ZtButtonState>(RawValue::Disabled, "disabled");
inline const std::shared_ptr<const ZtButtonState> ZtButtonState::Hovered =
    std::make_shared<const ZtButtonState>(RawValue::Hovered, "hovered");

}  // namespace Mirelo
