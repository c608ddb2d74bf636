// Test helpers for the scene graph: a component that records every
// life-cycle call into a shared log and can run extra code inside any of
// them, and a fixture with a runtime driven by a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

namespace Engine::Testing {

struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
    // The calls so far, clearing the log.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

class Probe : public Component {
  public:
    using Hook = std::function<void(Probe&)>;

    Probe(std::string label, CallLog& log) : label(std::move(label)), _log(&log) {}

    std::string label;
    Hook onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;
    Hook onParentChanged, onChildrenChanged;

    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void FixedUpdate() override { Run("FixedUpdate", onFixedUpdate); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }
    void OnTransformParentChanged() override { Run("ParentChanged", onParentChanged); }
    void OnTransformChildrenChanged() override { Run("ChildrenChanged", onChildrenChanged); }

  private:
    void Run(const char* what, const Hook& hook) {
        _log->Add(label + "." + what);
        if (hook) hook(*this);
    }
    CallLog* _log;
};

struct WorldFixture : ::testing::Test {
    // Before the runtime: its teardown still records OnDisable and OnDestroy.
    CallLog log;
    ManualClock clock;
    Runtime runtime{RuntimeOptions{.clock = &clock}};
    World& world = World::Current();

    // One physics step per frame at the default 0.02 s step.
    void Frame(double dt = 0.02) { runtime.loop().Frame(dt); }

    Probe& AddProbe(GameObject& go, std::string label) {
        return go.AddComponent<Probe>(std::move(label), log);
    }
    GameObject& Make(std::string name, Transform* parent = nullptr) {
        return world.CreateGameObject(std::move(name), parent);
    }
};

}  // namespace Engine::Testing
