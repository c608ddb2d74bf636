// The collection's list: groups of tiles under a title, two tiles a row,
// laid out in code from the unscaled screen width (u = width / 375; a few
// lengths are absolute), without the UI toolkit's automatic layout.
//
//   CollectionListView                 every group, stacked from the top
//   CollectionListGroupView            a title, then its tiles two per row
//   CollectionListGroupTitleView       a group's title
//   CollectionListGroupBuildingItemView / ...InhabitantItemView   the tiles
//   CollectionListGroupItemViewAnimator  a tile's press animation
//
// Groups, titles and tiles are made from object templates once and pooled by
// kind: a release puts every object back into its pool, deactivated, and
// the next SetData takes from the pool before it makes a new one. A template
// must carry its view component (and, for tiles, their animator). A tap on a
// tile calls the click action with its record and plays the tap sound.
// Main thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "island/screens/building_item_states.h"
#include "island/screens/collection_ui_view_model.h"
#include "platform/assets/object_template.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/subject.h"
#include "platform/uikit/event_handlers.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/buttons/button_animation_setting.h"
#include "ui/buttons/zt_button_state.h"
#include "ui/states/easer_state_animator.h"
#include "ui/states/ui_component.h"
#include "ui/text/zt_text.h"
#include "ui/widgets/building_progressbar.h"

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::IslandScene {

using CollectionItemClick = std::function<void(const CollectionItemRef&)>;

// What the list views share: the data they show, their release and their
// laid-out size.
template <class T>
class ICollectionLayoutObject {
  public:
    virtual ~ICollectionLayoutObject() = default;
    virtual void SetData(const T& data, CollectionItemClick onClick) = 0;
    virtual void ReleaseData() = 0;
    virtual Engine::Vector2 UpdateLayout() = 0;
};

class ICollectionLayoutGroupItemObject : public ICollectionLayoutObject<CollectionItemRef> {};

// The layout's constants.
struct CollectionLayout {
    static constexpr Engine::Vector2 TOP_LEFT_PIVOT{0, 1};
    static constexpr Engine::Vector2 TOP_LEFT_ANCHOR{0, 1};
    static constexpr Engine::Vector2 CENTER_PIVOT{0.5f, 0.5f};
    static constexpr int ITEM_PER_ROW = 2;
    static constexpr float kReferenceWidth = 375;
    static constexpr float kTitleHeight = 17;
    static constexpr float kTitleGap = 12;
    static constexpr float kListTop = 24;
    static constexpr float kGroupGap = 34;
    static constexpr float kEmptyListHeight = 58;
};

// Places a rect by its anchored position and size; nothing without one.
void PlaceRect(Engine::GameObject* object, Engine::Vector2 position, Engine::Vector2 size);

class CollectionListGroupTitleView : public Engine::Component,
                                     public ICollectionLayoutObject<std::string> {
  public:
    Engine::Ref<ZtText> textTitle;
    // Unscaled screen width; set by the group.
    float screenWidth = CollectionLayout::kReferenceWidth;

    void SetData(const std::string& title, CollectionItemClick onClick = {}) override;
    void ReleaseData() override;
    Engine::Vector2 UpdateLayout() override;
};

class CollectionListGroupItemView : public UIComponent,
                                    public ICollectionLayoutGroupItemObject,
                                    public UiKit::IPointerDownHandler,
                                    public UiKit::IPointerUpHandler,
                                    public UiKit::IPointerClickHandler {
  public:
    // Unscaled screen width; set by the group.
    float screenWidth = CollectionLayout::kReferenceWidth;
    // Plays the tap sound; unset, the general set's tap through the game's
    // sound player.
    std::function<void()> playTapSound;

    void SetData(const CollectionItemRef& data, CollectionItemClick onClick) override;
    Engine::Vector2 UpdateLayout() override = 0;
    void ReleaseData() override = 0;

    void OnPointerDown(UiKit::PointerEventData& eventData) override;
    void OnPointerUp(UiKit::PointerEventData& eventData) override;
    void OnPointerClick(UiKit::PointerEventData& eventData) override;
    // The click action with the record, then the tap sound.
    void Click();

    const CollectionItemRef& data() const { return _data; }

  protected:
    CollectionListGroupItemView();
    float unit() const { return screenWidth / CollectionLayout::kReferenceWidth; }

    CollectionItemRef _data;
    CollectionItemClick _onClick;
};

class CollectionListGroupBuildingItemView : public CollectionListGroupItemView,
                                            public IBuildingItemStateFactory {
  public:
    Engine::Ref<ZtText> textName;
    Engine::Ref<ZtText> textLevel;
    Engine::Ref<ZtText> textMax;
    Engine::Ref<UiKit::Image> imageIcon;
    Engine::Ref<BuildingProgressbar> progressbar;
    std::shared_ptr<Gfx::Material> tintMaterial;

    void SetData(const CollectionItemRef& data, CollectionItemClick onClick) override;
    Engine::Vector2 UpdateLayout() override;
    void ReleaseData() override;
};

class CollectionListGroupInhabitantItemView : public CollectionListGroupItemView {
  public:
    Engine::Ref<ZtText> textName;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageIcon;
    std::shared_ptr<Gfx::Material> tintMaterial;

    void SetData(const CollectionItemRef& data, CollectionItemClick onClick) override;
    Engine::Vector2 UpdateLayout() override;
    void ReleaseData() override;
};

class CollectionListGroupItemViewAnimator : public EaserStateAnimator<ZtButtonState> {
  public:
    std::shared_ptr<const ButtonAnimationSetting> setting;

  protected:
    Tween::TweenHandle CreateStateTween(std::shared_ptr<const ZtButtonState> fromState,
                                        std::shared_ptr<const ZtButtonState> toState,
                                        bool animated) override;
};

class CollectionListGroupView : public Engine::Component,
                                public ICollectionLayoutObject<CollectionListGroupData> {
  public:
    enum class Pivot { TOP_LEFT = 0, CENTER = 1 };

    Engine::Ref<UiKit::Image> imageBackground;
    std::shared_ptr<Assets::ObjectTemplate> titleTemplate;
    std::shared_ptr<Assets::ObjectTemplate> buildingItemTemplate;
    std::shared_ptr<Assets::ObjectTemplate> inhabitantItemTemplate;
    // Unscaled screen width; set by the list.
    float screenWidth = CollectionLayout::kReferenceWidth;

    void SetData(const CollectionListGroupData& data, CollectionItemClick onClick) override;
    void ReleaseData() override;
    Engine::Vector2 UpdateLayout() override;

    CollectionListGroupTitleView* titleView() const { return _titleView.Get(); }
    const std::vector<Engine::Ref<CollectionListGroupItemView>>& activeItems() const {
        return _activeItems;
    }

  private:
    template <class V>
    V* GetItem(std::deque<Engine::Ref<V>>& pool, const std::shared_ptr<Assets::ObjectTemplate>& t);

    Engine::Ref<CollectionListGroupTitleView> _titleView;
    std::deque<Engine::Ref<CollectionListGroupBuildingItemView>> _buildingItemViewPool;
    std::deque<Engine::Ref<CollectionListGroupInhabitantItemView>> _inhabitantItemViewPool;
    std::vector<Engine::Ref<CollectionListGroupItemView>> _activeItems;
};

class CollectionListView : public Engine::Component {
  public:
    CollectionListView();
    explicit CollectionListView(DIContainer& container);

    // The scroll content the groups go under.
    Engine::Ref<UiKit::RectTransform> root;
    std::shared_ptr<Assets::ObjectTemplate> groupTemplate;

    Rx::Observable<CollectionItemRef> ItemDidClick() const { return _itemDidClickSubject; }

    void SetData(const std::vector<CollectionListGroupData>& dataSet);
    Engine::Vector2 UpdateLayout();
    void ReleaseData();

    const std::vector<Engine::Ref<CollectionListGroupView>>& activeGroups() const {
        return _activeGroups;
    }
    // The unscaled screen width the layout scales with.
    float ScreenWidth();

  private:
    DIContainer* _container = nullptr;
    std::deque<Engine::Ref<CollectionListGroupView>> _groupViewPool;
    std::vector<Engine::Ref<CollectionListGroupView>> _activeGroups;
    Rx::Subject<CollectionItemRef> _itemDidClickSubject;
};

}  // namespace Mirelo::IslandScene
