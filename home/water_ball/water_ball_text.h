// WaterBallText: a water ball's caption, a world-space canvas on the ball
// with the task's title and, below it, either a due line or the reminder
// time and checklist count with their icons. Sized from the ball's radius in
// layout points.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/texture.h"
#include "platform/tween/tween.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/text/zt_text.h"

namespace Mirelo {
class ScreenAspectManager;
}

namespace Mirelo::HomeScene {

struct WaterBallViewSettings;

class WaterBallText : public Engine::Component {
  public:
    // Services come from the process-wide container.
    WaterBallText();
    // Services come from `container`, which must outlive this.
    explicit WaterBallText(DIContainer& container);

    // Scene settings.
    std::shared_ptr<const WaterBallViewSettings> settings;
    Engine::Ref<UiKit::RectTransform> rootText;
    Engine::Ref<UiKit::RectTransform> rootTitle;
    Engine::Ref<UiKit::RectTransform> rootOthers;
    Engine::Ref<ZtText> textTitle;
    Engine::Ref<ZtText> textDueDate;
    Engine::Ref<UiKit::Image> imageNotification;
    Engine::Ref<ZtText> textNotification;
    Engine::Ref<UiKit::Image> imageSubTasks;
    Engine::Ref<ZtText> textSubTasks;

    // Each of the three lower lines shows exactly when it is given; the
    // lower row shows when any of them is. Absent texts are set empty.
    void SetWaterBallText(const std::optional<std::string>& title,
                          const std::optional<std::string>& dueDate,
                          const std::optional<std::string>& notification,
                          const std::optional<std::string>& subTasks);
    void UpdateSize(bool isGreatBall, float radius);
    // Activates the caption at alpha 0 and fades it in; replaces a running fade.
    Tween::TweenHandle DOFadeIn();
    // Fades to alpha 0 and deactivates the caption at the end.
    Tween::TweenHandle DOFadeOut();
    void EnableTextDueDate(bool enabled);
    void EnableTextNotification(bool enabled);
    void EnableTextSubTasks(bool enabled);
    void EnableRootOthersField(bool enabled);

    // Colours the four texts and both icons.
    Gfx::Color32 TextColor() const { return _textColor; }
    void SetTextColor(Gfx::Color32 color);
    // The alpha byte of TextColor as 0..1; setting clamps, stores the byte
    // (truncated) and colours again.
    float Alpha() const { return float(_textColor.a) / 255.0f; }
    void SetAlpha(float alpha);
    bool Active() const;

  private:
    void ApplyColor();

    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Gfx::Color32 _textColor{255, 255, 255, 255};
    Tween::TweenHandle _fadeTween;
};

}  // namespace Mirelo::HomeScene
