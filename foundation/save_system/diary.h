// An inhabitant's diary on an island: how many pages it has, how many are
// unlocked, and the unlocked pages.
#pragma once

#include <vector>

#include "foundation/save_system/diary_page.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

struct Diary {
    int gid = 0;
    int inhabitantGid = 0;
    int diaryPagesCount = 0;
    int unlockedDiaryPagesCount = 0;
    std::vector<DiaryPage> unlockedDiaryPages;

    // A stored null page list reads as empty.
    static constexpr Json::RecordOptions JsonOptions{Json::Naming::AsDeclared,
                                                     Json::NullPolicy::Empty};
    static auto JsonFields() {
        return Json::Fields(Json::Field("gid", &Diary::gid),
                            Json::Field("inhabitantGid", &Diary::inhabitantGid),
                            Json::Field("diaryPagesCount", &Diary::diaryPagesCount),
                            Json::Field("unlockedDiaryPagesCount", &Diary::unlockedDiaryPagesCount),
                            Json::Field("unlockedDiaryPages", &Diary::unlockedDiaryPages));
    }
};

}  // namespace Mirelo::SaveSystem
