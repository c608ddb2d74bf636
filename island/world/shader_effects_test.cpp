// The shader effects write their values into the renderer's property block.
#include "island/world/shader_effects.h"

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "platform/gfx/material.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"

namespace Mirelo::AnimationHelper::ShaderEffects {
namespace {

// Members are built from top to bottom: the clock exists before the runtime that takes its
// address, and the sprite renderer is on the object before a test adds an effect that searches for
// it.
struct ShaderEffectsTest : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    Engine::GameObject& object = Engine::World::Current().CreateGameObject("Effect");
    Gfx::SpriteRenderer& renderer = object.AddComponent<Gfx::SpriteRenderer>();
    // Reads a fresh copy from the renderer, so the checks see what reached it and not the effect's
    // own block.
    Gfx::MaterialPropertyBlock Block() {
        Gfx::MaterialPropertyBlock block;
        renderer.GetPropertyBlock(block);
        return block;
    }
};

TEST_F(ShaderEffectsTest, DistortionWritesItsValuesAndEveryChange) {
    auto material = std::make_shared<Gfx::Material>(nullptr, "distortion");
    auto& effect = object.AddComponent<Distortion>();
    effect.material = material;
    // The material is set only after the component was added, so OnEnable is called by hand to
    // hand it over. The frame that follows lets Start bind the values.
    effect.OnEnable();
    rt.loop().Frame(0.02);
    EXPECT_EQ(renderer.material(), material);
    EXPECT_FLOAT_EQ(Block().GetFloat("_Offset"), 0);
    EXPECT_EQ(Block().GetColor("_Color"), Engine::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(Block().GetFloat("_DistortionSpeed"), 1);
    EXPECT_FLOAT_EQ(Block().GetFloat("_DistortionScale"), 1);
    // No frame runs between these changes and the checks: the callbacks write to the renderer at
    // once.
    effect.distortionScale.SetValue(2.5f);
    effect.color.SetValue(Engine::Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(Block().GetFloat("_DistortionScale"), 2.5f);
    EXPECT_EQ(Block().GetColor("_Color"), Engine::Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(Block().GetFloat("_DistortionSpeed"), 1);  // the others are kept
}

TEST_F(ShaderEffectsTest, WithoutAMaterialNothingIsWritten) {
    auto& effect = object.AddComponent<BlendTint>();
    // Start returns before Bind, so the 0.7 set below has no subscriber to carry it to the
    // renderer.
    rt.loop().Frame(0.02);
    effect.blendWeight.SetValue(0.7f);
    EXPECT_FALSE(renderer.HasPropertyBlock());
}

TEST_F(ShaderEffectsTest, SwingWritesItsSpritesPlaceInTheAtlasAndItsFlagsAsNumbers) {
    // A 40 x 20 sprite at (20, 60) in a 200 x 100 sheet.
    auto sheet = std::make_shared<Gfx::Texture2D>(200, 100);
    // The sprite has to be in place before OnEnable, which is where "_Rect" is worked out.
    renderer.SetSprite(std::make_shared<Gfx::Sprite>(sheet, Engine::Rect(20, 60, 40, 20)));
    auto& effect = object.AddComponent<Swing>();
    effect.material = std::make_shared<Gfx::Material>(nullptr, "swing");
    effect.OnEnable();
    rt.loop().Frame(0.02);
    // The edges are x 20 to 60 and y 60 to 80, so 20 / 200 = 0.1, 60 / 100 = 0.6, 60 / 200 = 0.3
    // and 80 / 100 = 0.8.
    EXPECT_EQ(Block().GetVector("_Rect"), Engine::Vector4(0.1f, 0.6f, 0.3f, 0.8f));
    EXPECT_FLOAT_EQ(Block().GetFloat("_UseVertexShader"), 0);
    EXPECT_EQ(Block().GetVector("_Pivot"), Engine::Vector4(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(Block().GetFloat("_SwingSpeed"), 1);
    EXPECT_FLOAT_EQ(Block().GetFloat("_SwingScale"), 1);
    effect.useVertexShader.SetValue(true);
    effect.pivot.SetValue({0.5f, 0.25f});
    EXPECT_FLOAT_EQ(Block().GetFloat("_UseVertexShader"), 1);
    // The two pivot numbers fill x and y of the vector; z and w stay 0.
    EXPECT_EQ(Block().GetVector("_Pivot"), Engine::Vector4(0.5f, 0.25f, 0, 0));
}

}  // namespace
}  // namespace Mirelo::AnimationHelper::ShaderEffects
