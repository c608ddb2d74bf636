// CollectionInhabitantUIViewModel: the logic of the inhabitant detail page:
// the island's inhabitant tile records and the one shown, paged with
// wrap-around. Sharing writes a PNG titled with the current island's name.
// Main thread.
#pragma once

#include <vector>

#include "island/screens/collection_list_group_item_data.h"
#include "platform/rx/reactive_property.h"
#include "ui/views/ui_share_image_view_model.h"

namespace Mirelo::IslandScene {

class CollectionInhabitantUIViewModel : public Utility::UIDevelopmentShareViewModel {
  public:
    using UIDevelopmentShareViewModel::UIDevelopmentShareViewModel;

    // Null until Init and after ReleaseData.
    Rx::ReadOnlyReactiveProperty<InhabitantItemRef> ShowingInhabitant() const {
        return _showingInhabitant.AsReadOnly();
    }
    int CurrentIslandId() override;

    // Shows the first record of inhabitant `initInhabitantId` (the first
    // record when none matches).
    void Init(std::vector<InhabitantItemRef> inhabitantList, int initInhabitantId);
    void ShowPrevInhabitant();
    void ShowNextInhabitant();
    void ReleaseData();

  private:
    void Publish();

    Rx::ReactiveProperty<InhabitantItemRef> _showingInhabitant{nullptr};
    std::vector<InhabitantItemRef> _inhabitantList;
    int _currentIndex = 0;
};

}  // namespace Mirelo::IslandScene
