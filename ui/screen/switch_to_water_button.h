// SwitchToWaterButton and TreasureButton: buttons in the palette's sunrise
// colours with an extra golden state (SwitchToWaterButtonState). The first
// has a centre label between two icons, the second a single icon.
#pragma once

#include <string>

#include "platform/engine/ref.h"
#include "platform/uikit/image.h"
#include "ui/buttons/zt_button.h"
#include "ui/screen/switch_to_water_button_state.h"
#include "ui/text/zt_text.h"

namespace Mirelo {

using SunriseButtonBase =
    Generic::ZtButton<SwitchToWaterButtonState, SwitchToWaterButtonState::RawValue>;

class SwitchToWaterButton : public SunriseButtonBase {
  public:
    SwitchToWaterButton() = default;
    explicit SwitchToWaterButton(DIContainer& container) : SunriseButtonBase(container) {}

    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<ZtText> textCenterText;
    Engine::Ref<UiKit::Image> imageLeftIcon;
    Engine::Ref<UiKit::Image> imageRightIcon;

    // The centre label's text; empty without a label.
    std::string text();
    void SetText(const std::string& value);

    std::shared_ptr<const SwitchToWaterButtonState> GetHoveredState() override {
        return SwitchToWaterButtonState::Hovered;
    }
    std::shared_ptr<const SwitchToWaterButtonState> GetDefaultState() override {
        return SwitchToWaterButtonState::Enabled;
    }
};

class TreasureButton : public SunriseButtonBase {
  public:
    TreasureButton() = default;
    explicit TreasureButton(DIContainer& container) : SunriseButtonBase(container) {}

    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageIcon;

    std::shared_ptr<const SwitchToWaterButtonState> GetHoveredState() override {
        return SwitchToWaterButtonState::Hovered;
    }
    std::shared_ptr<const SwitchToWaterButtonState> GetDefaultState() override {
        return SwitchToWaterButtonState::Enabled;
    }
};

}  // namespace Mirelo
