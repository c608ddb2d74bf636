/*
 * Passes text, colour and visibility changes on to the button's parts, resolving each reference at
 * the moment of the call.
 */
#include "island/screens/icon_button.h"

namespace Mirelo::IslandScene {
namespace {

// Maps 0..255 to 0..1, so 51 becomes 0.2. The divisor must be a float: integer division would turn
// every value below 255 into 0.
Engine::Color ToColor(Gfx::Color32 c) {
    return Engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

void IconButton::SetText(const std::string& text) {
    if (ZtText* label = textMain.Get()) label->SetText(text);
}

void IconButton::SetTextColor(Gfx::Color32 color) {
    if (ZtText* label = textMain.Get()) label->SetColor(ToColor(color));
}

void IconButton::SetIconColor(Gfx::Color32 color) {
    if (UiKit::Image* image = icon.Get()) image->SetColor(ToColor(color));
}

void IconButton::SetNotificationColor(Gfx::Color32 color) {
    if (UiKit::Image* image = iconNotification.Get()) image->SetColor(ToColor(color));
}

void IconButton::SetBorderColor(Gfx::Color32 color) {
    if (UiKit::Image* image = border.Get()) image->SetColor(ToColor(color));
}

void IconButton::ToggleNotificationIcon(bool enabled) {
    if (Engine::GameObject* dot = rootNotification.Get()) dot->SetActive(enabled);
}

// Reads the dot's own flag, so it stays true while a parent object is hidden.
bool IconButton::isNotificationShown() const {
    const Engine::GameObject* dot = rootNotification.Get();
    return dot && dot->activeSelf();
}

}  // namespace Mirelo::IslandScene
