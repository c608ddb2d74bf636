/*
 * Draws a ball in two stages: blob and droplets go into a small field texture, and the mesh on
 * this object shows that texture. After Init, a new radius needs both SetRadius, which the field's
 * contents are scaled by, and SetupRenderTexture, which sizes the mesh and the texture. In each
 * frame PrepareParticles must run before RenderBuffer, which draws the matrices and sizes it left
 * behind.
 */
#include "home/water_ball/water_ball_renderer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_texture.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HomeScene {

namespace {

constexpr const char* kPrefix = "[WaterBallRenderer] ";

}  // namespace

// Used at three scales: h = 1 covers the whole field for the blob, the radius in world units gives
// the visible mesh, and half a droplet's size in radii gives the droplet quad.
std::shared_ptr<Gfx::Mesh> WaterBallRenderer::CreateBallMesh(float h) {
    auto mesh = std::make_shared<Gfx::Mesh>("water ball square");
    mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, -h, 0}, {h, h, 0}});
    mesh->SetUVs({{0, 1}, {0, 0}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 1});
    return mesh;
}

Gfx::MeshFilter* WaterBallRenderer::meshFilter() {
    if (!_meshFilter) _meshFilter = GetComponent<Gfx::MeshFilter>();
    return _meshFilter.Get();
}

Gfx::MeshRenderer* WaterBallRenderer::meshRenderer() {
    if (!_meshRenderer) _meshRenderer = GetComponent<Gfx::MeshRenderer>();
    return _meshRenderer.Get();
}

// Texture, scale and both colours share this one block, so the current block is read first and a
// setter changes its own value without losing the others.
template <class F>
void WaterBallRenderer::EditViewBlock(F&& edit) {
    Gfx::MeshRenderer* renderer = meshRenderer();
    if (!renderer) return;
    renderer->GetPropertyBlock(_ballViewPropertyBlock);
    edit(_ballViewPropertyBlock);
    renderer->SetPropertyBlock(_ballViewPropertyBlock);
}

void WaterBallRenderer::Init() {
    _ballViewPropertyBlock.Clear();
    _ballMetaPropertyBlock.Clear();
    _particlePropertyBlock.Clear();
    // The ball stays invisible until a later SetScale raises this.
    SetScale(0);
    _ballMetaMesh = CreateBallMesh(1);
    if (Gfx::MeshRenderer* renderer = meshRenderer()) {
        renderer->SetMaterial(ballViewMaterial);
        renderer->SetSortingOrder(kSortingOrder);
    } else {
        Engine::Log::Error(std::string(kPrefix) + "no mesh renderer on " + name());
    }
}

void WaterBallRenderer::SetupRenderTexture(float radius) {
    Gfx::MeshFilter* filter = meshFilter();
    if (filter && filter->mesh()) {
        filter->mesh()->Release();
        filter->SetMesh(nullptr);
    }
    if (_rt) {
        _rt->Release();
        _rt.reset();
    }
    if (filter) filter->SetMesh(CreateBallMesh(radius));

    // Both steps cut to whole numbers. Height 2400 gives 240 pixels per unit, and radius 0.87
    // makes 208.8, cut to 208. Height 15 gives 1 per unit, and radius 0.5 is cut to 0, which the
    // max lifts to 1.
    const int pixelsPerUnit = int(ScreenAspectManager::CurrentScreen().height) / 10;
    const int size = std::max(1, int(float(pixelsPerUnit) * radius));
    // On failure _rt stays null, and RenderBuffer records nothing for this ball until a later
    // setup succeeds.
    try {
        _rt = std::make_shared<Gfx::RenderTexture>(size, size, Gfx::TextureFormat::R8, false,
                                                   "water ball field");
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "no field texture of " + std::to_string(size) +
                           " pixels: " + e.what());
    }
    // The view block still refers to the released texture, so each replacement has to be handed
    // over here.
    std::shared_ptr<Gfx::Texture> texture = _rt;
    EditViewBlock(
        [&](Gfx::MaterialPropertyBlock& block) { block.SetTexture("_WaterTex", texture); });
}

