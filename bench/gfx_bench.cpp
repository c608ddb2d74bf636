// Cost of one rendered frame on the headless GL device: 500 sprites of one
// sheet batched onto a 1080 x 2340 screen, plus 40 small render-texture
// passes (water-ball fields drawn through one command buffer) composited on it.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/gfx/command_buffer.h"
#include "platform/gfx/device.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_batcher.h"
#include "platform/gfx/sprite_sheet.h"
#include "platform/gfx/texture_2d.h"

namespace {

using namespace Gfx;
using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector3;

// Builds one fixed scene, then times Frame on it again and again through direct drawing calls,
// with no frame loop or scene components. Each frame records the passes that fill the balls' field
// textures into one command buffer, executes that buffer, and then flushes the sprites and the
// ball squares from one batcher. The ball squares sample the fields, so the buffer has to be
// executed before the flush. Positions come from a fixed seed and are set once, so the iterations
// repeat the same work.
constexpr int kSprites = 500;
constexpr int kBalls = 40;
constexpr int kDroplets = 12;

// Vertices run bottom-left, top-left, bottom-right, top-right, with v at 1 along the bottom edge
// and 0 along the top. The two triangles wind in opposite directions, so the square is whole only
// under a material that draws both faces.
std::shared_ptr<Mesh> Square(float h) {
    auto mesh = std::make_shared<Mesh>("square");
    mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, -h, 0}, {h, h, 0}});
    mesh->SetUVs({{0, 1}, {0, 0}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 1});
    return mesh;
}

