#include "home/history/history_ui_view.h"

#include "platform/engine/runtime.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"

namespace Mirelo::HomeScene {

void HistoryUIView::Start() {
    Navigation::NavigationStack::Default().Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this));
    if (HistoryUIViewModel* model = viewModel()) model->PublishSceneReady();
}

void HistoryUIView::ResignFocus(bool isPopped) {
    UIView::ResignFocus(isPopped);
    if (!isPopped) return;
    if (HistoryUIViewModel* model = viewModel()) model->SwitchToHome();
}

void HistoryUIView::OnCloseButtonClick() {
    const double now = Engine::Time::unscaledTime();
    if (_lastClose >= 0 && now - _lastClose < kCloseThrottleSeconds) return;
    _lastClose = now;
    Navigation::NavigationStack::Default().Pop();
}

}  // namespace Mirelo::HomeScene
