// LightTheme: the only theme. Every colour is looked up in the installed
// palette afresh on each read, so a newly installed palette shows at once.
#pragma once

#include "ui/theme/i_theme.h"

namespace Mirelo {

class LightTheme final : public ITheme {
  public:
    Gfx::Color32 BrandPrimary() const override;      // primary_blue 500
    Gfx::Color32 BrandPrimaryDark() const override;  // primary_blue 800
    Gfx::Color32 ButtonReward() const override;      // secondary_yellow 600
    Gfx::Color32 ButtonAction() const override;      // primary_blue 600
    Gfx::Color32 ButtonDisable() const override;     // secondary_gray 400
    Gfx::Color32 BGGray() const override;            // secondary_gray 100
    Gfx::Color32 BGWhite() const override;           // white_alpha 1000
    Gfx::Color32 TextError() const override;         // secondary_red 700
};

}  // namespace Mirelo
