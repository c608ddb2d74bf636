/*
 * Ties the diary screen to its view model and to the navigation stack. Start subscribes to the
 * close button and to the model's data sets; a data set that arrives fills the list and schedules
 * a layout. Gaining focus schedules one too, and both go through the single slot in _layout.
 * Popping the view empties the list.
 */
#include "island/screens/diary_ui_view.h"

#include "platform/engine/log.h"
#include "platform/rx/operators/time.h"
#include "ui/theme/colors.h"
#include "ui/theme/i_theme.h"
#include "ui/theme/island_color_option.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"

namespace Mirelo::IslandScene {

void DiaryUIView::Init(const std::vector<SaveSystem::Diary>& diaries) {
    if (DiaryUIViewModel* model = viewModel()) model->Init(diaries);
}

void DiaryUIView::Start() {
    // The callbacks hold a Ref instead of `this`, since they may run after the view is gone; Get
    // then gives null and they do nothing.
    auto self = Engine::Ref<DiaryUIView>(this);
    if (ZtButton* close = btnClose.Get())
        _disposables.Add(close->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (DiaryUIView* view = self.Get()) view->ClosePage();
            }));
    // The property is null until the first Init. The filter keeps that null from reaching
    // SetDiaryListDataSet, which would treat it as an empty list.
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

namespace {

Engine::Color ToColor(Gfx::Color32 c) {
    return Engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

void DiaryUIView::OnDestroy() {
    // Drops a layout still waiting on its timer before the base class tears the view down.
    _layout.Dispose();
    UIView::OnDestroy();
}

void DiaryUIView::BecomeFocusedElement() {
    UIView::BecomeFocusedElement();
    LayoutSoon();
}

void DiaryUIView::ResignFocus(bool isPopped) {
    UIView::ResignFocus(isPopped);
    // Only a pop: the list must still be there when the view is uncovered.
    if (!isPopped) return;
    _shownGroups.clear();
    if (DiaryListView* list = diaryListView.Get()) list->ReleaseData();
}

void DiaryUIView::UpdateUI() {
    const Engine::Color white = ToColor(Colors::GetGeneralColor("white_alpha", "1000"));
    if (ZtButton* close = btnClose.Get())
        if (UiKit::Image* icon = close->iconImage()) icon->SetColor(white);
    if (ZtText* title = textTitle.Get()) {
        title->SetTextByKey("island_resident_diary");
        title->SetColor(white);
    }
    if (UiKit::Image* image = imgBackground.Get())
        image->SetColor(ToColor(Colors::GetGeneralColor("black_alpha", "400")));
    if (UiKit::Image* image = imgHeadBackground.Get()) {
        DiaryUIViewModel* model = viewModel();
        // Without a model the header takes the colour of island 1.
        const int islandId = model ? model->IslandId() : 1;
        image->SetColor(ToColor(Colors::GetIslandColor(islandId, IslandColorOption::Primary)));
    }
    if (UiKit::Image* image = imageBottomBackground.Get())
        image->SetColor(ToColor(Colors::LightTheme().BGGray()));
}

void DiaryUIView::LayoutSoon() {
    auto self = Engine::Ref<DiaryUIView>(this);
    // Setting the serial disposable cancels the timer it held before, so a data set and a focus
    // change arriving before the timer fires lead to one layout, not two.
    _layout.Set(Rx::Timer(0).Subscribe([self](int64_t) {
        DiaryUIView* view = self.Get();
        if (DiaryListView* list = view ? view->diaryListView.Get() : nullptr) list->UpdateLayout();
    }));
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
    if (DiaryListView* list = diaryListView.Get()) {
        // The island has to be set before SetData, because the list copies it to each group while
        // filling them.
        if (DiaryUIViewModel* model = viewModel()) list->islandId = model->IslandId();
        list->SetData(_shownGroups);
        LayoutSoon();
    }
}

}  // namespace Mirelo::IslandScene
