// HomeViewActionButton: a round action button of the home screen (an icon on
// a background), in the normal or the gold style.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/unit.h"
#include "platform/uikit/button.h"
#include "platform/uikit/image.h"

namespace Mirelo {

class HomeViewActionButton : public Engine::Component {
  public:
    enum class ButtonStyle { Normal = 0, Gold = 1 };

    // Scene settings.
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageIcon;
    Engine::Ref<UiKit::Button> button;

    // A value that is not Gold styles as Normal.
    void SetStyle(ButtonStyle style);
    // Empty without a button.
    Rx::Observable<Rx::Unit> OnClickAsObservable() const;
};

}  // namespace Mirelo
