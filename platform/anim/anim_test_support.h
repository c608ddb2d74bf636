// Test helpers for the animation module: a runtime driven by a manual clock,
// a component with animatable float properties, an event recorder and
// small clip and controller builders.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animatable_properties.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_event_receiver.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

namespace Anim::Testing {

// Stands in for a renderer or image: named floats a clip can drive.
class Tint : public Engine::Component, public IAnimatableProperties {
  public:
    std::map<std::string, float, std::less<>> values{{"color.a", 1}, {"material._Progress", 0}};

    std::optional<float> GetAnimatedFloat(std::string_view property) const override {
        auto it = values.find(property);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool SetAnimatedFloat(std::string_view property, float value) override {
        auto it = values.find(property);
        if (it == values.end()) return false;
        it->second = value;
        return true;
    }
};

struct EventCall {
    std::string function;
    int value;
    bool operator==(const EventCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const EventCall& c) {
    return os << c.function << "(" << c.value << ")";
}

// Records the events it has a handler for; `onEvent` runs inside each one.
class EventRecorder : public Engine::Component, public IAnimationEventReceiver {
  public:
    explicit EventRecorder(std::vector<std::string> functions = {"OnAnimatorComplete"})
        : _functions(std::move(functions)) {}

    std::vector<EventCall> calls;
    std::function<void(const EventCall&)> onEvent;

    bool OnAnimationEvent(std::string_view function, int value) override {
        for (const auto& f : _functions)
            if (f == function) {
                calls.push_back({std::string(function), value});
                if (onEvent) onEvent(calls.back());
                return true;
            }
        return false;
    }

  private:
    std::vector<std::string> _functions;
};

// A clip of `length` seconds moving localPosition.x from 0 to `length`
// (so x reads the clip time), with optional events.
inline std::shared_ptr<AnimationClip> TimeClip(std::string name, float length,
                                               WrapMode wrap = WrapMode::Default,
                                               std::vector<AnimationEvent> events = {}) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->wrapMode = wrap;
    clip->SetCurve("", "localPosition.x", Engine::AnimationCurve::Linear(0, 0, length, length));
    clip->SetEvents(std::move(events));
    return clip;
}

struct AnimFixture : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime runtime{Engine::RuntimeOptions{.clock = &clock}};
    Engine::World& world = Engine::World::Current();
    Engine::LogCapture logs;

    AnimFixture() { runtime.loop().SetMaximumDeltaTime(100); }

    void Frame(double dt) { runtime.loop().Frame(dt); }
    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
    Engine::GameObject& Make(std::string name, Engine::Transform* parent = nullptr) {
        return world.CreateGameObject(std::move(name), parent);
    }
    size_t Warnings(std::string_view text) const {
        size_t n = 0;
        for (const auto& m : logs.Messages())
            if (m.type == Engine::LogType::Warning && m.condition.find(text) != std::string::npos)
                ++n;
        return n;
    }
};

}  // namespace Anim::Testing
