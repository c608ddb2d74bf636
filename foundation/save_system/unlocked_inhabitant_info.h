// When an inhabitant was unlocked and from when it shows on the island. The
// times keep the zone they were received with (ISO 8601 text in the file).
#pragma once

#include "platform/json/date_time.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

struct UnlockedInhabitantInfo {
    UnlockedInhabitantInfo() = default;
    UnlockedInhabitantInfo(int gid, Json::DateTime unlockedAt, Json::DateTime visibleSince)
        : gid(gid), unlockedAt(unlockedAt), visibleSince(visibleSince) {}

    int gid = 0;  // the inhabitant
    Json::DateTime unlockedAt;
    Json::DateTime visibleSince;

    static auto JsonFields() {
        using U = UnlockedInhabitantInfo;
        return Json::Fields(Json::Field("gid", &U::gid), Json::Field("unlockedAt", &U::unlockedAt),
                            Json::Field("visibleSince", &U::visibleSince));
    }
};

}  // namespace Mirelo::SaveSystem
