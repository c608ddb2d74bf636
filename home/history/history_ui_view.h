// HistoryUIView: the root screen of the History scene. At its start it opens
// its own stack on the global back-navigation stack and reports the scene
// ready. The back key may pop it: it then closes and the module goes back to
// Home. Gaining focus opens it; being covered leaves it open. Its close
// button pops the global stack, at most once per 0.5 s.
#pragma once

#include "home/history/history_ui_view_model.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/views/ui_view.h"

namespace Mirelo::HomeScene {

class HistoryUIView : public Utility::UIView<HistoryUIViewModel>,
                      public Navigation::IStackRootElement {
  public:
    static constexpr double kCloseThrottleSeconds = 0.5;

    void Start() override;

    bool CanBePopped() override { return true; }
    void PrepareForPopping() override {}
    void BecomeFocusedElement() override { UIView::BecomeFocusedElement(); }
    void ResignFocus(bool isPopped) override;

    // The close button's tap.
    void OnCloseButtonClick();

  private:
    double _lastClose = -1;
};

}  // namespace Mirelo::HomeScene
