/*
 * Checks particle systems by running whole frames of the scene and then reading particle counts,
 * particle values and rendered pixels. MakeSystem builds a system that emits nothing by itself,
 * each test switches on just the settings it is about, and Frames moves time on in steps of 1/16
 * s. Settings are made before Play, Emit or the first frame, because start values are fixed when a
 * particle is born. Two parameterised suites cover emission counts and simulation spaces. Frame(0)
 * is used where a test wants a picture without moving time.
 */
#include "platform/gfx/scene/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/scene/particle_system_renderer.h"
#include "platform/gfx/scene/scene_test_support.h"

namespace Gfx {
namespace {

using Engine::Color;
using Engine::Vector3;
using Particle = ParticleSystem::Particle;
using namespace Testing;

// Frames of 1/16 s: exact in binary, so rates and times add up exactly.
constexpr double kStep = 1.0 / 16.0;

// Base of the plain tests and, through subclasses, of the two parameterised suites.
class ParticleSystemTest : public SceneTest {
  protected:
    // A system that emits only what a test asks for: no rate, no shape, no
    // speed, long lives, not playing until told.
    ParticleSystem& MakeSystem(std::string name = "Particles",
                               Engine::Transform* parent = nullptr) {
        auto& go = Engine::GameObject::Create(std::move(name), parent);
        auto& system = go.AddComponent<ParticleSystem>();
        // Still in time although the component is already added: play on awake is acted on at the
        // first simulation, and no frame has run yet.
        system.main().playOnAwake = false;
        system.main().startSpeed = 0;
        // Far longer than a test runs, so unless a test shortens it no particle dies of age and
        // the live count equals the number emitted.
        system.main().startLifetime = 100;
        system.emission().rateOverTime = 0;
        system.shape().enabled = false;
        // Play from stopped now seeds from randomSeed, so tests can choose the random sequence.
        system.useAutoRandomSeed = false;
        return system;
    }

    // Runs count / 16 seconds of frame time: 4 frames are 0.25 s, 16 are one second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame(kStep);
    }
};

// Uses a bare AddComponent instead of MakeSystem, since the default settings are what is being
// tested.
TEST_F(ParticleSystemTest, AddsItsRendererAndPlaysOnAwakeAtTheFirstFrame) {
    auto& go = Engine::GameObject::Create("Default");
    auto& system = go.AddComponent<ParticleSystem>();
    EXPECT_NE(go.GetComponent<ParticleSystemRenderer>(), nullptr);
    // Adding the component only marks the start as pending; the first frame carries it out.
    EXPECT_FALSE(system.isPlaying());
    Frame(kStep);
    EXPECT_TRUE(system.isPlaying());
    EXPECT_TRUE(system.isEmitting());

    // The counterpart: with playOnAwake off, four frames must neither start the system nor emit.
    ParticleSystem& quiet = MakeSystem();
    Frames(4);
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(quiet.particleCount(), 0);
}

// One row of the emission table: the settings, how long to run and the particle count to find
// afterwards.
struct EmissionCase {
    std::string label;
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
    float duration;
    bool loop;
    int frames;  // of 1/16 s
    // Live particles after the last frame. With lives of 100 s this is also the total emitted.
    int expected;
};

class ParticleEmissionTest : public ParticleSystemTest,
                             public ::testing::WithParamInterface<EmissionCase> {};

// Sets everything up before Play, so that a burst at time 0 is already in place when the first
// frame runs.
TEST_P(ParticleEmissionTest, EmitsByRateAndBursts) {
    const EmissionCase& c = GetParam();
    ParticleSystem& system = MakeSystem();
    system.emission().rateOverTime = c.rate;
    system.emission().SetBursts(c.bursts);
    system.main().duration = c.duration;
    system.main().loop = c.loop;
    system.Play();
    Frames(c.frames);
    EXPECT_EQ(system.particleCount(), c.expected);
}

// Expected counts follow from frames / 16 seconds. A burst at 0.5 s is not due after 7 frames
// (0.4375 s) but is after 9 (0.5625 s). Three cycles of 2 at 0, 0.25 and 0.5 s make 6. A looping 1
// s system run for 33 frames (2.0625 s) bursts at 0, 1 and 2 s, 3 each, making 9. At 16 per second
// for 0.5 s without looping, 8 come out however long it runs. The burst of 5000 is cut to the
// default limit of 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleEmissionTest,
    ::testing::Values(EmissionCase{"RateOverOneSecond", 16, {}, 5, true, 16, 16},
                      EmissionCase{"RateOverHalfASecond", 8, {}, 5, true, 8, 4},
                      EmissionCase{"BurstAtTheStart", 0, {{0.0f, 5}}, 5, true, 1, 5},
                      EmissionCase{"BurstNotYetDue", 0, {{0.5f, 5}}, 5, true, 7, 0},
                      EmissionCase{"BurstDue", 0, {{0.5f, 5}}, 5, true, 9, 5},
                      EmissionCase{"RepeatedBurst", 0, {{0.0f, 2, 3, 0.25f}}, 5, true, 16, 6},
                      EmissionCase{"BurstsAgainEachLoop", 0, {{0.0f, 3}}, 1, true, 33, 9},
                      EmissionCase{"NoSecondCycleWithoutLoop", 0, {{0.0f, 3}}, 1, false, 40, 3},
                      EmissionCase{"RateStopsAtTheEndWithoutLoop", 16, {}, 0.5f, false, 32, 8},
                      EmissionCase{"LimitedByMaxParticles", 0, {{0.0f, 5000}}, 5, true, 1, 1000}),
    [](const auto& info) { return info.param.label; });

