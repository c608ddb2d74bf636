// ITheme: the semantic colours screens use (brand, buttons, backgrounds,
// error text), each a fixed palette entry of the theme.
#pragma once

#include "platform/gfx/texture.h"

namespace Mirelo {

class ITheme {
  public:
    virtual ~ITheme() = default;

    virtual Gfx::Color32 BrandPrimary() const = 0;
    virtual Gfx::Color32 BrandPrimaryDark() const = 0;
    virtual Gfx::Color32 ButtonReward() const = 0;
    virtual Gfx::Color32 ButtonAction() const = 0;
    virtual Gfx::Color32 ButtonDisable() const = 0;
    virtual Gfx::Color32 BGGray() const = 0;
    virtual Gfx::Color32 BGWhite() const = 0;
    virtual Gfx::Color32 TextError() const = 0;
};

}  // namespace Mirelo
