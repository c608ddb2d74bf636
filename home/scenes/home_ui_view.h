// HomeUIView: the root screen of the Home scene. At its start it opens the
// home screen, opens its own stack on the global back-navigation stack and
// then reports the scene ready, once. The back key never removes it; gaining
// focus shows the host's bottom panel, losing it (covered or popped) hides it.
#pragma once

#include "home/scenes/home_ui_view_model.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/views/ui_view.h"

namespace Mirelo::HomeScene {

class HomeUIView : public Utility::UIView<HomeUIViewModel>, public Navigation::IStackRootElement {
  public:
    void Start() override;

    bool CanBePopped() override { return false; }
    void PrepareForPopping() override {}
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;
};

}  // namespace Mirelo::HomeScene
