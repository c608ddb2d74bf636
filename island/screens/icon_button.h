// IconButton: the island HUD's button with an icon, a label, a border and a
// notification dot (the diary and development buttons). Colours are 8-bit
// RGBA; a part that is not set is skipped.
#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/gfx/texture.h"
#include "platform/uikit/image.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/zt_text.h"

namespace Mirelo::IslandScene {

class IconButton : public ZtButton {
  public:
    using ZtButton::ZtButton;

    Engine::Ref<UiKit::Image> icon;
    // The notification dot's object.
    Engine::Ref<Engine::GameObject> rootNotification;
    Engine::Ref<UiKit::Image> iconNotification;
    Engine::Ref<ZtText> textMain;
    Engine::Ref<UiKit::Image> border;

    void SetText(const std::string& text);
    void SetTextColor(Gfx::Color32 color);
    void SetIconColor(Gfx::Color32 color);
    void SetNotificationColor(Gfx::Color32 color);
    void SetBorderColor(Gfx::Color32 color);
    void ToggleNotificationIcon(bool enabled);
    bool isNotificationShown() const;
};

}  // namespace Mirelo::IslandScene
