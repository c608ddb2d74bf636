// WaterBallBoardTemplate: builds the water-ball board in code: the board
// object with its view model, the two gesture detectors and the ball pool
// (over the water ball's own template), the page and page-indicator
// templates it instantiates, and the ball camera's WaterBallRenderCamera.
//
//   WaterBallContainerView& board =
//       WaterBallBoardTemplate::Build(&root.transform(), ballCamera, indicators, container);
#pragma once

namespace Engine {
class Transform;
}
namespace Gfx {
class Camera;
}

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::HomeScene {

class WaterBallContainerView;

struct WaterBallBoardTemplate {
    WaterBallBoardTemplate() = delete;

    static constexpr const char* kPageTemplate = "WaterBallPage";
    static constexpr const char* kIndicatorTemplate = "WaterBallPageIndicator";
    // The side of one page indicator, in layout points.
    static constexpr float kIndicatorSize = 8;

    // The board under `parent`, drawing through `ballCamera` (which must have
    // reported its aspect to the screen metrics), its page indicators under
    // `indicatorContainer`. Services come from `container`, which must
    // outlive the board and its balls.
    static WaterBallContainerView& Build(Engine::Transform* parent, Gfx::Camera& ballCamera,
                                         Engine::Transform* indicatorContainer,
                                         DIContainer& container);
    // The page, indicator and ball templates; Build registers them.
    static void RegisterTemplates(DIContainer& container);
    static void UnregisterTemplates();
};

}  // namespace Mirelo::HomeScene
