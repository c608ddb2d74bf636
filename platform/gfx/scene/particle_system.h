// ParticleSystem: emits, moves and ages particles on its object, drawn as
// camera-facing quads by the ParticleSystemRenderer on the same object (added
// when missing). Settings live in modules reached by reference:
//
//   main()              duration, looping, start delay, start lifetime,
//                       speed, size, rotation and colour, gravity,
//                       simulation space, speed, time, scaling, play on
//                       awake, the particle limit
//   emission()          rate over time and bursts
//   shape()             where particles start and which way they go
//   sizeOverLifetime()  size over a particle's normalized age
//   colorOverLifetime() colour over a particle's normalized age
//
// States: stopped, playing, paused. Play starts at time 0 (or resumes a
// paused system); a system emits while playing, for `duration` seconds, again
// and again when looping; a non-looping system stops by itself once its last
// particle has died. Live particles keep moving and ageing while stopped
// (they only stop when paused), so Stop(StopEmitting) lets them finish and
// Emit works on a stopped system too. The "withChildren" calls act on this
// system and every ParticleSystem below its object.
//
// Simulation runs once per frame in the frame loop's LateUpdate phase, before
// the components' LateUpdate (SceneRenderer::kParticleOrder), on scaled time
// or, with main().useUnscaledTime, unscaled time, for systems enabled on live
// objects. A system set to play on awake starts at the first simulation after
// it is enabled, so settings made right after AddComponent apply.
//
// Positions are in the simulation space: Local, relative to the object (so
// particles move with it), or World. Randomness comes from the system's own
// generator: seeded from randomSeed at each Play from stopped, or with
// useAutoRandomSeed from the runtime's seeded random numbers, so runs repeat.
// Main thread only.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/gfx/scene/particle_curves.h"

namespace Gfx {

enum class ParticleSystemSimulationSpace { Local, World };
// Which scale applies to particle positions and sizes: the whole hierarchy's,
// the object's own, or only the shape's (sizes unscaled).
enum class ParticleSystemScalingMode { Hierarchy, Local, Shape };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Sphere, Cone, Box, Circle };

class ParticleSystem : public Engine::Component {
  public:
    struct Particle {
        Engine::Vector3 position;
        Engine::Vector3 velocity;
        // Degrees about the camera's forward.
        float rotation = 0;
        float startSize = 1;
        Engine::Color startColor = Engine::Color::white();
        float remainingLifetime = 0;
        float startLifetime = 1;
        uint32_t randomSeed = 0;

        // Start size times the size over lifetime at the particle's age.
        float GetCurrentSize(const ParticleSystem& system) const;
        // Start colour times the colour over lifetime at the particle's age.
        Engine::Color GetCurrentColor(const ParticleSystem& system) const;
        // 0 when born, 1 when it dies.
        float NormalizedAge() const;
    };

    struct MainModule {
        float duration = 5;  // at least 0.05
        bool loop = true;
        MinMaxCurve startDelay = 0;
        MinMaxCurve startLifetime = 5;
        MinMaxCurve startSpeed = 5;
        MinMaxCurve startSize = 1;
        MinMaxCurve startRotation = 0;  // degrees
        MinMaxGradient startColor = Engine::Color::white();
        // Times (0, -9.81, 0) world units per second squared.
        MinMaxCurve gravityModifier = 0;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };

    struct Burst {
        float time = 0;
        MinMaxCurve count = 30;
        // 0: repeats for as long as the system emits.
        int cycleCount = 1;
        float repeatInterval = 0.01f;
        float probability = 1;

        Burst() = default;
        Burst(float time_, MinMaxCurve count_, int cycles = 1, float interval = 0.01f)
            : time(time_), count(std::move(count_)), cycleCount(cycles), repeatInterval(interval) {}
    };

    struct EmissionModule {
        bool enabled = true;
        // Particles per second, over the system's normalized time.
        MinMaxCurve rateOverTime = 10;
        std::vector<Burst> bursts;

