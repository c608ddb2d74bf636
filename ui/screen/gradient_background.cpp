/*
 * Draws two blended colours on a camera-sized quad with its own material or, in skybox mode,
 * stores a material in a process-wide slot and disables the object's mesh renderer. OnEnable and
 * Start both run the chosen setup when autoInit is set, and in quad mode Start also subscribes to
 * the camera streams. Those streams only trigger a rebuild; the size itself is read back from the
 * screen metrics. Changed colours reach the material when UpdateGradient runs, not by themselves.
 */
#include "ui/screen/gradient_background.h"

#include <mutex>
#include <string>

#include "platform/engine/log.h"
#include "platform/gfx/device.h"
#include "platform/gfx/shader_library.h"
#include "platform/rx/add_to.h"

namespace Mirelo {

namespace {

constexpr const char* kPrefix = "[GradientBackground] ";

// Bottom colour at the quad's lower edge to top colour at its upper edge; a
// positive _TransitionY moves the blend down, a negative one up.
constexpr const char* kVertex = R"(#version 300 es
// @queue Background
// @blend opaque
// @default _TopColor 1 1 1 1
// @default _BottomColor 1 1 1 1
// @default _TransitionY 0
uniform mat4 mirelo_ObjectToWorld;
uniform mat4 mirelo_MatrixVP;
in vec3 a_Position;
in vec2 a_TexCoord;
out vec2 v_TexCoord;
void main() {
    v_TexCoord = a_TexCoord;
    gl_Position = mirelo_MatrixVP * mirelo_ObjectToWorld * vec4(a_Position, 1.0);
}
)";

// With _TransitionY at 0.25 the lower edge gets t = 0.25, and from v = 0.75 upward the clamp holds
// t at 1, so the top quarter is plain top colour.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform float _TransitionY;
in vec2 v_TexCoord;
out vec4 fragColor;
void main() {
    float t = clamp(v_TexCoord.y + _TransitionY, 0.0, 1.0);
    fragColor = mix(_BottomColor, _TopColor, t);
}
)";

// Has to run before Init looks the shader up by name. A shader already registered under that name
// is kept.
void RegisterShaderOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!Gfx::ShaderLibrary::Find(GradientBackground::kShaderName))
            Gfx::ShaderLibrary::Register({GradientBackground::kShaderName, kVertex, kFragment});
    });
}

// One slot shared by all instances: the last InitSkyBox wins, and the slot keeps its material
// alive after the component is gone.
std::shared_ptr<Gfx::Material>& SkyboxSlot() {
    static std::shared_ptr<Gfx::Material> skybox;
    return skybox;
}

}  // namespace

const std::shared_ptr<Gfx::Material>& GradientBackground::sceneSkybox() {
    return SkyboxSlot();
}

void GradientBackground::OnEnable() {
    if (!autoInit) return;
    if (isUseSkyBox)
        InitSkyBox();
    else
        Init();
}

void GradientBackground::Start() {
    // With autoInit off no camera subscription is made either, so a quad set up by a manual Init
    // keeps its size until Init runs again or a new mesh is set.
    if (!autoInit) return;
    if (isUseSkyBox) {
        InitSkyBox();
        return;
    }
    if (ScreenAspectManager* screen = _lazyScreenAspectManager.Value()) {
        // The delivered number is ignored: SetCamera stores the camera size before it pushes
        // either stream, so UpdateMesh already sees the new view.
        auto rebuild = [this](float) {
            if (!_meshFilter) _meshFilter = GetComponent<Gfx::MeshFilter>();
            if (Gfx::MeshFilter* filter = _meshFilter.Get()) filter->SetMesh(UpdateMesh());
        };
        // The callback captures a bare this, so both subscriptions are tied to the component.
        Rx::AddTo(screen->AspectDidChange().ObserveOnMainThread().Subscribe(rebuild), *this);
        Rx::AddTo(screen->OrthographicSizeDidChange().ObserveOnMainThread().Subscribe(rebuild),
                  *this);
    } else {
        Engine::Log::Error(std::string(kPrefix) + "no screen metrics; " + DebugName() +
                           " does not follow the camera");
    }
    Init();
}

void GradientBackground::Init() {
    _meshFilter = GetComponent<Gfx::MeshFilter>();
    _renderer = GetComponent<Gfx::MeshRenderer>();
    if (Gfx::MeshFilter* filter = _meshFilter.Get()) filter->SetMesh(UpdateMesh());
    Gfx::MeshRenderer* renderer = _renderer.Get();
    if (!renderer) {
        Engine::Log::Error(std::string(kPrefix) + "no mesh renderer on " + DebugName());
        return;
    }
    renderer->SetSortingLayerName("Background");
    RegisterShaderOnce();
    Gfx::Device* device = Gfx::Device::TryCurrent();
    std::shared_ptr<Gfx::Shader> shader = device ? device->TryFindShader(kShaderName) : nullptr;
    if (shader) {
        // Each component gets its own material, so its colours do not spill over to other
        // backgrounds using the same shader.
        _gradientMat = std::make_shared<Gfx::Material>(std::move(shader), "GradientBackground");
        renderer->SetMaterial(_gradientMat);
    } else {
        Engine::Log::Error(std::string(kPrefix) + "shader \"" + kShaderName +
                           "\" is not available; " + DebugName() + " draws nothing");
    }
    // Our renderer casts and receives no shadows and uses no probes.
    UpdateGradient();
}

void GradientBackground::InitSkyBox() {
    SkyboxSlot() = skyboxMaterial;
    if (Gfx::MeshRenderer* renderer = GetComponent<Gfx::MeshRenderer>())
        renderer->SetEnabled(false);
}

Engine::Vector2 GradientBackground::CameraSize() const {
    ScreenAspectManager* screen = _lazyScreenAspectManager.Value();
    return screen ? screen->CurrentCameraSize() : Engine::Vector2{};
}

// A 5.625 x 10 view with both scales at 1 gives corners at x = ±2.8125 and y = ±5. The vertices
// run lower left, lower right, upper left, upper right; the UVs must keep that order, because the
// shader takes v = 0 as the bottom.
std::shared_ptr<Gfx::Mesh> GradientBackground::UpdateMesh() const {
    const Engine::Vector2 size = CameraSize();
    const float w = size.x / 2 * widthScale;
    const float h = size.y / 2 * heightScale;
    auto mesh = std::make_shared<Gfx::Mesh>("GradientBackground");
    mesh->SetVertices({{-w, -h, 0}, {w, -h, 0}, {-w, h, 0}, {w, h, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh->SetTriangles({0, 2, 1, 2, 3, 1});
    return mesh;
}

void GradientBackground::UpdateGradient() {
    // Without a material, before Init or when the shader was not found, there is nothing to
    // update.
    if (!_gradientMat) return;
    _gradientMat->SetColor("_TopColor", _topColor);
    _gradientMat->SetColor("_BottomColor", _bottomColor);
    _gradientMat->SetFloat("_TransitionY", _transitionY);
}

}  // namespace Mirelo
