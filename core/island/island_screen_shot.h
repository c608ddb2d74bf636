// IslandScreenShot: what an island's preview shows: the player's saved
// screenshot of it, if any, and the island's placeholder picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/fwd.h"

namespace Mirelo {

struct IslandScreenShot {
    // The saved JPEG's bytes; empty when the island has no screenshot.
    std::vector<uint8_t> userScreenshotData;
    // The island's placeholder sprite; keeps its sheet loaded while held.
    std::shared_ptr<Gfx::Sprite> defaultScreenshot;
};

}  // namespace Mirelo
