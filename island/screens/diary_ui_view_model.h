// DiaryUIViewModel: the resident diary's logic. Init builds the diary's data
// set from the current island's record and UI sheet and marks every unseen
// unlocked page as seen: on the server, then the island synced; when that
// fails, in the saved record of the island the pages belong to. The pages of
// one opening keep their NEW badges; the next opening shows them seen.
// Main thread.
#pragma once

#include <memory>
#include <vector>

#include "core/island/island_manager.h"
#include "foundation/save_system/diary.h"
#include "island/screens/diary_list_data_set.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo::IslandScene {

class DiaryUIViewModel : public Utility::UIViewModel {
  public:
    using DataSetRef = std::shared_ptr<const IslandScene::DiaryListDataSet>;

    using UIViewModel::UIViewModel;

    // Null until the first Init.
    Rx::ReadOnlyReactiveProperty<DataSetRef> DiaryListDataSet() const {
        return _diaryListDataSet.AsReadOnly();
    }
    Rx::ReadOnlyReactiveProperty<IslandManager::Record> IslandStatus();
    int IslandId();

    // The list is not read: the data set always follows the current record,
    // which is what the island screen passes.
    void Init(const std::vector<SaveSystem::Diary>& diaries);
    // Builds the data set and starts marking its unseen pages.
    DataSetRef CreateDiaryCardDataSet(const SaveSystem::IslandSaveData* record,
                                      const ZtAtlas* atlas);
    // Marks the pages of the current island as seen; never fails (the local
    // fallback ends it).
    Rx::Observable<Rx::Unit> MarkDiaryPagesAsSeen(const std::vector<int>& pageIds);
    Rx::Observable<Rx::Unit> MarkDiaryPageAsSeen(int pageId);
    void ReleaseData() {}

    void OnDestroy() override { _marking.Dispose(); }

  private:
    Rx::ReactiveProperty<DataSetRef> _diaryListDataSet{nullptr};
    Rx::CompositeDisposable _marking;
};

}  // namespace Mirelo::IslandScene
