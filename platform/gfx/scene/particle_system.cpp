/*
 * Emits, moves and expires particles. Simulate drives each step: it settles a pending play on
 * awake, moves and erases existing particles, then runs the system clock through AdvanceEmission,
 * which calls EmitAt for each particle due. Play, Pause and Stop set the state that later steps
 * act on, and Restart resets the clock, the rate carry and the burst counts. Positions and
 * velocities are kept in simulation space. The draws share one generator, so adding or reordering
 * them changes what a fixed seed produces.
 */
#include "platform/gfx/scene/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/particle_system_renderer.h"
#include "platform/gfx/scene/scene_renderer.h"

namespace Gfx {

using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Floor for the duration wherever it divides or ends a cycle. With a duration of 0, the loop in
// Simulate would get segments of length 0 and never finish.
constexpr float kMinDuration = 0.05f;
// Floor for burst spacing; an endless burst with interval 0 would otherwise never reach the end of
// its segment.
constexpr float kMinRepeatInterval = 1e-4f;
constexpr float kGravity = -9.81f;

bool IsTwoValued(const MinMaxCurve& curve) {
    return curve.mode == ParticleSystemCurveMode::TwoConstants ||
           curve.mode == ParticleSystemCurveMode::TwoCurves;
}

// A particle's own fixed lerp between the two values of a setting.
float SeedLerp(uint32_t seed) {
    // The low 16 bits map 0 to 0 and 0xFFFF to exactly 1. Colour passes the seed shifted by 16, so
    // it uses other bits than size and the two vary separately.
    return float(seed & 0xFFFFu) / 65535.0f;
}

}  // namespace

float ParticleSystem::Particle::NormalizedAge() const {
    // No lifetime counts as fully aged, which also avoids a division by zero. With a lifetime of 5
    // and 2 remaining, the result below is 1 - 2/5 = 0.6.
    if (startLifetime <= 0) return 1.0f;
    return Engine::Mathf::Clamp01(1.0f - remainingLifetime / startLifetime);
}

float ParticleSystem::Particle::GetCurrentSize(const ParticleSystem& system) const {
    const auto& module = system.sizeOverLifetime();
    if (!module.enabled) return startSize;
    return startSize * module.size.Evaluate(NormalizedAge(), SeedLerp(randomSeed));
}

Engine::Color ParticleSystem::Particle::GetCurrentColor(const ParticleSystem& system) const {
    const auto& module = system.colorOverLifetime();
    if (!module.enabled) return startColor;
    return startColor * module.color.Evaluate(NormalizedAge(), SeedLerp(randomSeed >> 16));
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
    if (!GetComponent<ParticleSystemRenderer>())
        gameObject().AddComponent<ParticleSystemRenderer>();
    // The frame loop simulates systems once the scene renderer exists.
    SceneRenderer::Current();
}

void ParticleSystem::OnEnable() {
    // Playing waits for the next Simulate, so settings changed in between still count, and a Play,
    // Pause or Stop call in between cancels the pending start.
    _playOnAwakePending = true;
}

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // Own object first, so this system is among them.
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true))
        f(*system);
}

// A paused system resumes with its clock and particles intact, and a stopped one restarts. One
// already in the Playing state is left alone, even if its emission has ended and only particles
// remain.
void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s._playOnAwakePending = false;
        if (s._state == State::Paused) {
            s._state = State::Playing;
        } else if (s._state == State::Stopped) {
            s.Restart();
        }
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s._playOnAwakePending = false;
        if (s._state == State::Playing) s._state = State::Paused;
    });
}

// Without the clear behaviour, live particles keep moving and ageing after the stop, because
// Simulate returns early only for a paused system.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) {
        s._playOnAwakePending = false;
        s._state = State::Stopped;
        s._emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& s) { return s.isEmitting() || !s._particles.empty(); };
    if (!withChildren) return alive(*this);
    for (const ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*system)) return true;
    return false;
}

// Particles still alive from an earlier run are kept. Reseeding comes first because a two-valued
// start delay already draws from the generator.
void ParticleSystem::Restart() {
    Reseed();
    _state = State::Playing;
    _emitting = true;
    _time = 0;
    _rateCarry = 0;
    _burstCyclesDone.assign(_emission.bursts.size(), 0);
    _delayRemaining = std::max(
        0.0f, _main.startDelay.Evaluate(0, IsTwoValued(_main.startDelay) ? Random01() : 0.0f));
}

