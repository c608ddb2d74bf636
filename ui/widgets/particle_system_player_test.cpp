/*
 * Runs a ParticleSystemPlayer against real particle systems and moves time forward by hand to let
 * them emit. The tests cover restarting with children, scaling from the first recorded scales, and
 * tinting one list without the other. Systems are parented to the player unless a test names
 * another parent.
 */
#include "ui/widgets/particle_system_player.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

struct ParticleSystemPlayerTest : Testing::WidgetsFixture {
    ParticleSystemPlayer& player =
        Engine::GameObject::Create("Player").AddComponent<ParticleSystemPlayer>();

    Gfx::ParticleSystem& MakeSystem(const std::string& name, Engine::Transform* parent = nullptr) {
        auto& system = Engine::GameObject::Create(name, parent ? parent : &player.transform())
                           .AddComponent<Gfx::ParticleSystem>();
        // Off, so that a system plays only because the player started it.
        system.main().playOnAwake = false;
        // At 100 particles a second even the 0.2 s steps used below give about 20, enough for the
        // count checks to mean something.
        system.emission().rateOverTime = 100;
        return system;
    }
};

TEST_F(ParticleSystemPlayerTest, PlayRestartsEverySystemWithItsChildren) {
    auto& a = MakeSystem("A");
    auto& child = MakeSystem("Child", &a.transform());
    auto& b = MakeSystem("B");
    // The child is left out of the list on purpose: it can only be reached through its parent A.
    player.particleSystems = {a, b};

    player.PlayParticle();
    Advance(0.5);
    for (auto* s : {&a, &child, &b}) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_GT(s->particleCount(), 0);
    }
    // Playing again clears what was there first.
    const int before = a.particleCount();
    player.PlayParticle();
    // No time has passed since the second play, so a count of 0 shows the old particles were
    // cleared.
    EXPECT_EQ(a.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_GT(before, 0);

    Advance(0.2);
    player.ClearAllParticle();
    EXPECT_EQ(child.particleCount(), 0);
    // Clearing removes particles but doesn't stop the system, unlike StopParticle below.
    EXPECT_TRUE(a.isPlaying());

    player.StopParticle();
    for (auto* s : {&a, &child, &b}) {
        EXPECT_TRUE(s->isStopped());
        EXPECT_EQ(s->particleCount(), 0);
    }
}

TEST_F(ParticleSystemPlayerTest, ScalesAreRelativeToTheFirstRecordedOnes) {
    auto& a = MakeSystem("A");
    auto& b = MakeSystem("B");
    a.transform().SetLocalScale({1, 2, 3});
    b.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    player.colorParticles = {a, b};

    player.SetScale(2);
    EXPECT_EQ(a.transform().localScale(), Engine::Vector3(2, 4, 6));
    EXPECT_EQ(b.transform().localScale(), Engine::Vector3(1, 1, 1));
    // If scales were applied to the current value, 1 would leave (2, 4, 6); it must return to the
    // recorded (1, 2, 3).
    player.SetScale(1);
    EXPECT_EQ(a.transform().localScale(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(b.transform().localScale(), Engine::Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(ParticleSystemPlayerTest, ColourGoesToTheColouredSystemsOnly) {
    auto& tinted = MakeSystem("Tinted");
    auto& plain = MakeSystem("Plain");
    player.particleSystems = {tinted, plain};
    player.colorParticles = {tinted};
    const Engine::Color gold{1, 0.8f, 0.1f, 1};
    // Set before playing, since a start colour is given to particles as they are emitted.
    player.SetColor(gold);
    player.PlayParticle();
    Advance(0.2);
    ASSERT_GT(tinted.particleCount(), 0);
    EXPECT_EQ(tinted.particles().front().startColor, gold);
    EXPECT_EQ(plain.particles().front().startColor, Engine::Color::white());
}

}  // namespace
}  // namespace Mirelo
