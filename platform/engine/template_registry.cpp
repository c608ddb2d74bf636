/*
 * Keeps object template builders in one process-wide map, with a mutex held for each access to it.
 */
#include "platform/engine/template_registry.h"

#include <map>
#include <mutex>

namespace Engine {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, TemplateRegistry::Builder, std::less<>> builders;
};
Registry& State() {
    static Registry registry;
    return registry;
}
}  // namespace

void TemplateRegistry::Register(std::string name, Builder builder) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The last registration under a name wins.
    s.builders[std::move(name)] = std::move(builder);
}

bool TemplateRegistry::Unregister(std::string_view name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.builders.find(name);
    if (it == s.builders.end()) return false;
    s.builders.erase(it);
    return true;
}

bool TemplateRegistry::IsRegistered(std::string_view name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.builders.find(name);
    // A name registered with an empty function counts as unregistered, which matches the empty
    // builder that Find would return for it.
    return it != s.builders.end() && it->second;
}

TemplateRegistry::Builder TemplateRegistry::Find(std::string_view name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.builders.find(name);
    // An unknown name gives an empty function, so callers must test the result before calling it.
    return it == s.builders.end() ? Builder() : it->second;
}

}  // namespace Engine
