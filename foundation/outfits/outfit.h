// Outfit: a mascot outfit as the host lists it: the outfit's id and whether
// the user has unlocked it. The host sends the list as a JSON array of
// {"id", "unlock"} objects, read element by element with every member
// required (Json::ReadStrictArray<Outfit>).
#pragma once

#include "platform/json/record.h"

namespace Mirelo::Outfits {

struct Outfit {
    Outfit() = default;
    Outfit(int id, bool unlock) : id(id), unlock(unlock) {}

    int id = 0;
    bool unlock = false;

    bool operator==(const Outfit&) const = default;

    static auto JsonFields() {
        return Json::Fields(Json::Field("id", &Outfit::id), Json::Field("unlock", &Outfit::unlock));
    }
};

}  // namespace Mirelo::Outfits
