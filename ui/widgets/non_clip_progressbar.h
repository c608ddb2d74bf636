// NonClipProgressbar: a progress bar whose fill rectangle is resized instead
// of clipped, so a rounded fill keeps its ends. The fill spans the
// background less `padding` on each side. Values set before the object woke
// are applied when it wakes.
#pragma once

#include "core/container/lazy.h"
#include "platform/engine/math.h"
#include "platform/uikit/rect_transform.h"
#include "ui/widgets/progressbar.h"

namespace Mirelo {

class DIContainer;
class ScreenAspectManager;

class NonClipProgressbar : public Progressbar {
  public:
    // The screen metrics come from the process-wide container.
    NonClipProgressbar();
    // From `container`, which must outlive this.
    explicit NonClipProgressbar(DIContainer& container);
    ~NonClipProgressbar() override;

    // Scene setting, in canvas units.
    float padding = 0;

    void Awake() override;

    // Fill width min(value / max, 1) of the inner width (0 for max <= 0 or
    // value < 0); the count rounded (halves to even) over max truncated.
    void SetProgress(float value, float max) override;

    // The world position of the point value / max along the fill.
    Engine::Vector3 GetProgressScreenPosition(float value, float max);

  private:
    UiKit::RectTransform* BackgroundRect();
    static float Fraction(float value, float max);

    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Engine::Ref<UiKit::RectTransform> _lazyRectTransform;
    float _latestValueBeforeAwake = 0;
    float _latestMaxBeforeAwake = 0;
};

}  // namespace Mirelo
