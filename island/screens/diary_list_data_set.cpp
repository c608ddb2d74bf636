/*
 * Builds the diary's groups from an island's save record. The data set's constructor walks the
 * record's diaries once, makes a card per page and files the cards under the diary's inhabitant,
 * creating a group on first sight and merging into it afterwards. data() hands out the same shared
 * groups on each call, not copies.
 */
#include "island/screens/diary_list_data_set.h"

#include <algorithm>

namespace Mirelo::IslandScene {

std::string UnlockedDiaryItemData::GetTitleKey() const {
    return "diary_" + std::to_string(gid) + "_title";
}

std::string UnlockedDiaryItemData::GetContentKey() const {
    return "diary_" + std::to_string(gid) + "_content";
}

DiaryListGroupData::DiaryListGroupData(int inhabitantId, std::shared_ptr<Gfx::Sprite> avatar,
                                       bool isInhabitantUnlocked,
                                       const std::vector<DiaryItemRef>& list)
    : _inhabitantId(inhabitantId),
      _avatar(std::move(avatar)),
      _isInhabitantUnlocked(isInhabitantUnlocked) {
    MergeUnlockedDiaryPages(list);
}

// Both counts cover the whole list, not just the new cards: 5 cards with 2 unlocked, merged with 3
// cards of which 1 is unlocked, give 3 of 8. `list` must not be the group's own vector, since
// inserting a vector's range into itself is undefined.
void DiaryListGroupData::MergeUnlockedDiaryPages(const std::vector<DiaryItemRef>& list) {
    _diaryPageData.insert(_diaryPageData.end(), list.begin(), list.end());
    _totalPageCount = static_cast<int>(_diaryPageData.size());
    _unlockedPageCount = static_cast<int>(std::count_if(
        _diaryPageData.begin(), _diaryPageData.end(),
        [](const DiaryItemRef& item) { return item && item->unlocked(); }));
}

std::string DiaryListGroupData::GetCharacterNameKey() const {
    return "cha_" + std::to_string(_inhabitantId) + "_name";
}

DiaryListDataSet::DiaryListDataSet(const SaveSystem::IslandSaveData* record,
                                   const ZtAtlas* atlas) {
    if (!record) return;
    for (const SaveSystem::Diary& diary : record->diaries) {
        std::vector<DiaryItemRef> cards;
        for (const SaveSystem::DiaryPage& page : diary.unlockedDiaryPages)
            cards.push_back(
                std::make_shared<UnlockedDiaryItemData>(page.gid, record->IsDiaryPageSeen(page.gid)));
        // Locked pages are known only by number: a diary of 5 pages with 2 unlocked adds 3
        // placeholders after its unlocked cards. A zero or negative difference adds none.
        for (int i = 0; i < diary.diaryPagesCount - diary.unlockedDiaryPagesCount; ++i)
            cards.push_back(std::make_shared<LockedDiaryItemData>());

        if (auto it = _characterDiaryDict.find(diary.inhabitantGid);
            it != _characterDiaryDict.end()) {
            it->second->MergeUnlockedDiaryPages(cards);
            continue;
        }
        auto avatar = atlas ? atlas->GetSprite("characters_avatar_" +
                                               std::to_string(diary.inhabitantGid))
                            : nullptr;
        _characterDiaryDict[diary.inhabitantGid] = std::make_shared<DiaryListGroupData>(
            diary.inhabitantGid, std::move(avatar),
            record->IsInhabitantUnlocked(diary.inhabitantGid), cards);
        _order.push_back(diary.inhabitantGid);
    }
}

// The map sorts by gid, so the order of first appearance comes from _order. at() finds every gid
// because the constructor adds each one to both containers.
std::vector<std::shared_ptr<DiaryListGroupData>> DiaryListDataSet::data() const {
    std::vector<std::shared_ptr<DiaryListGroupData>> groups;
    groups.reserve(_order.size());
    for (int gid : _order)
        groups.push_back(_characterDiaryDict.at(gid));
    return groups;
}

}  // namespace Mirelo::IslandScene
