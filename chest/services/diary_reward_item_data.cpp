/*
 * Builds a diary page's text keys: the name from characterGid, the title from diaryPageGid, not
 * from diaryGid.
 */
#include "chest/services/diary_reward_item_data.h"

namespace Mirelo::ChestScene {

std::string DiaryRewardItemData::GetCharacterNameKey() const {
    return "cha_" + std::to_string(characterGid) + "_name";
}

std::string DiaryRewardItemData::GetDiaryPageTitleKey() const {
    return "diary_" + std::to_string(diaryPageGid) + "_title";
}

}  // namespace Mirelo::ChestScene
