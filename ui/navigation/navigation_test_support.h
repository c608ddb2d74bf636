// Test doubles for the navigation stacks: screens and roots that are scene
// components recording every focus call, a chest-like element that is a
// plain shared object, and a fixture with a runtime on a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "ui/navigation/i_stack_element.h"
#include "ui/navigation/i_stack_root_element.h"

namespace Mirelo::Navigation::Testing {

struct Journal {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

// Records "<label>.Become", "<label>.Resign(covered)", "<label>.Resign(popped)".
template <class Interface>
class Recording : public Interface {
  public:
    Recording(std::string label, Journal& journal, bool canBePopped)
        : label(std::move(label)), canBePopped(canBePopped), _journal(&journal) {}

    std::string label;
    bool canBePopped;
    std::function<void()> onBecome;
    std::function<void(bool isPopped)> onResign;

    void BecomeFocusedElement() override {
        _journal->Add(label + ".Become");
        if (onBecome) onBecome();
    }
    void ResignFocus(bool isPopped) override {
        _journal->Add(label + (isPopped ? ".Resign(popped)" : ".Resign(covered)"));
        if (onResign) onResign(isPopped);
    }
    bool CanBePopped() override { return canBePopped; }

  protected:
    Journal* _journal;
};

class FakeScreen : public Engine::Component, public Recording<IStackElement> {
  public:
    FakeScreen(std::string name, Journal& journal, bool canBePopped = true)
        : Recording(std::move(name), journal, canBePopped) {}
};

class FakeRoot : public Engine::Component, public Recording<IStackRootElement> {
  public:
    FakeRoot(std::string name, Journal& journal, bool canBePopped)
        : Recording(std::move(name), journal, canBePopped) {}

    std::function<void(FakeRoot&)> onStart;

    void PrepareForPopping() override { _journal->Add(label + ".PrepareForPopping"); }
    void Start() override {
        if (onStart) onStart(*this);
    }
};

// Stands for a whole scene on the stack: refuses while a router is attached.
class FakeSceneElement : public Recording<IStackRootElement> {
  public:
    FakeSceneElement(std::string name, Journal& journal, bool routerAttached)
        : Recording(std::move(name), journal, !routerAttached) {}
    void PrepareForPopping() override { _journal->Add(label + ".PrepareForPopping"); }
};

struct NavigationFixture : ::testing::Test {
    Journal journal;
    Engine::ManualClock clock;
    Engine::Runtime runtime{Engine::RuntimeOptions{.clock = &clock}};

    void Frame(double dt = 0.02) { runtime.loop().Frame(dt); }

    FakeScreen& Screen(const std::string& name, bool canBePopped = true) {
        return Engine::World::Current().CreateGameObject(name).AddComponent<FakeScreen>(
            name, journal, canBePopped);
    }
    // Home and Island roots refuse the back key; the History root allows it.
    FakeRoot& Root(const std::string& name, bool canBePopped) {
        return Engine::World::Current().CreateGameObject(name).AddComponent<FakeRoot>(name, journal,
                                                                                      canBePopped);
    }
    std::shared_ptr<FakeSceneElement> SceneElement(const std::string& name, bool routerAttached) {
        return std::make_shared<FakeSceneElement>(name, journal, routerAttached);
    }
};

}  // namespace Mirelo::Navigation::Testing
