/*
 * Finds the screen point at which to touch a task's ball, the mascot or a named button. Each
 * lookup searches the live objects anew and keeps nothing between calls, so a point holds only for
 * the layout at that moment. When there is nothing to touch, the result is empty and why gets the
 * reason; on success why is left as it was.
 */
#include "devhost/session_touches.h"

#include <functional>

#include "home/board/water_ball_container_view.h"
#include "home/mascot/mascot.h"
#include "home/mascot/mascot_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rect_transform_utility.h"
#include "ui/buttons/zt_button.h"

namespace Mirelo::DevHost::SessionTouches {

namespace {

std::optional<Engine::Vector2> OnScreen(const Gfx::Camera* camera, Engine::Vector3 world,
                                        std::string& why) {
    if (!camera) {
        why = "no camera shows it";
        return std::nullopt;
    }
    const Engine::Vector3 p = camera->WorldToScreenPoint(world);
    return Engine::Vector2{p.x, p.y};
}

// Depth first over the active objects of every loaded scene; stops when
// `visit` answers true.
bool VisitActive(const std::function<bool(Engine::GameObject&)>& visit) {
    // A std::function, so that the lambda can call itself through its capture. An inactive object
    // ends its whole branch, so testing activeSelf on the way down from the root is enough to
    // leave out children of inactive parents.
    std::function<bool(Engine::Transform&)> walk = [&](Engine::Transform& t) {
        Engine::GameObject& go = t.gameObject();
        if (!go.activeSelf()) return false;
        if (visit(go)) return true;
        for (int i = 0; i < t.childCount(); ++i)
            if (walk(t.GetChild(i))) return true;
        return false;
    };
    for (Engine::Scene* scene : Engine::World::Current().GetLoadedScenes())
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            if (root && walk(root->transform())) return true;
    return false;
}

}  // namespace

std::optional<Engine::Vector2> Ball(int32_t taskId, std::string& why) {
    auto* board = Engine::FindObjectOfType<HomeScene::WaterBallContainerView>();
    if (!board) {
        why = "no water-ball board is shown";
        return std::nullopt;
    }
    const std::vector<HomeScene::WaterBallPage*>& pages = board->pages();
    const int current = board->currentPage();
    // All pages are searched, not just the current one, so that a ball on another page gets its
    // own reason. Pages are reported from 1: index 2 reads as page 3.
    for (int page = 0; page < static_cast<int>(pages.size()); ++page)
        for (HomeScene::IWaterBallView* view : pages[page]->WaterBallViews()) {
            if (!view->task() || view->task()->id != taskId) continue;
            if (page != current) {
                why = "its ball is on page " + std::to_string(page + 1) + ", not the one shown";
                return std::nullopt;
            }
            return OnScreen(board->waterBallCamera.Get(), view->ballTransform().position(), why);
        }
    why = "no ball shows task " + std::to_string(taskId);
    return std::nullopt;
}

std::optional<Engine::Vector2> Mascot(std::string& why) {
    auto* stage = Engine::FindObjectOfType<HomeScene::MascotView>();
    HomeScene::Mascot* mascot = stage ? stage->currentMascot() : nullptr;
    if (!mascot || !mascot->gameObject().activeInHierarchy()) {
        why = "no mascot is shown";
        return std::nullopt;
    }
    Engine::Vector3 at = mascot->transform().position();
    // Aims at the middle of the collider, which may lie away from the object's position. The 2D
    // bounds supply only x and y, so z stays that of the object.
    if (auto* collider = mascot->GetComponent<Physics2D::BoxCollider2D>()) {
        const Engine::Vector2 centre = collider->bounds().center();
        at = {centre.x, centre.y, at.z};
    }
    return OnScreen(Gfx::Camera::main(), at, why);
}

std::optional<Engine::Vector2> Button(const std::string& name, std::string& why) {
    std::optional<Engine::Vector2> point;
    VisitActive([&](Engine::GameObject& go) {
        // Answering false continues the search, so an object of the same name that has no button
        // or is not interactable does not hide a usable one later in the walk. The first usable
        // match wins.
        if (go.name() != name) return false;
        auto* button = go.GetComponent<ZtButton>();
        auto* rect = UiKit::RectTransform::Of(go);
        if (!button || !button->interactable || !rect) return false;
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their mean is the centre wherever the pivot lies: (10,
        // 20) and (110, 60) give (60, 40).
        const Engine::Vector3 middle{(corners[0].x + corners[2].x) / 2,
                                     (corners[0].y + corners[2].y) / 2,
                                     (corners[0].z + corners[2].z) / 2};
        Engine::Vector2 screen;
        if (!UiKit::RectTransformUtility::WorldToScreenPoint(*rect, middle, screen)) return false;
        point = screen;
        return true;
    });
    if (!point) why = "no active button named \"" + name + "\"";
    return point;
}

}  // namespace Mirelo::DevHost::SessionTouches
