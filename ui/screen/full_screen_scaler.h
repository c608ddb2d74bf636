// FullScreenScaler: stretches a sprite to the main camera's view, measured in
// reference views (5.625 x 10 world units), following every camera change.
#pragma once

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo {

class FullScreenScaler : public Engine::Component {
  public:
    enum class FullScreenType { None = 0, FitWidth = 1, FitHeight = 2, FitWidthAndHeight = 3 };

    FullScreenScaler() = default;
    explicit FullScreenScaler(DIContainer& container) : _lazyScreenAspectManager(container) {}

    FullScreenType _fullScreenType = FullScreenType::FitWidth;

    void Start() override;
    void UpdateScale();

  private:
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Engine::Ref<Gfx::SpriteRenderer> _renderer;
};

}  // namespace Mirelo
