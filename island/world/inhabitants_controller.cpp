/*
 * Keeps an index from inhabitant id to view and shows or hides figures through it, rebuilding it
 * before each update so that views loaded since the last one are picked up. Hiding switches off
 * the figures' objects, so a view on an object of its own stays active and is found by the next
 * rebuild. Separately, a subscription held from OnEnable to OnDisable turns each tap into a ray
 * and passes a hit on to the figure.
 */
#include "island/world/inhabitants_controller.h"

#include <string>

#include "island/world/inhabitant.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/finger.h"
#include "platform/input/touch.h"
#include "platform/physics2d/camera_ray_cast.h"
#include "platform/physics2d/collider_2d.h"

namespace Mirelo::IslandScene {

namespace {
constexpr const char* kPrefix = "[InhabitantsController :] ";
}

void InhabitantsController::Init() {
    _inhabitantViews.clear();
    for (InhabitantView* view : world().FindObjectsOfType<InhabitantView>(false)) {
        if (!view->InhabitantData()) {
            Engine::Log::Error(std::string(kPrefix) + "inhabitant view " + view->name() +
                               " has no inhabitant");
            continue;
        }
        const int id = view->InhabitantData()->id;
        // emplace does not overwrite: with two views for id 7, the second stays out of the index
        // and its figures are neither shown nor hidden from here.
        if (!_inhabitantViews.emplace(id, view).second)
            Engine::Log::Error(std::string(kPrefix) + "inhabitant " + std::to_string(id) +
                               " has a second view, " + view->name() + "; the first is kept");
    }
}

InhabitantView* InhabitantsController::GetInhabitantView(int inhabitantId) const {
    auto it = _inhabitantViews.find(inhabitantId);
    return it == _inhabitantViews.end() ? nullptr : it->second.Get();
}

void InhabitantsController::UpdateInhabitantViews(const SaveSystem::IslandSaveData* islandStatus) {
    if (!islandStatus) {
        DisableAllViews();
        return;
    }
    Init();
    for (const auto& [id, ref] : _inhabitantViews)
        if (InhabitantView* view = ref.Get())
            view->SetInhabitantEnable(islandStatus->IsInhabitantUnlocked(id));
}

void InhabitantsController::DisableAllViews() {
    Init();
    for (const auto& [id, ref] : _inhabitantViews)
        if (InhabitantView* view = ref.Get()) view->SetInhabitantEnable(false);
}

void InhabitantsController::OnEnable() {
    // The handler holds a Ref rather than this, so a tap that arrives after the controller is gone
    // finds null and does nothing.
    Engine::Ref<InhabitantsController> self = this;
    _tapSubscription =
        Input::Touch::Current().OnFingerTap.Subscribe([self](const Input::Finger& f) {
            if (InhabitantsController* controller = self.Get()) controller->HandleFingerTap(f);
        });
}

void InhabitantsController::OnDisable() {
    _tapSubscription.Reset();
}

void InhabitantsController::HandleFingerTap(const Input::Finger& finger) {
    if (finger.IsOverGui()) return;
    Gfx::Camera* camera = MainCamera();
    if (!camera) return;
    const Physics2D::RaycastHit2D hit =
        Physics2D::GetRayIntersection(*camera, finger.screenPosition());
    if (!hit) return;
    // The figure must sit on the same object as the collider; a hit on other scenery ends the tap
    // here.
    Inhabitant* figure = hit.collider->GetComponent<Inhabitant>();
    if (!figure || !figure->isAllowClick() || !figure->animator()) return;
    figure->OnInhabitantClick();
}

Gfx::Camera* InhabitantsController::MainCamera() {
    // Looked up again once the cached camera is gone.
    if (!_mainCamera) _mainCamera = Gfx::Camera::main();
    return _mainCamera.Get();
}

}  // namespace Mirelo::IslandScene
