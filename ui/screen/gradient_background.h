// GradientBackground: a two-colour vertical gradient on a quad the size of the
// main camera's view (scaled by widthScale and heightScale), drawn on the
// "Background" sorting layer and rebuilt on every camera change. With
// isUseSkyBox the scene's skybox is set instead and the quad is hidden.
#pragma once

#include <memory>

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/mesh_renderer.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo {

class GradientBackground : public Engine::Component {
  public:
    static constexpr const char* kShaderName = "Custom/GradientBackground";

    GradientBackground() = default;
    explicit GradientBackground(DIContainer& container) : _lazyScreenAspectManager(container) {}

    Engine::Color _topColor = Engine::Color::white();
    Engine::Color _bottomColor = Engine::Color::white();
    float widthScale = 1;
    float heightScale = 1;
    float _transitionY = 0;
    bool autoInit = true;
    bool isUseSkyBox = false;
    std::shared_ptr<Gfx::Material> skyboxMaterial;

    // The skybox set by the last InitSkyBox (the engine draws none itself).
    static const std::shared_ptr<Gfx::Material>& sceneSkybox();

    void OnEnable() override;
    void Start() override;

    void Init();
    void InitSkyBox();
    std::shared_ptr<Gfx::Mesh> UpdateMesh() const;
    void UpdateGradient();

    const std::shared_ptr<Gfx::Material>& gradientMaterial() const { return _gradientMat; }

  private:
    Engine::Vector2 CameraSize() const;

    mutable Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Engine::Ref<Gfx::MeshFilter> _meshFilter;
    Engine::Ref<Gfx::MeshRenderer> _renderer;
    std::shared_ptr<Gfx::Material> _gradientMat;
};

}  // namespace Mirelo
