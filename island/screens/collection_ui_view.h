// CollectionUIView: the island's collection page ("island_development"),
// opened by the island screen's development button: a header picture, the
// island's name and description, then the buildings' and the inhabitants'
// tiles. A tap on a tile pushes the building or inhabitant detail page on
// the island's stack, positioned on that entry. Popped, the page gives back
// every tile to the pools and drops its records; the next Init builds them
// again from the save record of that moment. Main thread.
#pragma once

#include <string>

#include "island/screens/collection_building_ui_view.h"
#include "island/screens/collection_inhabitant_ui_view.h"
#include "island/screens/collection_list_view.h"
#include "island/screens/collection_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/buttons/zt_button.h"
#include "ui/navigation/stack_element_ref.h"
#include "ui/text/zt_text.h"
#include "ui/views/page_event_tracking_ui_view.h"

namespace Mirelo::IslandScene {

class CollectionUIView : public Utility::PageEventTrackingUIView<CollectionUIViewModel> {
  public:
    std::string pageName() const override { return "island_development"; }

    // Scene references.
    Engine::Ref<CollectionInhabitantUIView> collectionInhabitantUIView;
    Engine::Ref<CollectionBuildingUIView> collectionBuildingUIView;
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageHeaderBackground;
    Engine::Ref<UiKit::Image> imageHeader;
    Engine::Ref<ZtText> textIslandName;
    Engine::Ref<ZtText> textIslandDescription;
    Engine::Ref<CollectionListView> collectionListView;
    Engine::Ref<UiKit::RectTransform> descriptionContent;
    Engine::Ref<UiKit::Image> imageBottomBackground;

    // The island's name and description keys, then the records.
    void Init(const IslandManager::IslandRef& island);

    void Start() override;
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;
    void UpdateUI() override;

    void ShowCollectionData(const CollectionUIViewModel::IslandCollectionData& data);
    // A building tile opens the building page, an inhabitant tile the
    // inhabitant page, each pushed on this page's stack.
    void OnItemClicked(const CollectionItemRef& record);

  private:
    void Push(Navigation::StackElementRef<Navigation::IStackElement> element);

    std::string _currentDescriptionKey;
    float _latestDescriptionWidth = 0;
};

}  // namespace Mirelo::IslandScene