void WaterBallRenderer::PrepareParticles(const Gfx::ParticleSystem& system,
                                         std::span<const Gfx::ParticleSystem::Particle> particles) {
    // The size array holds kMaxParticles; droplets past it are not drawn.
    int n = int(std::min<size_t>(particles.size(), kMaxParticles));
    // Sizes and positions are divided by the radius below, so no droplets are taken before
    // SetRadius has given a positive one.
    if (_radius <= 0) n = 0;
    // Half the droplet's width in units of the radius: start size 0.12 and radius 1 give 0.06.
    // Built once, at the first droplets.
    if (n > 0 && !_particleMesh)
        _particleMesh = CreateBallMesh(system.main().startSize.constant() / _radius * 0.5f);
    // The list only grows. Entries past n may be left from an earlier frame, so RenderBuffer
    // passes on just the first n.
    if (_matrices.size() < size_t(n)) _matrices.assign(size_t(n), Engine::Matrix4x4::identity());

    // Particle positions are relative to the droplet system; adding its own offset makes them
    // relative to the ball.
    const Engine::Vector3 origin = system.transform().localPosition();
    for (int i = 0; i < n; ++i) {
        const Gfx::ParticleSystem::Particle& particle = particles[size_t(i)];
        const float start = particle.startSize;
        // The quad already has the start size in it, so only the share still left is sent: 1 at
        // full size, 0.5 at half.
        _radiis[size_t(i)] = start > 0 ? particle.GetCurrentSize(system) / start : 0.0f;
        _matrices[size_t(i)] =
            Engine::Matrix4x4::TRS((origin + particle.position) * (1.0f / _radius),
                                   Engine::Quaternion::identity(), Engine::Vector3::one());
    }
    _particleCount = n;
    if (n > 0) _particlePropertyBlock.SetFloatArray("_Radius", _radiis);
}

void WaterBallRenderer::RenderBuffer(Gfx::CommandBuffer* buffer) {
    if (!buffer || !gameObject().activeInHierarchy()) return;
    // Without its own target the blob would land in the camera's view.
    if (!_rt) return;
    // The target must be set before the clear and the draws, which all act on the current target.
    // Only colour is cleared, as the field has no depth buffer.
    buffer->SetRenderTarget(_rt);
    buffer->ClearRenderTarget(false, true, Engine::Color::clear());
    buffer->DrawMesh(_ballMetaMesh, Engine::Matrix4x4::identity(), ballMetaMaterial, 0, 0,
                     &_ballMetaPropertyBlock);
    if (_particleMesh && _particleCount > 0)
        buffer->DrawMeshInstanced(
            _particleMesh, 0, particleMaterial, 0,
            std::span<const Engine::Matrix4x4>(_matrices.data(), size_t(_particleCount)),
            _particleCount, &_particlePropertyBlock);
}

bool WaterBallRenderer::enableMeshRenderer() const {
    // The getter is not const because it stores the component it looks up.
    Gfx::MeshRenderer* renderer = const_cast<WaterBallRenderer*>(this)->meshRenderer();
    return renderer && renderer->enabled();
}

void WaterBallRenderer::SetEnableMeshRenderer(bool enabled) {
    if (Gfx::MeshRenderer* renderer = meshRenderer()) renderer->SetEnabled(enabled);
}

void WaterBallRenderer::SetRadius(float radius) {
    _radius = radius;
    // The blob's shader gets the radius here, while PrepareParticles divides by the stored copy.
    _ballMetaPropertyBlock.SetFloat("_Radius", radius);
}

void WaterBallRenderer::SetCenter(Engine::Vector2 center) {
    _ballMetaPropertyBlock.SetVector("_Center", Engine::Vector4{center.x, center.y, 0, 0});
}

void WaterBallRenderer::SetSeed(float seed) {
    _ballMetaPropertyBlock.SetFloat("_Seed", seed);
}

void WaterBallRenderer::SetScale(float scale) {
    EditViewBlock([&](Gfx::MaterialPropertyBlock& block) { block.SetFloat("_Scale", scale); });
}

void WaterBallRenderer::SetColor(Engine::Color color) {
    EditViewBlock([&](Gfx::MaterialPropertyBlock& block) { block.SetColor("_Color", color); });
}

void WaterBallRenderer::SetShadowColor(Engine::Color color) {
    EditViewBlock(
        [&](Gfx::MaterialPropertyBlock& block) { block.SetColor("_ShadowColor", color); });
}

void WaterBallRenderer::OnDestroy() {
    if (Gfx::MeshFilter* filter = meshFilter(); filter && filter->mesh()) filter->mesh()->Release();
    if (_rt) _rt->Release();
    _rt.reset();
}

}  // namespace Mirelo::HomeScene
