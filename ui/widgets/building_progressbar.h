// BuildingProgressbar: the progress bar of a building's parts, with a border,
// an arrow that takes the filled colour once the bar is full and pulses each
// time an animation ends full, and an optional item icon (greyed with the
// tint material while the item is neither collected nor unlocked).
#pragma once

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/tween/tween_handle.h"
#include "ui/widgets/progressbar.h"

namespace Gfx {
class Material;
class Sprite;
}  // namespace Gfx

namespace Mirelo {

class BuildingProgressbar : public Progressbar {
  public:
    // How far the arrow grows at the middle of its pulse.
    static constexpr float kArrowPulse = 0.5f;

    BuildingProgressbar();
    ~BuildingProgressbar() override;

    // Scene settings.
    Engine::Ref<UiKit::Image> imageBorder;
    Engine::Ref<Engine::GameObject> rootArrow;
    Engine::Ref<UiKit::Image> imageArrorBorder;
    Engine::Ref<UiKit::Image> imageArrow;
    bool enableWithItem = false;
    Engine::Ref<UiKit::Image> rootItem;
    Engine::Ref<UiKit::Image> imageItem;
    Tween::Ease arrowEase = Tween::Ease::Linear;
    float arrowDuration = 0.4f;
    std::shared_ptr<Gfx::Material> tintMaterial;

    void Start() override;
    void OnDestroy() override;

    // Fill capped at full; the count rounded, halves to even.
    void SetProgress(float value, float max) override;

    void Init(float current, float max);
    void Init(float current, float max, std::shared_ptr<Gfx::Sprite> itemImage, bool isUnlocked);
    void Clear();

    void SetBorderColor(Gfx::Color32 color);
    void SetItemBackground(Gfx::Color32 color);
    // Applied at the next SetProgress.
    void SetArrowColor(Gfx::Color32 unfilled, Gfx::Color32 filled);

  private:
    void PulseArrow();

    Gfx::Color32 _unfilledColor{255, 255, 255, 255};
    Gfx::Color32 _filledColor{255, 255, 255, 255};
    float _arrowScale = 0;
    Tween::TweenHandle _arrowTween;
    Rx::CompositeDisposable _subscriptions;
};

}  // namespace Mirelo
