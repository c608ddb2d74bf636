// DefaultUIComponentState: the states of a screen's root: Idle, Open, Close.
#pragma once

#include <memory>
#include <string>

#include "ui/states/ui_component_state.h"

namespace Mirelo {

enum class DefaultUIComponentStateRawValue { Idle = 0, Open = 1, Close = 2 };

class DefaultUIComponentState : public UIComponentState<DefaultUIComponentStateRawValue> {
  public:
    using RawValue = DefaultUIComponentStateRawValue;

    DefaultUIComponentState(int rawValue, std::string name)
        : UIComponentState(rawValue, std::move(name)) {}
    DefaultUIComponentState(RawValue state, std::string name)
        : UIComponentState(state, std::move(name)) {}

    // Shared instances: "idle" 0, "open" 1, "close" 2.
    static const std::shared_ptr<const DefaultUIComponentState> Idle;
    static const std::shared_ptr<const DefaultUIComponentState> Open;
    static const std::shared_ptr<const DefaultUIComponentState> Close;
};

// Inline, so they are made before any static of a file that includes this.
inline const std::shared_ptr<const DefaultUIComponentState> DefaultUIComponentState::Idle =
    std::make_shared<const DefaultUIComponentState>(RawValue::Idle, "idle");
inline const std::shared_ptr<const DefaultUIComponentState> DefaultUIComponentState::Open =
    std::make_shared<const DefaultUIComponentState>(RawValue::Open, "open");
inline const std::shared_ptr<const DefaultUIComponentState> DefaultUIComponentState::Close =
    std::make_shared<const DefaultUIComponentState>(RawValue::Close, "close");

}  // namespace Mirelo