// A 256 x 256 sheet of sixteen 64 x 64 sprites, through the PNG and index path.
std::shared_ptr<SpriteSheet> MakeSheet() {
    Texture2D image(256, 256);
    std::string index = R"({"pixelsPerUnit": 100, "sprites": [)";
    for (int i = 0; i < 16; ++i) {
        const int cx = (i % 4) * 64, cy = (i / 4) * 64;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // A disc that leaves clear pixels on every side of its tile: the middle row is
                // filled from x = 3 to 61, out of 0 to 63.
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

struct Scene {
    Scene()
        : device({.screenWidth = 1080, .screenHeight = 2340}),
          sheet(MakeSheet()),
          spriteMaterial(Material::FromShader("Sprites/Default")),
          blob(Material::FromShader("Metaball/Blob")),
          droplets(Material::FromShader("Metaball/SoftCircle")),
          ballView(Material::FromShader("Metaball/Threshold")),
          blobMesh(Square(1)),
          dropletMesh(Square(0.12f)),
          buffer("Meta ball list renderer") {
        // One generator serves the sprites and then the balls, each taking x before y, since a
        // braced list is evaluated left to right. Changing kSprites therefore moves the balls too.
        std::mt19937 random(1);
        std::uniform_real_distribution<float> across(-2.5f, 2.5f), up(-5.5f, 5.5f);
        for (int i = 0; i < kSprites; ++i) {
            SpriteDrawItem item;
            // Item 21 gets sprite 21 % 16 = 5 and, below, order 21 % 5 = 1. The item owns neither
            // pointer, so sheet and spriteMaterial must outlive it.
            item.sprite = sheet->sprites()[size_t(i) % sheet->sprites().size()].get();
            item.material = spriteMaterial.get();
            item.localToWorld = Matrix4x4::TRS({across(random), up(random), 0}, {}, Vector3::one());
            item.sortKey = {0, i % 5, 0};
            sprites.push_back(item);
        }
        // Field textures of screen height / 10 pixels per radius, radius 0.5.
        const int fieldSize = 2340 / 10 / 2;
        for (int b = 0; b < kBalls; ++b) {
            Ball ball;
            ball.field = std::make_shared<RenderTexture>(fieldSize, fieldSize, TextureFormat::R8);
            ball.mesh = Square(0.5f);
            ball.matrix = Matrix4x4::TRS({across(random), up(random), 0}, {}, Vector3::one());
            ball.blobProperties.SetFloat("_Seed", float(4 * b));
            std::vector<float> radii;
            for (int d = 0; d < kDroplets; ++d) {
                // The twelfth droplet sits at 11 * 0.52 = 5.72 radians, short of the full turn of
                // 6.28, so no two droplets coincide. Their radii grow from 0.5 to 0.94.
                const float angle = float(d) * 0.52f;
                ball.dropletMatrices.push_back(Matrix4x4::TRS(
                    {std::cos(angle) * 0.8f, std::sin(angle) * 0.8f, 0}, {}, Vector3::one()));
                radii.push_back(0.5f + 0.04f * float(d));
            }
            ball.dropletProperties.SetFloatArray("_Radius", radii);
            ball.viewProperties.SetFloat("_Scale", 1);
            ball.viewProperties.SetColor("_Color", Color(0.3f, 0.6f, 1, 1));
            ball.viewProperties.SetColor("_ShadowColor", Color(0.1f, 0.3f, 0.8f, 1));
            // Ties the ball's view to the texture its own passes fill. This must come before the
            // move below, which empties ball.field.
            ball.viewProperties.SetTexture("_WaterTex", ball.field);
            balls.push_back(std::move(ball));
        }
        view = Ortho::MakeView({0, 0, -10}, 6, 1080, 2340);
        view.backgroundColor = Color(0.9f, 0.95f, 1, 1);
    }

    struct Ball {
        std::shared_ptr<RenderTexture> field;
        std::shared_ptr<Mesh> mesh;
        Matrix4x4 matrix;
        MaterialPropertyBlock blobProperties, dropletProperties, viewProperties;
        std::vector<Matrix4x4> dropletMatrices;
    };

    // One frame as the home screen draws it; returns its draw calls.
    int Frame() {
        buffer.Clear();
        for (Ball& ball : balls) {
            buffer.SetRenderTarget(ball.field);
            buffer.ClearRenderTarget(false, true, Color::clear());
            buffer.DrawMesh(blobMesh, Matrix4x4::identity(), blob, 0, 0, &ball.blobProperties);
            buffer.DrawMeshInstanced(dropletMesh, 0, droplets, 0, ball.dropletMatrices, kDroplets,
                                     &ball.dropletProperties);
        }
        // Starts the count anew, so the value returned is for this frame and not a running total
        // over the iterations.
        device.ResetStats();
        {
            RenderContext context;
            context.BeginView(view);
            context.Execute(buffer);
            for (const auto& item : sprites)
                batcher.Add(item);
            for (Ball& ball : balls) {
                // The first two fields of this key exceed those of every sprite, whose keys run
                // from {0, 0, 0} to {0, 4, 0}.
                batcher.AddMesh(*ball.mesh, 0, *ballView, ball.matrix, &ball.viewProperties,
                                {1, 16, 0});
            }
            batcher.Flush(context);
        }
        device.Finish();
        return device.stats().drawCalls;
    }

    Device device;
    std::shared_ptr<SpriteSheet> sheet;
    std::shared_ptr<Material> spriteMaterial, blob, droplets, ballView;
    std::shared_ptr<Mesh> blobMesh, dropletMesh;
    std::vector<SpriteDrawItem> sprites;
    std::vector<Ball> balls;
    CommandBuffer buffer;
    SpriteBatcher batcher;
    ViewParams view;
};

void BM_GfxFrame(benchmark::State& state) {
    Scene scene;
    int drawCalls = 0;
    for (auto _ : state)
        drawCalls = scene.Frame();
    state.counters["draw_calls"] = drawCalls;
    // Takes one draw per ball off the last flush's total: a flush of 47 draws would leave 7 for
    // the sprites.
    state.counters["sprite_draw_calls"] = scene.batcher.lastFlushDrawCalls() - kBalls;
    state.counters["render_texture_passes"] = kBalls;
}
BENCHMARK(BM_GfxFrame)->Unit(benchmark::kMillisecond);

}  // namespace
