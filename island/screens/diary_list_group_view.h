// DiaryListGroupView: one inhabitant's group in the resident diary: its
// header and one card per page, each card taken from the pool of its kind
// (unlocked or locked) or made from its template when the pool is empty, and
// given back on release. Laid out top-down in unscaled screen points: the
// header 16 below the top, the cards 16 below it with 12 between them.
// Main thread.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "island/screens/diary_list_group_item_view.h"
#include "platform/assets/object_template.h"

namespace Mirelo::IslandScene {

class DiaryListGroupView : public Engine::Component, public IDiaryLayoutObject<DiaryListGroupData> {
  public:
    static constexpr Engine::Vector2 TOP_LEFT_PIVOT{0, 1};
    static constexpr Engine::Vector2 TOP_LEFT_ANCHOR_MIN{0, 1};
    static constexpr Engine::Vector2 TOP_LEFT_ANCHOR_MAX{0, 1};

    // Scene settings.
    Engine::Ref<UiKit::Image> imageBackground;
    std::shared_ptr<Assets::ObjectTemplate> inhabitantItemTemplate;
    std::shared_ptr<Assets::ObjectTemplate> lockedItemTemplate;
    std::shared_ptr<Assets::ObjectTemplate> unlockedItemTemplate;
    // Set by the list before SetData and UpdateLayout.
    float unscaledScreenWidth = 375;
    int islandId = 1;

    void SetData(const DiaryListGroupData& group) override;
    void ReleaseData() override;
    Engine::Vector2 UpdateLayout() override;

    DiaryListGroupInhabitantView* inhabitantView() const { return _inhabitantView.Get(); }
    const std::vector<Engine::Ref<DiaryListGroupItemView>>& activeItems() const {
        return _activeItems;
    }
    size_t pooledItems() const { return _unlockedPool.size() + _lockedPool.size(); }

  private:
    DiaryListGroupItemView* TakeItem(bool unlocked);

    Engine::Ref<DiaryListGroupInhabitantView> _inhabitantView;
    std::deque<Engine::Ref<DiaryListGroupItemView>> _unlockedPool;
    std::deque<Engine::Ref<DiaryListGroupItemView>> _lockedPool;
    std::vector<Engine::Ref<DiaryListGroupItemView>> _activeItems;
};

}  // namespace Mirelo::IslandScene
