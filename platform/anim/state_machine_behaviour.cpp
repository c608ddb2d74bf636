/*
 * Keeps one mutex-guarded map from behaviour names to factories, which the static functions below
 * all reach through TheRegistry. Register fills it; Create looks a name up and runs the factory it
 * finds.
 */
#include "platform/anim/state_machine_behaviour.h"

#include <map>
#include <mutex>

namespace Anim {

namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, StateMachineBehaviourFactory, std::less<>> factories;
};

Registry& TheRegistry() {
    // Built on first use, so registering during static initialization works in whatever order
    // source files are initialized.
    static Registry registry;
    return registry;
}

}  // namespace

void StateMachineBehaviourRegistry::Register(std::string name,
                                             StateMachineBehaviourFactory factory) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.factories[std::move(name)] = std::move(factory);
}

bool StateMachineBehaviourRegistry::Unregister(std::string_view name) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(name);
    if (it == r.factories.end()) return false;
    r.factories.erase(it);
    return true;
}

bool StateMachineBehaviourRegistry::IsRegistered(std::string_view name) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.factories.find(name) != r.factories.end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(
    std::string_view name) {
    StateMachineBehaviourFactory factory;
    {
        auto& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(name);
        if (it == r.factories.end()) return nullptr;
        // Copied while locked, so a concurrent Unregister or replacement cannot destroy the
        // factory while it runs; an empty one yields null, like an unknown name.
        factory = it->second;
    }
    // Outside the lock: a factory may itself use the registry.
    return factory ? factory() : nullptr;
}

}  // namespace Anim
