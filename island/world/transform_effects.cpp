/*
 * Moves, turns and scales an object a little on each frame. PositionFloat computes its place
 * afresh from a start point and the elapsed time, while Rotate and TransformWiggle read the
 * transform back and step on from it. TransformWiggle counts physics steps in FixedUpdate, and
 * Update uses that count to decide when to draw new targets before easing toward them.
 */
#include "island/world/transform_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/random.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"

namespace Mirelo::AnimationHelper::TransformEffects {

void PositionFloat::Start() {
    startPoint = transform().localPosition();
    _startTime = Engine::Time::time();
}

void PositionFloat::Update() {
    const float t = static_cast<float>(Engine::Time::time() - _startTime);
    // Built from startPoint and not from the current position, so errors don't add up, but a move
    // made by other code is overwritten. With scale 100 and speed 10 the height is startPoint.y +
    // sin(t + offset).
    transform().SetLocalPosition(
        {startPoint.x, startPoint.y + scale * 0.01f * std::sin((t + offset) * speed * 0.1f),
         startPoint.z});
}

void Rotate::Update() {
    Engine::Vector3 angles = transform().localEulerAngles();
    angles.z += speed * static_cast<float>(Engine::Time::deltaTime());
    transform().SetLocalEulerAngles(angles);
}

namespace {

// Critically damped spring toward `target` (no speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    // The velocity carries over to the next call, so each animated value needs a variable of its
    // own.
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0) == (result > target)) {
        // The result has met or passed the target, so it stops there and the velocity becomes 0.
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

// The signed difference in (-180, 180].
float DeltaAngle(float current, float target) {
    // fmod keeps the sign of the difference, hence the shift to 0..360 first. From 10 to 350 gives
    // 340, then -20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Engine::Random& Dice() {
    static Engine::Random random;
    return random;
}

}  // namespace

void TransformWiggle::Start() {
    _positionStart = transform().localPosition();
    DrawTargets();
}

void TransformWiggle::FixedUpdate() {
    // With updateFrequency 3 the count goes 1, 2, 3, 4, 1; Update draws new targets while it
    // stands at 4.
    if (_currentFrame > updateFrequency) _currentFrame = 0;
    ++_currentFrame;
}

void TransformWiggle::DrawTargets() {
    if (positionWiggle) {
        // Offsets are taken from the start and not from the current place, so repeated draws don't
        // wander off.
        _positionDestination = {
            _positionStart.x + Dice().Range(-positionWiggleAmount, positionWiggleAmount),
            _positionStart.y + Dice().Range(-positionWiggleAmount, positionWiggleAmount),
            transform().localPosition().z};
    }
    if (rotationWiggle)
        _rotationDestination =
            rotationWiggleAmount > 0 ? -float(Dice().Range(0, rotationWiggleAmount)) : 0.0f;
    if (scaleWiggle) _scaleDestination = Dice().Range(scaleWiggleAmountMin, scaleWiggleAmountMax);
}

void TransformWiggle::Update() {
    if (_currentFrame > updateFrequency) DrawTargets();
    const float dt = static_cast<float>(Engine::Time::deltaTime());
    Engine::Transform& t = transform();
    if (positionWiggle) {
        const Engine::Vector3 p = t.localPosition();
        t.SetLocalPosition(
            {SmoothDamp(p.x, _positionDestination.x, _positionVelocity.x, wiggleSpeed, dt),
             SmoothDamp(p.y, _positionDestination.y, _positionVelocity.y, wiggleSpeed, dt),
             SmoothDamp(p.z, _positionDestination.z, _positionVelocity.z, wiggleSpeed, dt)});
    }
    if (rotationWiggle) {
        float current = std::fmod(t.localEulerAngles().z, 360.0f);
        if (current < 0) current += 360.0f;
        // Takes the short way round: from 350 toward -5 the target becomes 355, a turn of 5
        // degrees and not of 355.
        const float target = current + DeltaAngle(current, _rotationDestination);
        // The x and y angles are set to 0, so a tilt given to the object is lost while this part
        // is on.
        t.SetLocalEulerAngles(
            {0, 0, SmoothDamp(current, target, _rotationVelocity, wiggleSpeed, dt)});
    }
    if (scaleWiggle) {
        // The x scale is the state for both axes, so a differing y scale is replaced by it.
        const float s =
            SmoothDamp(t.localScale().x, _scaleDestination, _scaleVelocity, wiggleSpeed, dt);
        t.SetLocalScale({s, s, 1});
    }
}

}  // namespace Mirelo::AnimationHelper::TransformEffects
