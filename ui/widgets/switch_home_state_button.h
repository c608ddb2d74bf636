// SwitchHomeStateButton: the home screen's button that switches between its
// states: a centre label between two icons on a background, in the normal or
// the gold style.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/unit.h"
#include "platform/uikit/button.h"
#include "platform/uikit/image.h"
#include "platform/uikit/text_component.h"

namespace Mirelo {

class SwitchHomeStateButton : public Engine::Component {
  public:
    enum class ButtonStyle { Normal = 0, Gold = 1 };

    // Scene settings.
    Engine::Ref<UiKit::Button> button;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::TextComponent> textCenterText;
    Engine::Ref<UiKit::Image> imageLeftIcon;
    Engine::Ref<UiKit::Image> imageRightIcon;

    // A value that is not Gold styles as Normal.
    void SetStyle(ButtonStyle style);
    // Empty without a button.
    Rx::Observable<Rx::Unit> OnClickAsObservable() const;

    // The centre label's text; empty without a label.
    std::string text() const;
    void SetText(const std::string& value);
};

}  // namespace Mirelo
