// LevelConst: how many components a building shows at each level.
#pragma once

namespace Mirelo {

struct LevelConst {
    // 4, 8 and 12 for levels 0, 1 and 2; 0 for any other level.
    static constexpr int GetLevelMaxComponentCount(int level) {
        switch (level) {
            case 0:
                return 4;
            case 1:
                return 8;
            case 2:
                return 12;
            default:
                return 0;
        }
    }
};

}  // namespace Mirelo
