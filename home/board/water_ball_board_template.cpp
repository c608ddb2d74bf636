/*
 * Assembles the water-ball board from code and wires its parts together. Build registers the
 * templates, readies the camera and the pool, and then fills an inactive board object, which it
 * activates last. That order matters because the board's Awake reads the settings and instantiates
 * pages and indicators from the registered names.
 */
#include "home/board/water_ball_board_template.h"

#include "home/board/water_ball_container_view.h"
#include "home/board/water_ball_page.h"
#include "home/board/water_ball_view_link.h"
#include "home/water_ball/water_ball_render_camera.h"
#include "home/water_ball/water_ball_template.h"
#include "home/water_ball/water_ball_view_pool.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/gfx/scene/camera.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"

namespace Mirelo::HomeScene {

void WaterBallBoardTemplate::RegisterTemplates(DIContainer& container) {
    // The template adds only the bare page component. The board calls Setup on each page it
    // instantiates, which hands over the capacity, the pool and the services.
    Engine::TemplateRegistry::Register(
        kPageTemplate, [](Engine::GameObject& root) { root.AddComponent<WaterBallPage>(); });
    Engine::TemplateRegistry::Register(kIndicatorTemplate, [](Engine::GameObject& root) {
        auto& rect = root.AddComponent<UiKit::RectTransform>();
        rect.SetSizeDelta({kIndicatorSize, kIndicatorSize});
        root.AddComponent<UiKit::Image>();
    });
    WaterBallTemplate::Register(&container);
}

// Build does not call this, so its caller has to. The board passes the ball template's name to the
// pool only in Start, so that template must stay registered beyond the return of Build.
void WaterBallBoardTemplate::UnregisterTemplates() {
    Engine::TemplateRegistry::Unregister(kPageTemplate);
    Engine::TemplateRegistry::Unregister(kIndicatorTemplate);
    WaterBallTemplate::Unregister();
}

WaterBallContainerView& WaterBallBoardTemplate::Build(Engine::Transform* parent,
                                                      Gfx::Camera& ballCamera,
                                                      Engine::Transform* indicatorContainer,
                                                      DIContainer& container) {
    RegisterTemplates(container);
    // A camera that already has the component keeps it, so building again on the same camera does
    // not add a second one.
    if (!ballCamera.GetComponent<WaterBallRenderCamera>())
        ballCamera.gameObject().AddComponent<WaterBallRenderCamera>();

    Engine::GameObject& poolObject = Engine::GameObject::Create("WaterBallViewPool", parent);
    poolObject.AddComponent<WaterBallViewPool>();
    auto& pool = poolObject.AddComponent<WaterBallViewPoolLink>();

    // Everything is set before the board wakes.
    Engine::GameObject& go = Engine::GameObject::Create("WaterBallContainerView", parent);
    // Held inactive so that Awake does not run while the references below are still empty.
    go.SetActive(false);
    auto& tap = go.AddComponent<WaterBallContainerViewTap>();
    auto& swipe = go.AddComponent<WaterBallContainerViewSwipe>();
    swipe.container = &container;
    // The model must be on the object before activation: when Awake finds none, it returns before
    // making any page.
    go.AddComponent<WaterBallContainerViewModel>(container);
    auto& board = go.AddComponent<WaterBallContainerView>();
    board.waterBallCamera = &ballCamera;
    board.ballTemplate = WaterBallTemplate::kName;
    board.pageTemplate = kPageTemplate;
    board.indicatorTemplate = kIndicatorTemplate;
    board.indicatorContainer = indicatorContainer;
    board.tapGesture = &tap;
    board.swipeGesture = &swipe;
    // The board reaches the pool through the link component, which serves as its
    // IWaterBallViewPool.
    board.waterBallPool = &pool;
    // From here the board can wake, so a setting added later belongs above this line.
    go.SetActive(true);
    return board;
}

}  // namespace Mirelo::HomeScene
