// ResponsiveDialogScaler: scales a dialog that would be too wide for the
// screen. The dialog's control group is measured once, in layout points; the
// dialog is too wide when that width exceeds `_percentage` of the screen's
// width in layout points, and then its scale root takes the uniform scale
// width / STANDER_WIDTH.
#pragma once

#include <optional>

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/uikit/rect_transform.h"

namespace Mirelo {

class DIContainer;
class ScreenAspectManager;

class ResponsiveDialogScaler : public Engine::Component {
  public:
    // The design width, in layout points.
    static constexpr float STANDER_WIDTH = 375;

    ResponsiveDialogScaler();
    explicit ResponsiveDialogScaler(DIContainer& container);
    ~ResponsiveDialogScaler() override;

    // Scene settings.
    Engine::Ref<UiKit::RectTransform> _scaleRoot;
    Engine::Ref<UiKit::RectTransform> _controlGroup;
    float _percentage = 0.9f;

    // Dialogs call it when they are shown.
    void UpdateScale();

    std::optional<float> controlWidth() const { return _controlWidth; }

  private:
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    std::optional<float> _controlWidth;
};

}  // namespace Mirelo
