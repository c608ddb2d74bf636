// Limits of the water-ball board.
#pragma once

namespace Mirelo::HomeScene {

struct WaterBallConst {
    WaterBallConst() = delete;
    // Pages of the board; tasks beyond MAX_PAGE_COUNT pages are not shown.
    static constexpr int MAX_PAGE_COUNT = 4;
};

}  // namespace Mirelo::HomeScene
