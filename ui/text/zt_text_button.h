// ZtTextButton: the button whose label is a ZtText. The label is the one set
// in the scene, or else the first ZtText on the button's object or its active
// descendants, found on first use.
//
// In right-to-left languages (with isRTLUpdateLayout and an icon) the icon
// and the label exchange their sibling positions; back in a left-to-right
// language they return to the scene's order. The order follows the direction
// rather than toggling on each call, since the button base runs the hook more
// than once for one direction. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "core/container/lazy.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "ui/buttons/zt_button.h"

namespace Mirelo {

class ZtText;

class ZtTextButton : public ZtButton {
  public:
    ZtTextButton();
    explicit ZtTextButton(DIContainer& container);

    // Scene settings.
    Engine::Ref<ZtText> _textComponent;
    bool isRTLUpdateLayout = false;

    ZtText* textComponent();
    // The label's text, looked up like textComponent(); empty without one.
    std::string text();
    void SetText(const std::string& value);
    void SetTextByKey(const std::string& key);
    void SetTextColor(Engine::Color color);

    void UpdateRTLLayout() override;

  private:
    LocalizationManager* Localization();

    Lazy<LocalizationManager> _lazyLocalization;
    // Whether the icon came before the label in the scene's order.
    std::optional<bool> _iconFirstLeftToRight;
};

}  // namespace Mirelo
