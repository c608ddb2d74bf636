/*
 * Holds the process-wide registry behind NodeTypes: one map from type name to factory and reader,
 * another from C++ type to name. The static functions each take the one mutex for their whole
 * body, so both maps change together.
 */
#include "platform/nodegraph/node_types.h"

#include <mutex>
#include <unordered_map>

namespace NodeGraph {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, NodeTypes::Entry> entries;
    std::unordered_map<std::type_index, std::string> names;
};

// Built on the first call, so registration also works during static initialization.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void NodeTypes::RegisterErased(std::string typeName, std::type_index type, Entry entry) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // typeName is copied here and moved on the next line, so these two must keep their order.
    r.names.insert_or_assign(type, typeName);
    r.entries.insert_or_assign(std::move(typeName), std::move(entry));
}

bool NodeTypes::Unregister(std::string_view typeName) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Several classes may have been registered under one name, so the scan goes on after a match.
    for (auto it = r.names.begin(); it != r.names.end();) {
        if (it->second == typeName)
            it = r.names.erase(it);
        else
            ++it;
    }
    return r.entries.erase(std::string(typeName)) > 0;
}

bool NodeTypes::IsRegistered(std::string_view typeName) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.entries.count(std::string(typeName)) > 0;
}

std::optional<NodeTypes::Entry> NodeTypes::Find(std::string_view typeName) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.entries.find(std::string(typeName));
    if (it == r.entries.end()) return std::nullopt;
    // The entry is copied out, so the caller runs its functions without the mutex held.
    return it->second;
}

std::optional<std::string> NodeTypes::NameOfErased(std::type_index type) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.names.find(type);
    if (it == r.names.end()) return std::nullopt;
    return it->second;
}

}  // namespace NodeGraph
