/*
 * Undoes, while the page closes, the placement that WeeklyReviewUIView::PlaceIslandForReview gave
 * the island and its camera. The override runs the base behaviour first, then acts on the Close
 * state alone and starts two separate tweens that share delay, duration and ease. With the default
 * settings both end 1 s after the close starts.
 */
#include "island/screens/weekly_review_ui_animator_delegate.h"

#include "island/screens/island_theme_view.h"
#include "island/screens/island_ui_view.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"
#include "platform/tween/tween.h"

namespace Mirelo::IslandScene {

void WeeklyReviewUIAnimatorDelegate::AnimationWillStart(
    const std::shared_ptr<const DefaultUIComponentState>& state, Engine::GameObject& gameObject) {
    DefaultAnimatorDelegate::AnimationWillStart(state, gameObject);
    if (!state || state->state() != DefaultUIComponentState::RawValue::Close) return;
    IslandUIView* island = islandUIView.Get();
    if (IslandThemeView* theme = island ? island->CurrentIslandTheme() : nullptr) {
        Engine::Transform* t = &theme->transform();
        Tween::To([t] { return t->position(); }, [t](Engine::Vector3 v) { t->SetPosition(v); },
                  Engine::Vector3{0, 0, 0}, closeMoveDuration)
            .SetEase(closeMoveEaseType)
            .SetDelay(kCloseMoveDelay)
            .SetLink(theme->gameObject());
    }
    IslandCameraController* controller = islandCameraController.Get();
    Gfx::Camera* camera = controller ? controller->cam() : nullptr;
    if (!camera || camera->orthographicSize() == controller->maxZoom) return;
    // The camera's own size: the review set it directly, so the controller's
    // zoom still holds its widest value.
    Engine::Ref<Gfx::Camera> ref(camera);
    // The tween is linked to the controller's object, not the camera's, so it holds a Ref: once
    // the camera is gone, reads give 0 and writes do nothing.
    Tween::To([ref] { return ref ? ref->orthographicSize() : 0.0f; },
              [ref](float size) {
                  if (Gfx::Camera* c = ref.Get()) c->SetOrthographicSize(size);
              },
              controller->maxZoom, closeMoveDuration)
        .SetEase(closeMoveEaseType)
        .SetDelay(kCloseMoveDelay)
        .SetLink(controller->gameObject());
}

}  // namespace Mirelo::IslandScene