// Lifetime (0.5 s) outlasts the duration (0.25 s), so the test can tell the end of emission from
// the end of the system.
TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetimeAndTheSystemThenStops) {
    ParticleSystem& system = MakeSystem();
    system.main().startLifetime = 0.5f;
    system.main().loop = false;
    system.main().duration = 0.25f;
    system.emission().SetBursts({{0.0f, 3}});
    system.Play();
    Frames(7);  // 0.4375 s
    EXPECT_EQ(system.particleCount(), 3);
    // 0.5 s of life less 7 frames of 0.0625 s leaves 0.0625 s, exactly one more frame.
    EXPECT_NEAR(system.particles()[0].remainingLifetime, 0.0625f, 1e-5f);
    // Emission ended at 0.25 s, but live particles keep a non-looping system playing.
    EXPECT_TRUE(system.isPlaying());
    Frames(1);  // 0.5 s
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(system.isStopped());
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, SizeFollowsTheSizeOverLifetimeCurve) {
    ParticleSystem& system = MakeSystem();
    system.main().startLifetime = 1;
    system.main().startSize = 0.4f;
    system.sizeOverLifetime().enabled = true;
    // Falls in a straight line from 1 at birth to 0 at death, so the factor is one minus the
    // normalized age.
    system.sizeOverLifetime().size = MinMaxCurve(1.0f, Engine::AnimationCurve::Linear(0, 1, 1, 0));
    system.Emit(1);
    EXPECT_NEAR(system.particles()[0].GetCurrentSize(system), 0.4f, 1e-5f);
    Frames(4);  // a quarter of its life
    // At age 0.25 the curve gives 0.75, and 0.4 times 0.75 is 0.3.
    EXPECT_NEAR(system.particles()[0].GetCurrentSize(system), 0.3f, 1e-5f);
    // The curve is applied on reading; the stored start size must stay as it was, or the shrinking
    // would compound.
    EXPECT_FLOAT_EQ(system.particles()[0].startSize, 0.4f);
    system.sizeOverLifetime().enabled = false;
    EXPECT_NEAR(system.particles()[0].GetCurrentSize(system), 0.4f, 1e-5f);
}

