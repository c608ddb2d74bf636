/*
 * Publishes a click only while the button is interactable and enabled.
 */
#include "platform/uikit/button.h"

namespace UiKit {

void Button::OnPointerClick(PointerEventData&) {
    if (_interactable && isActiveAndEnabled()) _onClick.OnNext(Rx::Unit{});
}

}  // namespace UiKit
