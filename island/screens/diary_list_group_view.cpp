/*
 * Shows one inhabitant's group: a header, then a column of cards under it. SetData fills the
 * header and takes a card view per page from two pools, one for unlocked and one for locked cards,
 * creating views when a pool runs dry. UpdateLayout stacks the active views and sizes the group,
 * and ReleaseData sends the cards back. Release comes before the next SetData, which appends to
 * the active cards and does not clear them.
 */
#include "island/screens/diary_list_group_view.h"

#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[DiaryListGroupView :] ";

UiKit::RectTransform* RectOf(Engine::Component& component) {
    return UiKit::RectTransform::Of(component.gameObject());
}

}  // namespace

// Pooled references whose view no longer exists are dropped on the way to a live one. The result
// is null when a new view can't be created.
DiaryListGroupItemView* DiaryListGroupView::TakeItem(bool unlocked) {
    auto& pool = unlocked ? _unlockedPool : _lockedPool;
    while (!pool.empty()) {
        Engine::Ref<DiaryListGroupItemView> view = pool.front();
        pool.pop_front();
        if (DiaryListGroupItemView* item = view.Get()) {
            item->gameObject().SetActive(true);
            return item;
        }
    }
    if (unlocked)
        return DiaryLayout::Create<DiaryListGroupUnlockedItemView>(unlockedItemTemplate,
                                                                   transform(), kPrefix);
    return DiaryLayout::Create<DiaryListGroupLockedItemView>(lockedItemTemplate, transform(),
                                                             kPrefix);
}

void DiaryListGroupView::SetData(const DiaryListGroupData& group) {
    // The header is not pooled: ReleaseData clears it but keeps it here for the next group.
    if (!_inhabitantView)
        _inhabitantView = DiaryLayout::Create<DiaryListGroupInhabitantView>(inhabitantItemTemplate,
                                                                            transform(), kPrefix);
    if (DiaryListGroupInhabitantView* header = _inhabitantView.Get()) {
        header->islandId = islandId;
        header->SetData(group);
    }
    for (const DiaryItemRef& card : group.diaryPageData()) {
        if (!card) continue;
        DiaryListGroupItemView* item = TakeItem(card->unlocked());
        if (!item) continue;
        // Recorded before it is filled, so that ReleaseData still finds the card if SetData
        // throws.
        _activeItems.emplace_back(item);
        item->SetData(*card);
    }
    if (UiKit::Image* background = imageBackground.Get()) {
        Gfx::Color32 c = Colors::GetGeneralColor("white_alpha", "1000");
        background->SetColor({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    }
}

void DiaryListGroupView::ReleaseData() {
    if (DiaryListGroupInhabitantView* header = _inhabitantView.Get()) header->ReleaseData();
    for (const auto& ref : _activeItems) {
        DiaryListGroupItemView* item = ref.Get();
        if (!item) continue;
        item->ReleaseData();
        item->gameObject().SetActive(false);
        (dynamic_cast<DiaryListGroupUnlockedItemView*>(item) ? _unlockedPool : _lockedPool)
            .push_back(ref);
    }
    _activeItems.clear();
}

Engine::Vector2 DiaryListGroupView::UpdateLayout() {
    const float x = unscaledScreenWidth * 0.89066666f * 0.032f;
    float y = -16;
    if (DiaryListGroupInhabitantView* header = _inhabitantView.Get()) {
        header->unscaledScreenWidth = unscaledScreenWidth;
        if (UiKit::RectTransform* rect = RectOf(*header)) DiaryLayout::PlaceTopLeft(*rect, {x, y});
        header->UpdateLayout();
    }
    // 16 above the header, its 60 points and 16 below, so cards start at -92 even when there is no
    // header.
    y = -16 - 60 - 16;
    for (size_t i = 0; i < _activeItems.size(); ++i) {
        DiaryListGroupItemView* item = _activeItems[i].Get();
        if (!item) continue;
        item->unscaledScreenWidth = unscaledScreenWidth;
        if (UiKit::RectTransform* rect = RectOf(*item)) DiaryLayout::PlaceTopLeft(*rect, {x, y});
        y -= item->UpdateLayout().y;
        if (i + 1 < _activeItems.size()) y -= 12;
    }
    // y is negative downwards, so the height is its negation plus 12 of bottom padding. Two locked
    // cards of 52 give -92 - 52 - 12 - 52 = -208, hence 220; no cards give 104.
    const Engine::Vector2 size{unscaledScreenWidth * 0.8933333f, -(y - 12)};
    if (UiKit::RectTransform* rect = RectOf(*this)) rect->SetSizeDelta(size);
    return size;
}

}  // namespace Mirelo::IslandScene
