/*
 * Keeps scene builders in one process-wide map, with a mutex held for each access to it.
 */
#include "platform/engine/scene_registry.h"

#include <map>
#include <mutex>

namespace Engine {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, SceneRegistry::Builder, std::less<>> builders;
};
// A function-local static is built on first use, so builders can be registered during static
// initialization of other files, in any order.
Registry& State() {
    static Registry registry;
    return registry;
}
}  // namespace

void SceneRegistry::Register(std::string name, Builder builder) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Registering a name again replaces its builder.
    s.builders[std::move(name)] = std::move(builder);
}

bool SceneRegistry::Unregister(std::string_view name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.builders.find(name);
    if (it == s.builders.end()) return false;
    s.builders.erase(it);
    return true;
}

bool SceneRegistry::IsRegistered(std::string_view name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.builders.find(name);
    return it != s.builders.end() && it->second;
}

SceneRegistry::Builder SceneRegistry::Find(std::string_view name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.builders.find(name);
    // Returns a copy, so the caller runs the builder after the lock is released and the builder
    // may itself use the registry.
    return it == s.builders.end() ? Builder() : it->second;
}

std::vector<std::string> SceneRegistry::Names() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    for (const auto& [name, builder] : s.builders)
        out.push_back(name);
    return out;
}

}  // namespace Engine
