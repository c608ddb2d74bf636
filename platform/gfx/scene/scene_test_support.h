// Helpers for the gfx scene tests: a runtime per test on a manual clock (over
// the suite's Device), cameras over render textures, solid sprites and pixel
// reads at world points.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/scene/scene_renderer.h"
#include "platform/gfx/scene/sorting_layer.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx::Testing {

class SceneTest : public GfxTest {
  protected:
    SceneTest() : runtime(Engine::RuntimeOptions{.clock = &clock}) {
        SortingLayer::ResetToDefaults();
    }
    ~SceneTest() override { SortingLayer::ResetToDefaults(); }

    void Frame(double dt = 1.0 / 60.0) { runtime.loop().Frame(dt); }
    SceneRenderer& renderer() { return SceneRenderer::Current(); }

    // A camera at (0, 0, -10) showing `size` units above and below the
    // centre, drawing into a new width x height target cleared to `background`.
    Camera& MakeCamera(int width = 64, int height = 64, float size = 1.0f,
                       Engine::Color background = Engine::Color::clear(),
                       std::string name = "Camera") {
        auto& go = Engine::GameObject::Create(std::move(name));
        go.transform().SetPosition({0, 0, -10});
        auto& camera = go.AddComponent<Camera>();
        camera.SetOrthographicSize(size);
        camera.SetBackgroundColor(background);
        camera.SetTargetTexture(std::make_shared<RenderTexture>(width, height));
        return camera;
    }

    // A square sprite of `units` world units in one colour.
    static std::shared_ptr<Sprite> SolidSprite(Color32 color, float units = 0.5f) {
        auto texture = SolidTexture(8, 8, color, "solid");
        return std::make_shared<Sprite>(texture, Engine::Rect(0, 0, 8, 8),
                                        Engine::Vector2{0.5f, 0.5f}, 8.0f / units);
    }

    SpriteRenderer& MakeSprite(std::shared_ptr<Sprite> sprite, Engine::Vector3 position,
                               std::string name = "Sprite") {
        auto& go = Engine::GameObject::Create(std::move(name));
        go.transform().SetPosition(position);
        auto& renderer = go.AddComponent<SpriteRenderer>();
        renderer.SetSprite(std::move(sprite));
        return renderer;
    }

    // The camera target's pixel under a world point.
    static Color32 PixelAt(Camera& camera, Engine::Vector3 world) {
        auto pixels = camera.targetTexture()->ToTexture2D();
        Engine::Vector3 p = camera.WorldToScreenPoint(world);
        return pixels->GetPixel32(int(p.x), int(p.y));
    }

    Engine::ManualClock clock;
    Engine::Runtime runtime;
};

inline constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

}  // namespace Gfx::Testing
