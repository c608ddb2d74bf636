/*
 * Runs the controller on a real particle system in a small world with a manual clock, stepping
 * whole frames and reading the particles' positions back. The timings follow from a 2 s life and a
 * pull over its second half.
 */
#include "home/scenes/home_ui_view_explosion_particle_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

namespace Mirelo::HomeScene {
namespace {

// Frames of 1/16 s: exact in binary.
constexpr double kStep = 1.0 / 16.0;

struct ParticleControllerTest : ::testing::Test {
    // Declared before the runtime, which keeps a pointer to it.
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    Gfx::ParticleSystem* system = nullptr;
    HomeUIViewExplosionParticleController* controller = nullptr;

    ParticleControllerTest() {
        Engine::World::Current().CreateScene("Home");
        Engine::GameObject& go = Engine::GameObject::Create("Particles");
        system = &go.AddComponent<Gfx::ParticleSystem>();
        system->main().playOnAwake = false;
        // With no speed and no shape, the particles start exactly at the burst point and only the
        // controller can move them.
        system->main().startSpeed = 0;
        system->main().simulationSpace = Gfx::ParticleSystemSimulationSpace::World;
        system->emission().enabled = false;
        system->shape().enabled = false;
        system->useAutoRandomSeed = false;
        controller = &go.AddComponent<HomeUIViewExplosionParticleController>();
        controller->explodeParticle = system;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.loop().Frame(kStep);
    }
};

TEST_F(ParticleControllerTest, ABurstStaysWhereTheBallWasThenIsPulledIntoTheBar) {
    controller->SetAttractDelay(0.5f);
    controller->SetAttractDurationRange(2, 2);
    controller->SetAttractPosition({8, 4, 7});
    EXPECT_EQ(controller->attractPosition(), (Engine::Vector3{8, 4, -3}));
    controller->SetParticleCount(3);
    controller->Explode({1, 1, 0});
    ASSERT_EQ(system->particleCount(), 3);
    EXPECT_EQ(system->particles()[0].startLifetime, 2);

    // The pull starts once less than half the 2 s life is left.
    Frames(15);
    for (const auto& p : system->particles())
        EXPECT_EQ(p.position, (Engine::Vector3{1, 1, 0}));
    // After 18 frames 0.875 s remain; the pull has begun but is still weak.
    Frames(3);
    const float dx = system->particles()[0].position.x - 1;
    EXPECT_GT(dx, 0);
    EXPECT_LT(dx, 1);
    // By the end of its life each particle has reached the point.
    Frames(13);
    // 31 frames are 1.9375 s, one frame short of the end, so the particles can still be read.
    ASSERT_EQ(system->particleCount(), 3);
    for (const auto& p : system->particles()) {
        EXPECT_NEAR(p.position.x, 8, 0.01);
        EXPECT_NEAR(p.position.y, 4, 0.01);
        EXPECT_NEAR(p.position.z, -3, 0.01);
    }
}

TEST_F(ParticleControllerTest, WithoutASystemNothingHappens) {
    // Clears only the controller's reference; the system lives on, so its count can still be
    // checked.
    controller->explodeParticle = nullptr;
    controller->Explode({1, 1, 0});
    Frames(2);
    EXPECT_EQ(system->particleCount(), 0);
}

}  // namespace
}  // namespace Mirelo::HomeScene
