// The resident diary's records: one card per diary page (unlocked with its
// texts, or a locked placeholder), one group of cards per inhabitant, and the
// data set of every group of an island, built from the island's save record
// and UI sprite sheet.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/island/zt_atlas.h"
#include "foundation/save_system/island_save_data.h"
#include "platform/gfx/fwd.h"

namespace Mirelo::IslandScene {

// One card of a group.
class IDiaryListGroupItemData {
  public:
    virtual ~IDiaryListGroupItemData() = default;
    virtual bool unlocked() const = 0;
};

struct UnlockedDiaryItemData final : IDiaryListGroupItemData {
    UnlockedDiaryItemData(int gid, bool isSeen) : gid(gid), isSeen(isSeen) {}
    bool unlocked() const override { return true; }
    // "diary_{0}_title" and "diary_{0}_content" with {0} = gid.
    std::string GetTitleKey() const;
    std::string GetContentKey() const;

    int gid;
    bool isSeen;
};

struct LockedDiaryItemData final : IDiaryListGroupItemData {
    bool unlocked() const override { return false; }
};

using DiaryItemRef = std::shared_ptr<const IDiaryListGroupItemData>;

// One inhabitant's cards and page counts.
class DiaryListGroupData {
  public:
    DiaryListGroupData(int inhabitantId, std::shared_ptr<Gfx::Sprite> avatar,
                       bool isInhabitantUnlocked, const std::vector<DiaryItemRef>& list);

    // Appends the cards and counts again.
    void MergeUnlockedDiaryPages(const std::vector<DiaryItemRef>& list);
    // "cha_{0}_name" with {0} = inhabitantId.
    std::string GetCharacterNameKey() const;

    int inhabitantId() const { return _inhabitantId; }
    const std::shared_ptr<Gfx::Sprite>& avatar() const { return _avatar; }
    bool isInhabitantUnlocked() const { return _isInhabitantUnlocked; }
    const std::vector<DiaryItemRef>& diaryPageData() const { return _diaryPageData; }
    int unlockedPageCount() const { return _unlockedPageCount; }
    int totalPageCount() const { return _totalPageCount; }

  private:
    int _inhabitantId;
    std::shared_ptr<Gfx::Sprite> _avatar;
    bool _isInhabitantUnlocked;
    std::vector<DiaryItemRef> _diaryPageData;
    int _unlockedPageCount = 0;
    int _totalPageCount = 0;
};

// Every group of an island, in the order their inhabitants first appear in
// the record's diaries; two diaries of one inhabitant share its group.
class DiaryListDataSet {
  public:
    // A null record gives no groups; a null sheet gives groups without avatars.
    DiaryListDataSet(const SaveSystem::IslandSaveData* record, const ZtAtlas* atlas);

    std::vector<std::shared_ptr<DiaryListGroupData>> data() const;

  private:
    std::map<int, std::shared_ptr<DiaryListGroupData>> _characterDiaryDict;
    std::vector<int> _order;
};

}  // namespace Mirelo::IslandScene
