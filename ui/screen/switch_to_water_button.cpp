/*
 * Passes text to and from the button's centre label; setting text without a label does nothing.
 */
#include "ui/screen/switch_to_water_button.h"

namespace Mirelo {

std::string SwitchToWaterButton::text() {
    ZtText* label = textCenterText.Get();
    return label ? label->text() : std::string();
}

void SwitchToWaterButton::SetText(const std::string& value) {
    if (ZtText* label = textCenterText.Get()) label->SetText(value);
}

}  // namespace Mirelo
