// The gfx asset types for the asset catalog (platform/assets):
//
//   SpriteSheet  a sheet's JSON index (sprite_sheet.h gives its form), the
//                image it names read from beside it; named by the key
//   Sprite       a sprite of a sheet, keyed "sheetKey[spriteName]"; while a
//                sheet is alive, every load of it or of its sprites shares
//                that one sheet and texture, so its sprites batch
//   Texture2D    a PNG or JPEG file
//
// RegisterAssetLoaders() installs the three; calling it again changes
// nothing. Start-up calls it; linking this file also installs them before
// main. A sheet or image that does not decode fails its load with an
// AssetLoadError naming the key; a sprite the sheet lacks fails with an
// AssetNotFoundError naming both.
#pragma once

namespace Gfx {

void RegisterAssetLoaders();

}  // namespace Gfx
