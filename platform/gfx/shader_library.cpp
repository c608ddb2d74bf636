/*
 * Answers lookups of shader sources by name from two places: a process-wide map guarded by one
 * mutex, and a constant table built into the program. The map is asked first, so registering a
 * committed name hides that entry and unregistering it brings it back.
 */
#include "platform/gfx/shader_library.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Gfx::ShaderLibrary {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ShaderSource, std::less<>> sources;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::optional<ShaderSource> Find(std::string_view name) {
    {
        Registry& registry = GetRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.sources.find(name);
        // The copy is made while the lock is held, so a concurrent Unregister cannot remove the
        // entry halfway through.
        if (it != registry.sources.end()) return it->second;
    }
    for (size_t i = 0; i < detail::kEmbeddedShaderCount; ++i) {
        const detail::EmbeddedShader& shader = detail::kEmbeddedShaders[i];
        if (name == shader.name) return ShaderSource{shader.name, shader.vertex, shader.fragment};
    }
    return std::nullopt;
}

void Register(ShaderSource source) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // The key is a copy because source itself is moved into the map, and the stored entry has to
    // keep its own name.
    std::string name = source.name;
    registry.sources.insert_or_assign(std::move(name), std::move(source));
}

void Unregister(std::string_view name) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.sources.find(name);
    if (it != registry.sources.end()) registry.sources.erase(it);
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (size_t i = 0; i < detail::kEmbeddedShaderCount; ++i) {
        names.emplace_back(detail::kEmbeddedShaders[i].name);
    }
    {
        Registry& registry = GetRegistry();
        std::lock_guard lock(registry.mutex);
        for (const auto& [name, source] : registry.sources)
            names.push_back(name);
    }
    // A registered name that replaces a committed one is in the list twice, and unique drops only
    // adjacent equals, so the sort must come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace Gfx::ShaderLibrary
