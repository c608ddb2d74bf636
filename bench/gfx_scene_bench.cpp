// Cost of one frame of the scene components through the frame loop on the
// headless GL device at 1080 x 2340: 500 sprite renderers of one sheet and
// 40 water balls, each a small R8 field filled through the camera's command
// buffer (before transparent geometry) and a mesh renderer that draws it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/command_buffer.h"
#include "platform/gfx/device.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/mesh_renderer.h"
#include "platform/gfx/scene/scene_renderer.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/gfx/sprite_sheet.h"
#include "platform/gfx/texture_2d.h"

namespace {

using namespace Gfx;
using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector3;

// Builds a scene of game objects once and times whole passes of the frame loop over it. In each
// frame a recorder component rewrites one command buffer with the passes that fill the balls'
// fields, the camera runs that buffer, and the ball renderers then sample the fields. Recorder and
// camera share the buffer, and the recorder reaches the balls through a plain pointer to the
// scene's vector. Construction and teardown rely on the order in which the scene's members are
// declared, with the device first.
constexpr int kSprites = 500;
constexpr int kBalls = 40;
constexpr int kDroplets = 12;

std::shared_ptr<Mesh> Square(float h) {
    auto mesh = std::make_shared<Mesh>("square");
    mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, -h, 0}, {h, h, 0}});
    mesh->SetUVs({{0, 1}, {0, 0}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 1});
    return mesh;
}

// A 256 x 256 sheet of sixteen 64 x 64 round sprites.
std::shared_ptr<SpriteSheet> MakeSheet() {
    Texture2D image(256, 256);
    std::string index = R"({"sprites": [)";
    for (int i = 0; i < 16; ++i) {
        const int cx = (i % 4) * 64, cy = (i / 4) * 64;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The test is strict: on the middle row x = 2 lies exactly 30 from the centre and
                // stays clear, while x = 3 lies 29 away and is filled.
                const bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
                image.SetPixel32(
                    cx + x, cy + y,
                    {uint8_t(i * 16), uint8_t(255 - i * 16), 128, uint8_t(inside ? 255 : 0)});
            }
        }
        if (i > 0) index += ",";
        index += R"({"name": "s)";
        index += std::to_string(i);
        index += R"(", "x": )";
        index += std::to_string(cx);
        index += R"(, "y": )";
        index += std::to_string(cy);
        index += R"(, "width": 64, "height": 64})";
    }
    index += "]}";
    return SpriteSheet::Load("bench", image.EncodeToPNG(), index);
}

// One water ball's drawing data, recorded into the shared buffer each frame.
struct Ball {
    // The recorder draws into this texture and the ball's mesh renderer samples it as _WaterTex,
    // so both must keep naming the same object.
    std::shared_ptr<RenderTexture> field;
    MaterialPropertyBlock blob, droplets;
    std::vector<Matrix4x4> dropletMatrices;
};

// Clears the shared buffer and records every ball after the frame's updates,
// as the ball board does.
class BallRecorder : public Engine::Component {
  public:
    void LateUpdate() override {
        // The buffer stays attached to the camera from frame to frame, so without this the
        // commands of past frames would pile up ahead of the new ones.
        buffer->Clear();
        for (Ball& ball : *balls) {
            buffer->SetRenderTarget(ball.field);
            buffer->ClearRenderTarget(false, true, Color::clear());
            buffer->DrawMesh(blobMesh, Matrix4x4::identity(), blobMaterial, 0, 0, &ball.blob);
            // kDroplets sets the number of matrices, the number of _Radius values and the count
            // passed here, so the three agree at twelve.
            buffer->DrawMeshInstanced(dropletMesh, 0, dropletMaterial, 0, ball.dropletMatrices,
                                      kDroplets, &ball.droplets);
        }
    }

    std::shared_ptr<CommandBuffer> buffer;
    // Not owned, and null until the scene sets it. LateUpdate dereferences this and buffer
    // unchecked, so both must be set before the first frame.
    std::vector<Ball>* balls = nullptr;
    std::shared_ptr<Mesh> blobMesh, dropletMesh;
    std::shared_ptr<Material> blobMaterial, dropletMaterial;
};

