// DiaryRewardItemData: one diary page won from a chest. A page is always one
// and always new.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "chest/services/i_reward_item_data.h"
#include "platform/gfx/fwd.h"

namespace Mirelo::ChestScene {

class DiaryRewardItemData : public IRewardItemData {
  public:
    DiaryRewardItemData(int diaryGid, int diaryPageGid, int characterGid,
                        std::shared_ptr<Gfx::Sprite> icon)
        : diaryGid(diaryGid),
          diaryPageGid(diaryPageGid),
          characterGid(characterGid),
          icon(std::move(icon)) {}

    RewardItemType type() const override { return RewardItemType::Diary; }
    bool isNew() const override { return true; }
    int count() const override { return 1; }

    // "cha_{characterGid}_name".
    std::string GetCharacterNameKey() const;
    // "diary_{diaryPageGid}_title".
    std::string GetDiaryPageTitleKey() const;

    int diaryGid;
    int diaryPageGid;
    int characterGid;                   // the inhabitant whose diary it is
    std::shared_ptr<Gfx::Sprite> icon;  // "characters_icon_{characterGid}", or none
};

}  // namespace Mirelo::ChestScene
