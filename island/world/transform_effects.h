// Transform effects placed on authored island objects: PositionFloat bobs its
// object up and down about where it started, Rotate turns it about z, and
// TransformWiggle drifts its position, z angle and scale toward random
// targets redrawn every updateFrequency + 1 physics steps. Their values come
// from the authored content.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Mirelo::AnimationHelper::TransformEffects {

class TransformEffect : public Engine::Component {};

// local y = start y + scale * 0.01 * sin((t + offset) * speed * 0.1), t the
// seconds since it started.
class PositionFloat : public TransformEffect {
  public:
    float offset = 0;
    float scale = 0;
    float speed = 1;
    Engine::Vector3 startPoint;

    void Start() override;
    void Update() override;

  private:
    double _startTime = 0;
};

// Turns about z by `speed` degrees per second; x and y stay.
class Rotate : public TransformEffect {
  public:
    float speed = 0;

    void Update() override;
};

// Critically damped moves toward targets drawn about where it started.
class TransformWiggle : public TransformEffect {
  public:
    float wiggleSpeed = 1;  // smooth time, seconds
    int updateFrequency = 20;
    bool positionWiggle = false;
    float positionWiggleAmount = 0;
    bool rotationWiggle = false;
    int rotationWiggleAmount = 0;
    bool scaleWiggle = false;
    float scaleWiggleAmountMin = 1;
    float scaleWiggleAmountMax = 1;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    int currentFrame() const { return _currentFrame; }

  private:
    void DrawTargets();

    int _currentFrame = 0;
    Engine::Vector3 _positionStart;
    Engine::Vector3 _positionDestination;
    Engine::Vector3 _positionVelocity;
    float _rotationDestination = 0;
    float _rotationVelocity = 0;
    float _scaleDestination = 1;
    float _scaleVelocity = 0;
};

}  // namespace Mirelo::AnimationHelper::TransformEffects