struct Scene {
    Scene() : device({.screenWidth = 1080, .screenHeight = 2340}), runtime({.clock = &clock}) {
        // Seed, ranges and drawing order are those of gfx_bench.cpp, sprites first and x before y,
        // so both benchmarks place their items at the same points.
        std::mt19937 random(1);
        std::uniform_real_distribution<float> across(-2.5f, 2.5f), up(-5.5f, 5.5f);

        auto& cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetOrthographicSize(6);
        camera->SetBackgroundColor(Color(0.9f, 0.95f, 1, 1));
        auto buffer = std::make_shared<CommandBuffer>("Meta ball list renderer");
        // The event matters: the fields have to be filled before the ball renderers that sample
        // them are drawn. Attaching once is enough, as the recorder refills this same object.
        camera->AddCommandBuffer(CameraEvent::BeforeTransparent, buffer);

        sheet = MakeSheet();
        for (int i = 0; i < kSprites; ++i) {
            auto& go = Engine::GameObject::Create("Sprite");
            go.transform().SetPosition({across(random), up(random), 0});
            auto& sprite = go.AddComponent<SpriteRenderer>();
            sprite.SetSprite(sheet->sprites()[size_t(i) % sheet->sprites().size()]);
            sprite.SetSortingOrder(i % 5);
        }

        auto ballView = Material::FromShader("Metaball/Threshold");
        auto ballMesh = Square(0.5f);
        // Field textures of screen height / 10 pixels per radius, radius 0.5.
        const int fieldSize = 2340 / 10 / 2;
        balls.resize(kBalls);
        for (int b = 0; b < kBalls; ++b) {
            Ball& ball = balls[size_t(b)];
            ball.field = std::make_shared<RenderTexture>(fieldSize, fieldSize, TextureFormat::R8);
            ball.blob.SetFloat("_Seed", float(4 * b));
            std::vector<float> radii;
            for (int d = 0; d < kDroplets; ++d) {
                const float angle = float(d) * 0.52f;
                ball.dropletMatrices.push_back(Matrix4x4::TRS(
                    {std::cos(angle) * 0.8f, std::sin(angle) * 0.8f, 0}, {}, Vector3::one()));
                radii.push_back(0.5f + 0.04f * float(d));
            }
            ball.droplets.SetFloatArray("_Radius", radii);

            auto& go = Engine::GameObject::Create("Ball");
            go.transform().SetPosition({across(random), up(random), 0});
            go.AddComponent<MeshFilter>().SetMesh(ballMesh);
            auto& renderer = go.AddComponent<MeshRenderer>();
            renderer.SetMaterial(ballView);
            // Above the sprites' orders, which run from 0 to 4, so the balls sort after all of
            // them.
            renderer.SetSortingOrder(16);
            MaterialPropertyBlock view;
            view.SetFloat("_Scale", 1);
            view.SetColor("_Color", Color(0.3f, 0.6f, 1, 1));
            view.SetColor("_ShadowColor", Color(0.1f, 0.3f, 0.8f, 1));
            view.SetTexture("_WaterTex", ball.field);
            renderer.SetPropertyBlock(view);
        }

        auto& board = Engine::GameObject::Create("Board").AddComponent<BallRecorder>();
        board.buffer = buffer;
        board.balls = &balls;
        board.blobMesh = Square(1);
        board.dropletMesh = Square(0.12f);
        board.blobMaterial = Material::FromShader("Metaball/Blob");
        board.dropletMaterial = Material::FromShader("Metaball/SoftCircle");
    }

    void Frame() {
        runtime.loop().Frame(1.0 / 60.0);
        // Part of the frame, so its cost counts in the framework's time and in ms_per_frame alike.
        device.Finish();
    }

    Device device;
    // The runtime is given a pointer to this clock, so the clock is declared before it and is
    // destroyed after it.
    Engine::ManualClock clock;
    Engine::Runtime runtime;
    Camera* camera = nullptr;
    std::shared_ptr<SpriteSheet> sheet;
    // Members are destroyed in reverse order, so this goes before the runtime. The recorder must
    // not read it during the runtime's teardown.
    std::vector<Ball> balls;
};

void BM_GfxSceneFrame(benchmark::State& state) {
    Scene scene;
    scene.Frame();  // shaders compile and buffers upload once, outside the timing
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // These figures describe the last frame alone, not a sum or a mean over the iterations.
    const RenderStats& stats = SceneRenderer::Current().lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["sprites"] = stats.sprites;
    state.counters["render_texture_passes"] = kBalls;
    // For example, 0.5 s over 100 iterations gives 5 ms. The max keeps the divisor from being
    // zero, and its explicit type lets both arguments convert to int64_t.
    state.counters["ms_per_frame"] =
        seconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_GfxSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