        int burstCount() const { return int(bursts.size()); }
        void SetBursts(std::vector<Burst> value) { bursts = std::move(value); }
    };

    // In the object's local space, the emitter's origin at (0, 0, 0):
    // Sphere and Circle (in the xy plane) send particles outward from the
    // centre; Cone emits from a disc of `radius` in the xy plane along +z,
    // opening by `angle`; Box fills the box of `scale` and goes along +z.
    // Disabled: from the origin along +z.
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1;
        // 1: anywhere inside; 0: on the rim only.
        float radiusThickness = 1;
        float angle = 25;  // degrees, cone only
        float arc = 360;   // degrees, circle and cone
        Engine::Vector3 position;
        Engine::Vector3 rotation;  // degrees
        Engine::Vector3 scale = Engine::Vector3::one();
    };

    struct SizeOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve size = 1;
    };

    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color = Engine::Color::white();
    };

    ParticleSystem() = default;
    ~ParticleSystem() override;

    MainModule& main() { return _main; }
    const MainModule& main() const { return _main; }
    EmissionModule& emission() { return _emission; }
    const EmissionModule& emission() const { return _emission; }
    ShapeModule& shape() { return _shape; }
    const ShapeModule& shape() const { return _shape; }
    SizeOverLifetimeModule& sizeOverLifetime() { return _sizeOverLifetime; }
    const SizeOverLifetimeModule& sizeOverLifetime() const { return _sizeOverLifetime; }
    ColorOverLifetimeModule& colorOverLifetime() { return _colorOverLifetime; }
    const ColorOverLifetimeModule& colorOverLifetime() const { return _colorOverLifetime; }

    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every live particle; the state does not change.
    void Clear(bool withChildren = true);
    // `count` particles now, as emission would make them (up to the limit),
    // whatever the state.
    void Emit(int count);

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped; }
    bool isEmitting() const { return _state == State::Playing && _emitting; }
    // Emitting or holding live particles (with children: any of them).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return int(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }

    // Copies up to particles.size() live particles (fewer with `size` >= 0),
    // starting at `offset`; returns how many.
    int GetParticles(std::span<Particle> particles, int size = -1, int offset = 0) const;
    // From offset 0: the system's particles become the first `size` of
    // `particles` (all when negative), up to the limit. From a later offset:
    // those particles replace the live ones from there, none added. A
    // particle with no remaining lifetime dies at the next simulation.
    void SetParticles(std::span<const Particle> particles, int size = -1, int offset = 0);
    const std::vector<Particle>& particles() const { return _particles; }

    // Advances the system by `deltaTime` seconds (before simulationSpeed);
    // the frame loop calls it.
    void Simulate(float deltaTime);

    // The matrix from simulation space to world space, and the scale drawn
    // particles take, under the scaling mode.
    Engine::Matrix4x4 SimulationToWorld() const;
    Engine::Vector3 ParticleScale() const;

    void OnEnable() override;
    void Awake() override;

  private:
    enum class State { Stopped, Playing, Paused };

    template <class F>
    void ForEachSystem(bool withChildren, F&& f);
    Engine::Matrix4x4 EmitterMatrix() const;
    float Random01();
    void Reseed();
    void Restart();
    void EmitAt(float systemTime, float age);
    void AdvanceEmission(float from, float to, float stepEnd);
    static void Move(Particle& particle, float seconds, Engine::Vector3 gravity);
    Engine::Vector3 Gravity() const;

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    SizeOverLifetimeModule _sizeOverLifetime;
    ColorOverLifetimeModule _colorOverLifetime;

    State _state = State::Stopped;
    bool _emitting = false;
    bool _playOnAwakePending = false;
    float _time = 0;
    float _delayRemaining = 0;
    float _rateCarry = 0;
    std::vector<int> _burstCyclesDone;
    std::vector<Particle> _particles;
    std::mt19937 _random{0x5eed};
    bool _seeded = false;
};

}  // namespace Gfx
