#include "home/scenes/home_ui_view.h"

#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"

namespace Mirelo::HomeScene {

void HomeUIView::Start() {
    Open();
    Navigation::NavigationStack::Default().Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this));
    if (HomeUIViewModel* model = viewModel()) model->PublishSceneReady();
}

void HomeUIView::BecomeFocusedElement() {
    if (HomeUIViewModel* model = viewModel()) model->SetBottomPanelVisibility(true);
}

void HomeUIView::ResignFocus(bool) {
    if (HomeUIViewModel* model = viewModel()) model->SetBottomPanelVisibility(false);
}

}  // namespace Mirelo::HomeScene
