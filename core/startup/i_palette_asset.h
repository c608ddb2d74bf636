// IPaletteAsset: the design-system palette the start-up object's scene hands
// it to install as the process-wide one. The palette is a UI asset, so the
// scene wraps it in this interface.
#pragma once

namespace Mirelo {

class IPaletteAsset {
  public:
    virtual ~IPaletteAsset() = default;

    virtual void Install() = 0;
};

}  // namespace Mirelo
