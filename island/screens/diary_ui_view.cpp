#include "island/screens/diary_ui_view.h"

#include "platform/engine/log.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"

namespace Mirelo::IslandScene {

void DiaryUIView::Init(const std::vector<SaveSystem::Diary>& diaries) {
    if (DiaryUIViewModel* model = viewModel()) model->Init(diaries);
}

void DiaryUIView::Start() {
    auto self = Engine::Ref<DiaryUIView>(this);
    if (ZtButton* close = btnClose.Get())
        _disposables.Add(close->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (DiaryUIView* view = self.Get()) view->ClosePage();
            }));
    if (DiaryUIViewModel* model = viewModel())
        _disposables.Add(model->DiaryListDataSet()
                             .AsObservable()
                             .Where([](const DiaryUIViewModel::DataSetRef& d) { return d != nullptr; })
                             .ObserveOnMainThread()
                             .Subscribe([self](const DiaryUIViewModel::DataSetRef& dataSet) {
                                 if (DiaryUIView* view = self.Get())
                                     view->SetDiaryListDataSet(dataSet);
                             }));
}

void DiaryUIView::ResignFocus(bool isPopped) {
    UIView::ResignFocus(isPopped);
    if (isPopped) _shownGroups.clear();
}

void DiaryUIView::ClosePage() {
    auto stack = Navigation::CurrentNavigationStack(
        Navigation::StackElementRef<Navigation::IStackElement>(this));
    if (!stack) {
        Engine::Log::Warning("[DiaryUIView :] closed while on no navigation stack");
        return;
    }
    stack->Pop();
}

void DiaryUIView::SetDiaryListDataSet(const DiaryUIViewModel::DataSetRef& dataSet) {
    _shownGroups = dataSet ? dataSet->data() : std::vector<std::shared_ptr<DiaryListGroupData>>{};
}

}  // namespace Mirelo::IslandScene
