// SwitchToWaterButtonState: the states of the two sunrise-coloured buttons:
// the plain button's three and a golden one for when they call attention.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ui/buttons/zt_button_state.h"

namespace Mirelo {

// These numbers are what an animator's completion handler receives. EaserStateAnimator also
// reports 0 when the new state is none, so a handler can't tell Enabled from no state by the
// number alone.
enum class SwitchToWaterButtonStateRawValue { Enabled = 0, Disabled = 1, Hovered = 2, Golden = 3 };

class SwitchToWaterButtonState : public Generic::ZtButtonState<SwitchToWaterButtonStateRawValue> {
  public:
    using RawValue = SwitchToWaterButtonStateRawValue;

    SwitchToWaterButtonState(RawValue rawValue, std::string name)
        : Generic::ZtButtonState<RawValue>(rawValue, std::move(name)) {}
    SwitchToWaterButtonState(int rawValue, std::string name)
        : Generic::ZtButtonState<RawValue>(rawValue, std::move(name)) {}

    // Shared instances: "enabled" 0, "disabled" 1, "hovered" 2, "golden" 3.
    static const std::shared_ptr<const SwitchToWaterButtonState> Enabled;
    static const std::shared_ptr<const SwitchToWaterButtonState> Disabled;
    static const std::shared_ptr<const SwitchToWaterButtonState> Hovered;
    static const std::shared_ptr<const SwitchToWaterButtonState> Golden;
};

// Inline, so every file that includes this header shares one object per state. Comparing two state
// pointers compares addresses, which is how the tests check button.state() against State::Hovered.
// A state made separately with the same raw value and name is another object and compares unequal,
// so use these instances instead of building new ones.
inline const std::shared_ptr<const SwitchToWaterButtonState> SwitchToWaterButtonState::Enabled =
    std::make_shared<const SwitchToWaterButtonState>(RawValue::Enabled, "enabled");
inline const std::shared_ptr<const SwitchToWaterButtonState> SwitchToWaterButtonState::Disabled =
    std::make_shared<const SwitchToWaterButtonState>(RawValue::Disabled, "disabled");
inline const std::shared_ptr<const SwitchToWaterButtonState> SwitchToWaterButtonState::Hovered =
    std::make_shared<const SwitchToWaterButtonState>(RawValue::Hovered, "hovered");
inline const std::shared_ptr<const SwitchToWaterButtonState> SwitchToWaterButtonState::Golden =
    std::make_shared<const SwitchToWaterButtonState>(RawValue::Golden, "golden");

}  // namespace Mirelo
