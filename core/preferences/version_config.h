// VersionConfig: the islands this build ships content for. Screens that offer
// islands show only these.
#pragma once

#include <cstdint>
#include <set>

namespace Mirelo {

struct VersionConfig {
    // Island ids 1 to 14.
    static const std::set<int32_t> supportedIslandIds;
};

}  // namespace Mirelo
