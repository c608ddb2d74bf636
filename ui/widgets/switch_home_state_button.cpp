/*
 * Colours the button for its style and passes its text and clicks through. Each part is fetched
 * from its reference at the call and passed over when absent, so a button with only some parts set
 * still works.
 */
#include "ui/widgets/switch_home_state_button.h"

#include "platform/rx/operators/creation.h"
#include "ui/screen/color_scheme.h"

namespace Mirelo {

void SwitchHomeStateButton::SetStyle(ButtonStyle style) {
    const bool gold = style == ButtonStyle::Gold;
    if (auto* background = imageBackground.Get())
        background->SetColor(ColorScheme::ToColor(gold ? ColorScheme::SECONDARY_YELLOW_30
                                                       : ColorScheme::WHITE_ALPHA(8)));
    // Shared by both icons and the label, so they cannot differ within a style.
    const Engine::Color foreground = ColorScheme::ToColor(gold ? ColorScheme::BLACK_ALPHA(6)
                                                               : ColorScheme::SUNRISE_PRIMARY_DEEP);
    if (auto* icon = imageLeftIcon.Get()) icon->SetColor(foreground);
    if (auto* label = textCenterText.Get()) label->SetColor(foreground);
    if (auto* icon = imageRightIcon.Get()) icon->SetColor(foreground);
}

Rx::Observable<Rx::Unit> SwitchHomeStateButton::OnClickAsObservable() const {
    if (auto* b = button.Get()) return b->OnClickAsObservable();
    // A stream that completes without a value, so callers can subscribe without checking for a
    // button.
    return Rx::Empty<Rx::Unit>();
}

std::string SwitchHomeStateButton::text() const {
    auto* label = textCenterText.Get();
    return label ? label->textUtf8() : std::string();
}

void SwitchHomeStateButton::SetText(const std::string& value) {
    if (auto* label = textCenterText.Get()) label->SetText(value);
}

}  // namespace Mirelo
