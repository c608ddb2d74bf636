// HistorySceneBuilder: the History scene's objects. The root screen with its
// scene model stands on the scene dressing (camera, canvas, backdrop); the
// canvas holds the zoomed and scrolled ball field, the close button and the
// cover that hides the field until the screen's open fade. The ball template
// is a registered object template: a tinted disc with the task's title and
// a grow animation.
#pragma once

#include <string_view>

#include "platform/engine/math.h"
#include "platform/gfx/texture.h"

namespace Engine {
class Scene;
}

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::HistoryScene {

struct HistorySceneBuilder {
    HistorySceneBuilder() = delete;

    static constexpr std::string_view kWaterballTemplate = "HistoryWaterBall";
    // Seconds the grow animation takes.
    static constexpr float kGrowSeconds = 0.35f;

    static void Build(Engine::Scene& scene, DIContainer& container, Gfx::Color32 background);

    // The ball template; its objects take their services from `container`
    // (the process-wide one when null), which must outlive them.
    static void RegisterTemplates(DIContainer* container);
    static void UnregisterTemplates();
};

}  // namespace Mirelo::HistoryScene