void ParticleSystem::Reseed() {
    uint32_t seed = randomSeed;
    if (useAutoRandomSeed) {
        Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
        // Without a runtime the automatic seed is a constant, so each restart repeats the same
        // sequence.
        seed = runtime ? uint32_t(runtime->random().Range(0, INT_MAX)) : 0x5eedu;
    }
    _random.seed(seed);
    _seeded = true;
}

float ParticleSystem::Random01() {
    if (!_seeded) Reseed();
    // Dropping 8 bits of a 32-bit draw leaves 24, which a float holds exactly. The result
    // therefore stays below 1, which rounding a full 32-bit value could reach.
    return float(_random() >> 8) / float(1u << 24);
}

// Works in any state, even stopped or paused. The particles start unaged at the current clock, and
// maxParticles may cut their number short.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitAt(_time, 0.0f);
}

// Hierarchy takes in the scale of all parents, Local only the object's own. Shape leaves scale out
// here, and EmitAt applies it to the spawn position instead.
Matrix4x4 ParticleSystem::EmitterMatrix() const {
    const Engine::Transform& t = transform();
    switch (_main.scalingMode) {
        case ParticleSystemScalingMode::Hierarchy:
            return t.localToWorldMatrix();
        case ParticleSystemScalingMode::Local:
            return Matrix4x4::TRS(t.position(), t.rotation(), t.localScale());
        case ParticleSystemScalingMode::Shape:
            break;
    }
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
}

// World-space particles already hold world coordinates. Otherwise the matrix follows the
// transform, so live particles move along with the emitter.
Matrix4x4 ParticleSystem::SimulationToWorld() const {
    if (_main.simulationSpace == ParticleSystemSimulationSpace::World) return Matrix4x4::identity();
    return EmitterMatrix();
}

Vector3 ParticleSystem::ParticleScale() const {
    switch (_main.scalingMode) {
        case ParticleSystemScalingMode::Hierarchy:
            return transform().lossyScale();
        case ParticleSystemScalingMode::Local:
            return transform().localScale();
        case ParticleSystemScalingMode::Shape:
            break;
    }
    return Vector3::one();
}

// One pull applies to all particles in a step, so a two-valued modifier is read at its midpoint,
// 0.5. Outside world space the vector goes through the inverse matrix, so that it still points
// down in the world when the emitter is rotated.
Vector3 ParticleSystem::Gravity() const {
    const float modifier =
        _main.gravityModifier.Evaluate(_time / std::max(_main.duration, kMinDuration), 0.5f);
    if (modifier == 0.0f) return {};
    Vector3 world{0, kGravity * modifier, 0};
    if (_main.simulationSpace == ParticleSystemSimulationSpace::World) return world;
    return SimulationToWorld().inverse().MultiplyVector(world);
}

// Velocity changes before position, so the new speed covers the whole step: from rest, -9.81 over
// 0.1 s gives a velocity of -0.981 and a move of -0.0981.
void ParticleSystem::Move(Particle& particle, float seconds, Vector3 gravity) {
    particle.remainingLifetime -= seconds;
    particle.velocity += gravity * seconds;
    particle.position += particle.velocity * seconds;
}

