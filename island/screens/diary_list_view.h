// DiaryListView: the resident diary's list: the description title over one
// group per inhabitant. Group views come from a pool, or from the group
// template when the pool is empty, and go back to it on release, so later
// openings reuse them. The layout runs top-down in unscaled screen points
// from the screen's width X and sets the root's size, which the scroll view
// holding the root scrolls over. DiaryListTitleView is the title.
// Main thread.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/container/lazy.h"
#include "island/screens/diary_list_group_view.h"

namespace Mirelo {
class ScreenAspectManager;
}

namespace Mirelo::IslandScene {

class DiaryListTitleView : public Engine::Component, public IDiaryLayoutObject<> {
  public:
    // Scene settings.
    Engine::Ref<UiKit::RectTransform> root;
    Engine::Ref<ZtText> textTitle;
    // Set by the list before UpdateLayout.
    float unscaledScreenWidth = 375;

    void SetData() override;
    void ReleaseData() override {}
    // Width 335/375 of X; the text's height at that width, 22 to 44.
    Engine::Vector2 UpdateLayout() override;
};

class DiaryListView : public Engine::Component,
                      public IDiaryLayoutObject<std::vector<std::shared_ptr<DiaryListGroupData>>> {
  public:
    using Groups = std::vector<std::shared_ptr<DiaryListGroupData>>;

    static constexpr Engine::Vector2 TOP_LEFT_PIVOT{0, 1};
    static constexpr Engine::Vector2 TOP_LEFT_ANCHOR_MIN{0, 1};
    static constexpr Engine::Vector2 TOP_LEFT_ANCHOR_MAX{0, 1};
    static constexpr float HORIZONTAL_PADDING_PERCENTAGE = 0.05f;

    // The screen metrics from the process-wide container, or from `container`.
    DiaryListView();
    explicit DiaryListView(DIContainer& container);

    // Scene settings.
    Engine::Ref<UiKit::RectTransform> root;
    std::shared_ptr<Assets::ObjectTemplate> titleTemplate;
    std::shared_ptr<Assets::ObjectTemplate> groupTemplate;
    // The island whose colours the headers take.
    int islandId = 1;

    // The groups on show before are released first, so a second data set
    // replaces the first rather than adding to it.
    void SetData(const Groups& groups) override;
    void ReleaseData() override;
    Engine::Vector2 UpdateLayout() override;

    // X: the unscaled screen width; 375 without screen metrics.
    float UnscaledScreenWidth();
    DiaryListTitleView* titleView() const { return _titleView.Get(); }
    const std::vector<Engine::Ref<DiaryListGroupView>>& activeGroups() const {
        return _activeGroups;
    }
    size_t pooledGroups() const { return _pool.size(); }

  private:
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Engine::Ref<DiaryListTitleView> _titleView;
    std::deque<Engine::Ref<DiaryListGroupView>> _pool;
    std::vector<Engine::Ref<DiaryListGroupView>> _activeGroups;
};

}  // namespace Mirelo::IslandScene
