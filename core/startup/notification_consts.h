// The ids of the local notifications the module schedules through the host.
// An inhabitant's notification joins its id and the inhabitant's gid with
// "_" ("inhabitant_appear_12"), so a later one for the same inhabitant
// replaces it.
#pragma once

namespace Mirelo {

struct NotificationConsts {
    NotificationConsts() = delete;

    static constexpr const char* NOTI_ID_CHEST_OPENABLE = "chest_openable";
    static constexpr const char* NOTI_ID_INHABITANT_APPEAR = "inhabitant_appear";
};

}  // namespace Mirelo