// Builds a particle as of systemTime, then moves it by age seconds, so particles due at different
// moments of one step are spread along their path. Nothing is added when the system is full, the
// lifetime is not positive, or age uses it up.
void ParticleSystem::EmitAt(float systemTime, float age) {
    if (int(_particles.size()) >= _main.maxParticles) return;
    const float tn = systemTime / std::max(_main.duration, kMinDuration);
    // Single-valued settings draw nothing, so switching one to a two-valued mode shifts the random
    // sequence after it.
    auto lerp = [this](const MinMaxCurve& curve) { return IsTwoValued(curve) ? Random01() : 0.0f; };

    Particle p;
    p.startLifetime = _main.startLifetime.Evaluate(tn, lerp(_main.startLifetime));
    if (p.startLifetime <= 0) return;
    p.remainingLifetime = p.startLifetime;
    const float speed = _main.startSpeed.Evaluate(tn, lerp(_main.startSpeed));
    p.startSize = _main.startSize.Evaluate(tn, lerp(_main.startSize));
    p.rotation = _main.startRotation.Evaluate(tn, lerp(_main.startRotation));
    p.startColor = _main.startColor.Evaluate(
        tn, _main.startColor.mode == ParticleSystemGradientMode::TwoColors ? Random01() : 0.0f);
    // Stays with the particle for life, so its size and colour blends keep the same lerp from
    // frame to frame.
    p.randomSeed = uint32_t(_random());

    // Where the shape puts it, in the emitter's space.
    Vector3 position;
    Vector3 direction{0, 0, 1};
    if (_shape.enabled) {
        const float radius = std::max(_shape.radius, 0.0f);
        // Thickness 0 emits from the rim only, 1 from the full radius. Radius 2 with thickness
        // 0.25 gives an inner radius of 1.5.
        const float inner = radius * (1.0f - Engine::Mathf::Clamp01(_shape.radiusThickness));
        const float arc = _shape.arc * Engine::Mathf::Deg2Rad;
        switch (_shape.shapeType) {
            case ParticleSystemShapeType::Sphere: {
                // An even z with an even angle spreads directions evenly over the sphere; two even
                // angles would crowd the poles.
                const float z = Random01() * 2.0f - 1.0f;
                const float a = Random01() * 2.0f * Engine::Mathf::PI;
                const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
                direction = {s * std::cos(a), s * std::sin(a), z};
                // Volume grows with the cube of the radius, so the blend is made between cubes.
                // With inner 0 and radius 2, a draw of 0.125 gives cbrt(1) = 1: half the radius
                // holds an eighth of the volume.
                const float r = std::cbrt(Engine::Mathf::LerpUnclamped(
                    inner * inner * inner, radius * radius * radius, Random01()));
                position = direction * r;
                break;
            }
            case ParticleSystemShapeType::Circle:
            case ParticleSystemShapeType::Cone: {
                const float a = Random01() * arc;
                // The same for area, with squares: inner 0, radius 2 and a draw of 0.25 give
                // sqrt(1) = 1.
                const float r = std::sqrt(
                    Engine::Mathf::LerpUnclamped(inner * inner, radius * radius, Random01()));
                const Vector3 out{std::cos(a), std::sin(a), 0};
                position = out * r;
                if (_shape.shapeType == ParticleSystemShapeType::Circle) {
                    direction = out;
                } else {
                    // Tilt grows from 0 on the axis to the full angle at the rim, so an angle of
                    // 30 gives 15 degrees halfway out. A radius of 0 shoots straight along z.
                    const float tilt =
                        _shape.angle * Engine::Mathf::Deg2Rad * (radius > 0 ? r / radius : 0.0f);
                    direction = {out.x * std::sin(tilt), out.y * std::sin(tilt), std::cos(tilt)};
                }
                break;
            }
            case ParticleSystemShapeType::Box:
                position = {Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f};
                break;
        }
        const Quaternion rotation = Quaternion::Euler(_shape.rotation);
        // The order is scale, rotate, offset. The direction is only rotated, so the shape's scale
        // does not change the speed.
        position = rotation * Vector3::Scale(position, _shape.scale) + _shape.position;
        direction = rotation * direction;
    }
    if (_main.scalingMode == ParticleSystemScalingMode::Shape) {
        position = Vector3::Scale(position, transform().lossyScale());
    }

    // World-space particles are placed once, at birth, and do not follow the emitter later.
    // Velocity takes only the rotation, so the emitter's scale does not affect it.
    if (_main.simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = EmitterMatrix().MultiplyPoint(position);
        p.velocity = transform().rotation() * (direction * speed);
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    if (age > 0) Move(p, age, Gravity());
    if (p.remainingLifetime > 0) _particles.push_back(p);
}

void ParticleSystem::AdvanceEmission(float from, float to, float ageAtFrom) {
    if (!_emission.enabled || to <= from) return;
    const float duration = std::max(_main.duration, kMinDuration);
    // A particle made at system time t has lived ageAtFrom - (t - from) by the step's end.
    auto ageAt = [&](float t) { return std::max(0.0f, ageAtFrom - (t - from)); };

    const MinMaxCurve& rateCurve = _emission.rateOverTime;
    const float rate =
        rateCurve.Evaluate(from / duration, IsTwoValued(rateCurve) ? Random01() : 0.0f);
    if (rate > 0) {
        // The fraction left over is carried on, so low rates still emit. Rate 10 over 0.25 s from
        // carry 0 makes 2.5: particles at 0.1 and 0.2, with 0.5 kept. The next segment's first one
        // comes (1 - 0.5) / 10 = 0.05 s in, keeping the spacing at 0.1.
        const float carry = _rateCarry;
        _rateCarry += rate * (to - from);
        const int count = int(std::floor(_rateCarry));
        _rateCarry -= float(count);
        for (int k = 1; k <= count; ++k) {
            const float t = std::min(to, from + (float(k) - carry) / rate);
            EmitAt(t, ageAt(t));
        }
    }

    // The burst list may have changed since the restart; counts stay with their index and new
    // entries start at 0.
    if (_burstCyclesDone.size() != _emission.bursts.size()) {
        _burstCyclesDone.resize(_emission.bursts.size(), 0);
    }
    for (size_t i = 0; i < _emission.bursts.size(); ++i) {
        const Burst& burst = _emission.bursts[i];
        int& done = _burstCyclesDone[i];
        while (burst.cycleCount <= 0 || done < burst.cycleCount) {
            const float t =
                burst.time + float(done) * std::max(burst.repeatInterval, kMinRepeatInterval);
            // A burst due exactly at the segment's end is left for the next segment.
            if (t >= to) break;
            // Counted before the probability roll, so a cycle that fails the roll is used up and
            // not retried.
            ++done;
            if (burst.probability < 1.0f && Random01() >= burst.probability) continue;
            // A burst whose time has already passed, such as one added mid-cycle, fires at the
            // segment's start.
            const float at = std::max(t, from);
            const int count = int(std::lround(
                burst.count.Evaluate(at / duration, IsTwoValued(burst.count) ? Random01() : 0.0f)));
            for (int k = 0; k < count; ++k)
                EmitAt(at, ageAt(at));
        }
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (_playOnAwakePending) {
        _playOnAwakePending = false;
        // Starts this system alone, since the pending flag is kept per system.
        if (_main.playOnAwake && _state == State::Stopped) Play(false);
    }
    if (_state == State::Paused) return;
    const float dt = deltaTime * std::max(_main.simulationSpeed, 0.0f);
    if (dt <= 0) return;

    // Old particles move before new ones are emitted, because EmitAt already ages the new ones to
    // the end of the step; the reverse order would move them twice.
    const Vector3 gravity = Gravity();
    for (Particle& particle : _particles)
        Move(particle, dt, gravity);
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (_state == State::Playing && _emitting) {
        float used = 0;
        // The delay uses up the front of the step: with dt 0.5 and 0.2 of delay left, 0.3 remains
        // for emission.
        if (_delayRemaining > 0) {
            used = std::min(dt, _delayRemaining);
            _delayRemaining -= used;
        }
        const float duration = std::max(_main.duration, kMinDuration);
        while (used < dt && _emitting) {
            // Splits the step at cycle ends. Duration 1, clock at 0.9 and dt 0.3 give a segment of
            // 0.1, then one of 0.2 from clock 0. The last argument falls from 0.3 to 0.2, so
            // particles of the first segment come out older.
            const float segment = std::min(dt - used, duration - _time);
            AdvanceEmission(_time, _time + segment, dt - used);
            _time += segment;
            used += segment;
            if (_time >= duration) {
                if (_main.loop) {
                    _time = 0;
                    // Bursts fire anew in each loop, while the rate carry is kept so that steady
                    // emission runs on evenly across the wrap.
                    _burstCyclesDone.assign(_emission.bursts.size(), 0);
                } else {
                    _time = duration;
                    _emitting = false;
                }
            }
        }
    }
    // A system that has finished emitting stays in the Playing state until its last particle is
    // gone.
    if (_state == State::Playing && !_emitting && _particles.empty()) _state = State::Stopped;
}

int ParticleSystem::GetParticles(std::span<Particle> particles, int size, int offset) const {
    const int count = particleCount();
    offset = std::clamp(offset, 0, count);
    // Bounded by the span, the particles after offset and, unless negative, size: 10 particles,
    // offset 8 and size 5 copy 2.
    int n = std::min(int(particles.size()), count - offset);
    if (size >= 0) n = std::min(n, size);
    std::copy_n(_particles.begin() + offset, n, particles.begin());
    return n;
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int size, int offset) {
    int n = int(particles.size());
    if (size >= 0) n = std::min(n, size);
    // An offset of 0 or less replaces the whole list, up to maxParticles. A positive one only
    // overwrites: with 10 particles, offset 8 and 5 given, entries 8 and 9 change and the list
    // does not grow.
    if (offset <= 0) {
        n = std::min(n, std::max(_main.maxParticles, 0));
        _particles.assign(particles.begin(), particles.begin() + n);
        return;
    }
    for (int i = 0; i < n && offset + i < particleCount(); ++i)
        _particles[size_t(offset + i)] = particles[size_t(i)];
}

}  // namespace Gfx
