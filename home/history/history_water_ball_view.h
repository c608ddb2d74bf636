// HistoryWaterBallView: one ball of the History field, a pooled view that
// shows one completed task (its title on its tag colour) and hovers gently
// around the place it was shown at. Each reset draws a new hover phase and
// pace, so neighbouring balls drift apart.
#pragma once

#include <string_view>

#include "host_link/model/task.h"
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/text/zt_text.h"

namespace Mirelo::HistoryScene {

class HistoryWaterBallView : public Engine::Component {
  public:
    static constexpr std::string_view kGrowTrigger = "Grow";

    // Scene settings.
    Engine::Ref<UiKit::Image> waterBall;
    Engine::Ref<ZtText> textTitle;
    // Its trigger "Grow" plays the grow animation.
    Engine::Ref<Anim::Animator> animator;
    Engine::Ref<UiKit::RectTransform> thisTransform;

    // Back to rest: scale 1, hidden, a new hover phase and pace.
    void Init();
    void SetContent(const Task& task);
    // Shown where it stands now; it hovers around that place.
    void Show();
    // Shown, with the grow animation.
    void Grow();

    Engine::Vector3 basePosition() const { return _basePosition; }
    float seed() const { return _seed; }
    float hoverRateX() const { return _hoverRateX; }
    float hoverRateY() const { return _hoverRateY; }
    float speed() const { return _speed; }

    void Update() override;

  private:
    Engine::Transform& Placed();

    Engine::Vector3 _basePosition;
    float _seed = 0;
    float _hoverRadius = 5;
    float _hoverRateX = 1;
    float _hoverRateY = 1;
    float _speed = 1;
    int _growHash = Anim::StringToHash(kGrowTrigger);
};

}  // namespace Mirelo::HistoryScene
