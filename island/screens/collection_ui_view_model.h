// CollectionUIViewModel: the logic of the island's collection page. From the
// current island's save record and UI sheet it builds one tile record per
// building (progress and the costs of its next level) and per inhabitant
// (unlocked or not), in authored order, as two titled groups under the
// island's header pictures, and publishes them. The records stay until
// ReleaseData (the page popped). Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/island/island_manager.h"
#include "island/screens/collection_list_group_item_data.h"
#include "platform/rx/reactive_property.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo::IslandScene {

// One group of tiles under its (localized) title.
struct CollectionListGroupData {
    std::string title;
    std::vector<CollectionItemRef> data;
};

class CollectionUIViewModel : public Utility::UIViewModel {
  public:
    struct IslandCollectionData {
        IslandManager::IslandRef island;
        std::shared_ptr<Gfx::Sprite> headerSprite;
        std::shared_ptr<Gfx::Sprite> headerBackgroundSprite;
        std::vector<CollectionListGroupData> dataSet;
    };
    using CollectionDataRef = std::shared_ptr<const IslandCollectionData>;

    using UIViewModel::UIViewModel;

    // Null until the first SetIslandData with a record, and after ReleaseData.
    Rx::ReadOnlyReactiveProperty<CollectionDataRef> CollectionData() const {
        return _collectionData.AsReadOnly();
    }

    // Builds the records of `island` from the current island record and
    // publishes them; without a record nothing is published. A building
    // whose record holds no state at all gets a tile without costs.
    void SetIslandData(const IslandManager::IslandRef& island);
    // Copies, for the detail pages.
    std::vector<BuildingItemRef> BuildingItems() const { return _buildingItems; }
    std::vector<InhabitantItemRef> InhabitantItems() const { return _inhabitantItems; }
    void ReleaseData();
    // Thai breaks lines without spaces.
    bool ShouldAddBreakLineWithoutWrapOverFlow();

  private:
    Rx::ReactiveProperty<CollectionDataRef> _collectionData{nullptr};
    std::vector<BuildingItemRef> _buildingItems;
    std::vector<InhabitantItemRef> _inhabitantItems;
};

}  // namespace Mirelo::IslandScene
