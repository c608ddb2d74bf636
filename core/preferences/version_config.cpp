/*
 * Holds the one fixed set of island ids, ordered and without duplicates.
 */
#include "core/preferences/version_config.h"

namespace Mirelo {

const std::set<int32_t> VersionConfig::supportedIslandIds = {1, 2, 3,  4,  5,  6,  7,
                                                             8, 9, 10, 11, 12, 13, 14};

}  // namespace Mirelo
