// One unlocked page of an inhabitant's diary.
#pragma once

#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

struct DiaryPage {
    int gid = 0;

    static auto JsonFields() { return Json::Fields(Json::Field("gid", &DiaryPage::gid)); }
};

}  // namespace Mirelo::SaveSystem
