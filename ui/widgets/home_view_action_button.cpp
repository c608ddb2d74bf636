/*
 * Colours the background and icon for a style and passes on the button's clicks, skipping an image
 * that is not set.
 */
#include "ui/widgets/home_view_action_button.h"

#include "platform/rx/operators/creation.h"
#include "ui/screen/color_scheme.h"

namespace Mirelo {

void HomeViewActionButton::SetStyle(ButtonStyle style) {
    const bool gold = style == ButtonStyle::Gold;
    if (auto* background = imageBackground.Get())
        background->SetColor(ColorScheme::ToColor(gold ? ColorScheme::SECONDARY_YELLOW_30
                                                       : ColorScheme::WHITE_ALPHA(8)));
    if (auto* icon = imageIcon.Get())
        icon->SetColor(ColorScheme::ToColor(ColorScheme::BLACK_ALPHA(gold ? 6 : 5)));
}

Rx::Observable<Rx::Unit> HomeViewActionButton::OnClickAsObservable() const {
    if (auto* b = button.Get()) return b->OnClickAsObservable();
    // Completes without emitting a click, so callers can subscribe without first checking for a
    // button.
    return Rx::Empty<Rx::Unit>();
}

}  // namespace Mirelo
