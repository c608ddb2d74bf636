// WaterBallRenderer: draws one water ball as a metaball. Each frame the
// ball's field (its own soft blob and one small blob per droplet, laid out in
// units of the ball radius over the square -1..1) is recorded into the
// board's shared command buffer, which renders it into the ball's own
// single-channel texture; the ball's mesh then draws that texture through
// ballViewMaterial, thresholded and coloured. All per-ball values travel in
// property blocks, so every ball shares the same three materials.
//
// Driven by WaterBallView; main thread only.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/command_buffer.h"
#include "platform/gfx/fwd.h"
#include "platform/gfx/property_sheet.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/mesh_renderer.h"
#include "platform/gfx/scene/particle_system.h"

namespace Mirelo::HomeScene {

class WaterBallRenderer : public Engine::Component {
  public:
    // The most droplets a ball can have.
    static constexpr int kMaxParticles = 20;
    // Where the ball's mesh sits among the home scene's renderers.
    static constexpr int kSortingOrder = 16;

    // Scene settings: the ball's look, its blob and its droplets.
    std::shared_ptr<Gfx::Material> ballViewMaterial;
    std::shared_ptr<Gfx::Material> ballMetaMaterial;
    std::shared_ptr<Gfx::Material> particleMaterial;

    // Once, when the ball is made: the property blocks, "_Scale" 0, the blob
    // mesh, and the mesh renderer's material and sorting order.
    void Init();
    // Replaces the visible mesh and the field texture (the old ones are
    // released at once) for a ball of `radius` world units.
    void SetupRenderTexture(float radius);
    // Takes this frame's droplets of `system` (at most kMaxParticles are
    // drawn).
    void PrepareParticles(const Gfx::ParticleSystem& system,
                          std::span<const Gfx::ParticleSystem::Particle> particles);
    // Appends the field's drawing to `buffer`; nothing without a buffer or
    // while the object is inactive.
    void RenderBuffer(Gfx::CommandBuffer* buffer);

    bool enableMeshRenderer() const;
    void SetEnableMeshRenderer(bool enabled);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    void SetCenter(Engine::Vector2 center);
    void SetSeed(float seed);
    void SetScale(float scale);
    void SetColor(Engine::Color color);
    void SetShadowColor(Engine::Color color);

    // The current field texture; null before the first radius.
    const std::shared_ptr<Gfx::RenderTexture>& renderTexture() const { return _rt; }
    // The droplet quad; null until droplets were first seen.
    const std::shared_ptr<Gfx::Mesh>& particleMesh() const { return _particleMesh; }
    int particleCount() const { return _particleCount; }
    const Gfx::MaterialPropertyBlock& particlePropertyBlock() const {
        return _particlePropertyBlock;
    }

    // A square of half-size h, v = 1 along its bottom edge, triangles
    // (0, 1, 2) and (2, 3, 1).
    static std::shared_ptr<Gfx::Mesh> CreateBallMesh(float h);

    void OnDestroy() override;

  private:
    Gfx::MeshFilter* meshFilter();
    Gfx::MeshRenderer* meshRenderer();
    // Read-modify-write of the mesh renderer's block.
    template <class F>
    void EditViewBlock(F&& edit);

    Engine::Ref<Gfx::MeshFilter> _meshFilter;
    Engine::Ref<Gfx::MeshRenderer> _meshRenderer;
    Gfx::MaterialPropertyBlock _ballViewPropertyBlock;
    std::shared_ptr<Gfx::Mesh> _ballMetaMesh;
    Gfx::MaterialPropertyBlock _ballMetaPropertyBlock;
    std::shared_ptr<Gfx::Mesh> _particleMesh;
    Gfx::MaterialPropertyBlock _particlePropertyBlock;
    std::shared_ptr<Gfx::RenderTexture> _rt;
    std::vector<Engine::Matrix4x4> _matrices;
    int _particleCount = 0;
    std::array<float, kMaxParticles> _radiis{};
    float _radius = 0;
};

}  // namespace Mirelo::HomeScene