// The gradient runs from opaque red to transparent blue, so colour and alpha both change and can
// be checked together.
TEST_F(ParticleSystemTest, ColourFollowsTheGradientOverLifetime) {
    ParticleSystem& system = MakeSystem();
    system.main().startLifetime = 1;
    system.main().startColor = Color(1, 1, 1, 0.5f);
    system.colorOverLifetime().enabled = true;
    system.colorOverLifetime().color =
        Gradient({{Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}, {0, 1}});
    system.Emit(1);
    // Half of the 1 s life, where red and blue are 0.5 each.
    Frames(8);
    Color c = system.particles()[0].GetCurrentColor(system);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    // Start alpha 0.5 times gradient alpha 0.5: the two colours multiply, neither replaces the
    // other.
    EXPECT_NEAR(c.a, 0.25f, 1e-4f);
}

TEST_F(ParticleSystemTest, StartValuesBetweenTwoConstantsStayInRangeAndRepeatWithTheSeed) {
    // Makes a new system for each call, so equal results can come only from the seed. The lambda
    // returns the particle list by value, which keeps it valid whatever happens to the system
    // later.
    auto sample = [&](uint32_t seed) {
        ParticleSystem& system = MakeSystem();
        system.randomSeed = seed;
        system.main().startLifetime = MinMaxCurve(1.5f, 1.8f);
        system.main().startSize = MinMaxCurve(0.1f, 0.2f);
        system.emission().SetBursts({{0.0f, 20}});
        system.Play();
        Frames(1);
        return system.particles();
    };
    auto first = sample(7);
    auto again = sample(7);
    auto other = sample(8);
    // Stops the test here on a wrong count, before the loop indexes the lists side by side.
    ASSERT_EQ(first.size(), 20u);
    bool differs = false;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_GE(first[i].startLifetime, 1.5f);
        EXPECT_LE(first[i].startLifetime, 1.8f);
        EXPECT_GE(first[i].startSize, 0.1f);
        EXPECT_LE(first[i].startSize, 0.2f);
        EXPECT_EQ(first[i].startLifetime, again[i].startLifetime);
        // One differing particle is enough: another seed need not change each value.
        differs = differs || first[i].startLifetime != other[i].startLifetime;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, ClearWithChildrenReachesTheChildSystems) {
    ParticleSystem& parent = MakeSystem("Parent");
    ParticleSystem& child = MakeSystem("Child", &parent.transform());
    parent.Emit(3);
    child.Emit(2);
    parent.Clear(false);
    EXPECT_EQ(parent.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 2);
    // The parent is empty, but its child still holds 2 particles and IsAlive counts children by
    // default.
    EXPECT_TRUE(parent.IsAlive());
    EXPECT_FALSE(parent.IsAlive(false));

    parent.Emit(3);
    parent.Clear();
    EXPECT_EQ(parent.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayAndStopWithChildren) {
    ParticleSystem& parent = MakeSystem("Parent");
    ParticleSystem& child = MakeSystem("Child", &parent.transform());
    // Only the child has a burst, so particles in it show that the parent's Play reached it.
    child.emission().SetBursts({{0.0f, 4}});
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    Frames(1);
    EXPECT_EQ(child.particleCount(), 4);

    // Stop emitting: the live particles finish their lives.
    parent.Stop();
    EXPECT_FALSE(child.isEmitting());
    const float before = child.particles()[0].remainingLifetime;
    Frames(1);
    EXPECT_EQ(child.particleCount(), 4);
    EXPECT_LT(child.particles()[0].remainingLifetime, before);

    parent.Play();
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_FALSE(parent.IsAlive());

    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
}

// Speed 1 with the shape disabled moves the particle along +z, so any simulated time shows in its
// position.
TEST_F(ParticleSystemTest, PauseFreezesParticlesAndPlayResumes) {
    ParticleSystem& system = MakeSystem();
    system.main().startSpeed = 1;
    system.emission().SetBursts({{0.0f, 1}});
    system.Play();
    Frames(1);
    system.Pause();
    // A copy, not a reference, so later frames cannot change the value compared against.
    const Particle frozen = system.particles()[0];
    Frames(4);
    EXPECT_TRUE(system.isPaused());
    EXPECT_EQ(system.particles()[0].position, frozen.position);
    system.Play();
    Frames(1);
    EXPECT_TRUE(system.isPlaying());
    // Just one frame of travel, 1/16 unit: the four paused frames are not caught up.
    EXPECT_NEAR(system.particles()[0].position.z, frozen.position.z + float(kStep), 1e-5f);
    EXPECT_EQ(system.particleCount(), 1);  // resuming does not burst again
}

TEST_F(ParticleSystemTest, GetAndSetParticlesRoundTrip) {
    ParticleSystem& system = MakeSystem();
    system.Emit(3);
    // Smaller than the three live particles, to show that the copy stops at the buffer's size.
    std::vector<Particle> buffer(2);
    ASSERT_EQ(system.GetParticles(buffer), 2);

    buffer[0].position = {1, 2, 3};
    buffer[0].velocity = {0, 1, 0};
    buffer[0].startColor = Color::red();
    buffer[0].startSize = 0.25f;
    buffer[1].remainingLifetime = 0;
    // From offset 0 the list is replaced, so the third particle, which was not in the buffer, is
    // gone.
    system.SetParticles(buffer, 2);
    ASSERT_EQ(system.particleCount(), 2);

    std::vector<Particle> read(5);
    ASSERT_EQ(system.GetParticles(read), 2);
    EXPECT_EQ(read[0].position, Vector3(1, 2, 3));
    EXPECT_EQ(read[0].startColor, Color::red());
    EXPECT_EQ(read[0].startSize, 0.25f);

    // A particle given no lifetime dies at the next step; the other moves on.
    Frames(1);
    ASSERT_EQ(system.particleCount(), 1);
    // Velocity 1 along y for 1/16 s takes y from 2 to 2.0625.
    EXPECT_NEAR(system.particles()[0].position.y, 2.0f + float(kStep), 1e-5f);

    // From an offset: replaces, adds none.
    system.Emit(2);
    // Index 0 is the survivor from above; 1 and 2 are the newly emitted ones.
    Particle moved = system.particles()[1];
    moved.position = {9, 9, 9};
    system.SetParticles(std::span<const Particle>(&moved, 1), 1, 1);
    EXPECT_EQ(system.particleCount(), 3);
    EXPECT_EQ(system.particles()[1].position, Vector3(9, 9, 9));
    // Three are live, so only one remains from offset 2, although the buffer holds five.
    EXPECT_EQ(system.GetParticles(read, -1, 2), 1);
}

// A simulation space and where a particle born at (1, 0, 0) must be once the emitter has moved to
// (3, 1, 0).
struct SpaceCase {
    ParticleSystemSimulationSpace space;
    Vector3 expectedWorld;
};

class ParticleSpaceTest : public ParticleSystemTest,
                          public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(ParticleSpaceTest, LocalParticlesFollowAMovingEmitterWorldOnesStay) {
    ParticleSystem& system = MakeSystem();
    system.main().simulationSpace = GetParam().space;
    system.transform().SetPosition({1, 0, 0});
    // Born at the first position. The move that follows must carry the particle along in Local
    // space and leave it behind in World space.
    system.Emit(1);
    system.transform().SetPosition({3, 1, 0});
    Frames(1);
    Vector3 world = system.SimulationToWorld().MultiplyPoint(system.particles()[0].position);
    EXPECT_NEAR(world.x, GetParam().expectedWorld.x, 1e-5f);
    EXPECT_NEAR(world.y, GetParam().expectedWorld.y, 1e-5f);

    // And that is where it is drawn.
    Camera& camera = MakeCamera(64, 64, 4.0f);
    system.main().startSize = 1;
    // The start size lives in each particle, so the one already born gets its size through a copy
    // that is written back.
    ParticleSystem::Particle p = system.particles()[0];
    p.startSize = 1;
    system.SetParticles(std::span<const Particle>(&p, 1));
    Frame(0);
    EXPECT_TRUE(NearColor(PixelAt(camera, GetParam().expectedWorld), kWhite));
    // The place the other space would have given. A quad of size 1 around one point does not reach
    // the other, so this pixel must stay clear.
    const Vector3 elsewhere = GetParam().space == ParticleSystemSimulationSpace::World
                                  ? Vector3{3, 1, 0}
                                  : Vector3{1, 0, 0};
    EXPECT_TRUE(NearColor(PixelAt(camera, elsewhere), kClear));
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, ParticleSpaceTest,
    ::testing::Values(SpaceCase{ParticleSystemSimulationSpace::Local, {3, 1, 0}},
                      SpaceCase{ParticleSystemSimulationSpace::World, {1, 0, 0}}));

TEST_F(ParticleSystemTest, UnscaledSystemsRunAtTimeScaleZero) {
    ParticleSystem& scaled = MakeSystem("Scaled");
    ParticleSystem& unscaled = MakeSystem("Unscaled");
    unscaled.main().useUnscaledTime = true;
    scaled.Emit(1);
    unscaled.Emit(1);
    // Set after both particles exist; from here on only unscaled time advances.
    runtime.loop().SetTimeScale(0);
    Frames(4);
    EXPECT_FLOAT_EQ(scaled.particles()[0].remainingLifetime, 100);
    // Four frames of 1/16 s take 0.25 s off its life, while the scaled one keeps all 100 s.
    EXPECT_FLOAT_EQ(unscaled.particles()[0].remainingLifetime, 100 - 0.25f);
}

TEST_F(ParticleSystemTest, InactiveObjectsAreNotSimulated) {
    ParticleSystem& system = MakeSystem();
    system.Emit(1);
    system.gameObject().SetActive(false);
    Frames(4);
    EXPECT_FLOAT_EQ(system.particles()[0].remainingLifetime, 100);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    ParticleSystem& system = MakeSystem();
    system.shape().enabled = true;
    system.main().startSpeed = 2;
    for (auto type : {ParticleSystemShapeType::Circle, ParticleSystemShapeType::Sphere,
                      ParticleSystemShapeType::Cone, ParticleSystemShapeType::Box}) {
        // Removes the previous shape's particles, which would fail the checks for this one.
        system.Clear();
        system.shape().shapeType = type;
        system.shape().radius = 0.5f;
        // Zero thickness puts particles on the rim, so distances can be compared with the radius
        // exactly.
        system.shape().radiusThickness = 0;
        system.Emit(50);
        for (const Particle& p : system.particles()) {
            EXPECT_NEAR(p.velocity.magnitude(), 2.0f, 1e-4f);
            if (type == ParticleSystemShapeType::Circle) {
                EXPECT_NEAR(p.position.magnitude(), 0.5f, 1e-4f);  // on the rim
                EXPECT_FLOAT_EQ(p.position.z, 0.0f);
                EXPECT_NEAR(Vector3::Dot(p.position.normalized(), p.velocity.normalized()), 1,
                            1e-4f);
            } else if (type == ParticleSystemShapeType::Sphere) {
                EXPECT_NEAR(p.position.magnitude(), 0.5f, 1e-4f);
            } else if (type == ParticleSystemShapeType::Cone) {
                // On the rim, tilted outward by the full 25 degrees.
                EXPECT_NEAR(p.velocity.z, 2.0f * std::cos(25 * Engine::Mathf::Deg2Rad), 1e-4f);
            } else {
                // The box takes its size from scale, here one unit per side, so x stays within
                // half a unit; the radius plays no part.
                EXPECT_LE(std::abs(p.position.x), 0.5f);
                EXPECT_EQ(p.velocity, Vector3(0, 0, 2));
            }
        }
    }
}

// The particles have no speed and Frame(0) passes no time, so they are drawn where they were
// emitted.
TEST_F(ParticleSystemTest, ParticlesOfOneSystemAreOneDrawCall) {
    Camera& camera = MakeCamera(64, 64, 1.0f);
    ParticleSystem& system = MakeSystem();
    system.main().startSize = 0.2f;
    system.main().startColor = Color::red();
    system.shape().enabled = true;
    system.shape().shapeType = ParticleSystemShapeType::Circle;
    system.shape().radius = 0.5f;
    system.Emit(12);
    Frame(0);
    EXPECT_EQ(renderer().lastFrameStats().sprites, 12);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 1);
    const Vector3 first = system.particles()[0].position;
    // Overlapping quads do not matter here, since all twelve are red.
    EXPECT_TRUE(NearColor(PixelAt(camera, first), kRed));
}

}  // namespace
}  // namespace Gfx
