// DiaryUIView: the resident diary screen of the Island scene. The island
// screen calls Init with the current record's diaries and pushes the view on
// its own stack (StackRootElementExtensions::Push); the close button, one
// click per 0.5 s of real time, pops the view from the stack it is on. Each
// data set of the model reaches SetDiaryListDataSet on the main thread.
#pragma once

#include <memory>
#include <vector>

#include "foundation/save_system/diary.h"
#include "island/screens/diary_list_view.h"
#include "island/screens/diary_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/rx/serial_disposable.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/zt_text.h"
#include "ui/views/ui_view.h"

namespace Mirelo::IslandScene {

class DiaryUIView : public Utility::UIView<DiaryUIViewModel> {
  public:
    // Scene settings.
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<ZtText> textTitle;
    Engine::Ref<UiKit::Image> imgBackground;
    Engine::Ref<UiKit::Image> imgHeadBackground;
    Engine::Ref<UiKit::Image> imageBottomBackground;
    Engine::Ref<DiaryListView> diaryListView;

    void Init(const std::vector<SaveSystem::Diary>& diaries);

    void Start() override;
    void OnDestroy() override;
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;
    void UpdateUI() override;

    // Pops the view from the stack it is on; nothing when it is on none.
    void ClosePage();
    void SetDiaryListDataSet(const DiaryUIViewModel::DataSetRef& dataSet);

    // The groups on show; empty once the view has been popped.
    const std::vector<std::shared_ptr<DiaryListGroupData>>& shownGroups() const {
        return _shownGroups;
    }

  private:
    // The list's layout at the next frame pass.
    void LayoutSoon();

    Rx::SerialDisposable _layout;
    std::vector<std::shared_ptr<DiaryListGroupData>> _shownGroups;
};

}  // namespace Mirelo::IslandScene
