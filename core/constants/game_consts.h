// GameConsts: constants shared across the module: the camera depth, the
// height of the host's bottom panel, the button throttle and the game
// constants in force before the server has sent its own.
#pragma once

namespace Mirelo {

struct GameConsts {
    static constexpr float CAMERA_Z_POSITION = -10;
    // In layout points.
    static constexpr float BOTTOM_PANEL_HEIGHT = 64;
    static constexpr double BUTTON_THROTTLE_IN_SECONDS = 0.5;
    static constexpr int GAMECONSTMANAGER_ENERGE_PER_KEY_DEFAULT = 5;
    // Seconds between two chests opened with keys.
    static constexpr int GAMECONSTMANAGER_CHEST_WITH_KEY_INTERVAL_DEFAULT = 36000;
};

}  // namespace Mirelo
