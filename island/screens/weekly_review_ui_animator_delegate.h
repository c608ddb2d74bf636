// WeeklyReviewUIAnimatorDelegate: the weekly review page's delegate. Besides
// the default behaviour, the page's close moves the island back from where
// the review placed it to the origin and zooms the island camera back out to
// its widest size, both 0.5 s after the close starts.
#pragma once

#include "island/world/island_camera_controller.h"
#include "platform/engine/ref.h"
#include "platform/tween/ease.h"
#include "ui/states/default_animator_delegate.h"

namespace Mirelo::IslandScene {

class IslandUIView;

class WeeklyReviewUIAnimatorDelegate : public DefaultAnimatorDelegate {
  public:
    static constexpr float kCloseMoveDelay = 0.5f;

    // Scene settings. The island screen holds the island; the camera is the
    // island camera the review locks.
    Engine::Ref<IslandUIView> islandUIView;
    Engine::Ref<IslandCameraController> islandCameraController;
    float closeMoveDuration = 0.5f;
    Tween::Ease closeMoveEaseType = Tween::Ease::OutCubic;

    using DefaultAnimatorDelegate::AnimationWillStart;
    void AnimationWillStart(const std::shared_ptr<const DefaultUIComponentState>& state,
                            Engine::GameObject& gameObject) override;
};

}  // namespace Mirelo::IslandScene
