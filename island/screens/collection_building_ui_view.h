// CollectionBuildingUIView: the building detail page, pushed by the
// collection page over the island. It shows one building at a time (title,
// description, close-up through the inspect camera, parts against the next
// level's cost, one build or upgrade button, or the reached-maximum text),
// pages through the island's buildings with buttons or horizontal swipes,
// runs one build or upgrade action at a time (taps meanwhile are dropped)
// and, when one ends with the island screen's turn, pops itself and the
// collection page. The share button shares a round picture of the close-up.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "island/screens/collection_building_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/input/event.h"
#include "platform/rx/subject.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/text_sizer.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/page_event_tracking_ui_view.h"
#include "ui/widgets/building_progressbar.h"
#include "ui/widgets/user_gem_amount.h"

namespace Mirelo::IslandScene {

class BuildingsController;
class IslandCameraController;
class IslandUIView;

// Horizontal swipes of the detail pages: a finger moving right shows the
// previous entry, one moving left the next.
enum class CollectionSwipe { Previous, Next };
std::optional<CollectionSwipe> CollectionSwipeOf(Engine::Vector2 screenDelta);

class CollectionBuildingUIView
    : public Utility::PageEventTrackingUIView<CollectionBuildingUIViewModel> {
  public:
    std::string pageName() const override { return "island_building"; }

    // Scene references.
    Engine::Ref<ZtText> textLevelAndName;
    Engine::Ref<Engine::GameObject> rootDescription;
    Engine::Ref<ZtText> textDescription;
    Engine::Ref<ZtText> textPlaceholder;
    Engine::Ref<Engine::GameObject> rootScrollView;
    Engine::Ref<ZtText> textReachedMaxLevel;
    Engine::Ref<BuildingProgressbar> progressbar;
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<ZtButton> btnPrev;
    Engine::Ref<ZtButton> btnNext;
    Engine::Ref<ZtButton> btnShare;
    Engine::Ref<ZtTextButton> btnUpgrade;
    Engine::Ref<ZtTextButton> btnUpgradeWithGem;
    Engine::Ref<UiKit::RectTransform> rootImageIsland;
    Engine::Ref<Engine::GameObject> rootImagePlaceHolder;
    Engine::Ref<UserGemAmount> userGemAmount;
    Engine::Ref<UiKit::Image> descriptionBackground;
    Engine::Ref<UiKit::Image> descriptionHandle;
    Engine::Ref<BuildingsController> buildingsController;
    Engine::Ref<IslandUIView> islandUIView;
    Engine::Ref<IslandCameraController> islandCameraController;

    void Init(std::vector<BuildingItemRef> buildingList, int initBuildingId);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;
    void UpdateUI() override;

    void SetBuilding(const CollectionListGroupBuildingItemData& record);
    void EnableInspectCamera(bool enabled);

    // What the buttons and swipes do.
    void ShowPrevious();
    void ShowNext();
    void Upgrade();
    void Share();
    void OnSwipe(Engine::Vector2 screenDelta);

    bool lastWasEmpty() const { return _lastWasEmpty; }

  private:
    // Pops this page's stack `count` times.
    void PopPages(int count);

    bool _lastWasEmpty = true;
    std::string _buildingName;
    Rx::Subject<Rx::Unit> _swipeRightSubject;
    Rx::Subject<Rx::Unit> _swipeLeftSubject;
    Rx::Subject<Rx::Unit> _prevSubject;
    Rx::Subject<Rx::Unit> _nextSubject;
    Rx::Subject<Rx::Unit> _upgradeSubject;
    Input::Subscription _fingerSwipe;
    Rx::CompositeDisposable _shares;
};

}  // namespace Mirelo::IslandScene
