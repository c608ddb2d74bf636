// NamedRegistry: a process-wide table of builders by name, safe from any
// thread. Each registry derives from it with itself as the tag, so every
// registry keeps its own table.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

template <class BuilderFn, class Tag>
class NamedRegistry {
  public:
    using Builder = BuilderFn;

    // Registering a name again replaces its builder.
    static void Register(std::string name, Builder builder) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.builders[std::move(name)] = std::move(builder);
    }

    static bool Unregister(std::string_view name) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        auto it = s.builders.find(name);
        if (it == s.builders.end()) return false;
        s.builders.erase(it);
        return true;
    }

    static bool IsRegistered(std::string_view name) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        auto it = s.builders.find(name);
        return it != s.builders.end() && it->second;
    }

    // An empty function when none is registered.
    static Builder Find(std::string_view name) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        auto it = s.builders.find(name);
        return it == s.builders.end() ? Builder() : it->second;
    }

    static std::vector<std::string> Names() {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        std::vector<std::string> out;
        for (const auto& entry : s.builders) out.push_back(entry.first);
        return out;
    }

  private:
    struct Table {
        std::mutex mutex;
        std::map<std::string, Builder, std::less<>> builders;
    };
    static Table& State() {
        static Table table;
        return table;
    }
};

}  // namespace Engine
