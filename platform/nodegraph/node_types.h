// NodeTypes: node classes by type name, for the whole process, so a graph
// file can name the class of each node. Registration is thread-safe;
// registering a name again replaces it.
//
//   NodeGraph::NodeTypes::Register<DialogueNode>("DialogueNode");
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/engine/object.h"
#include "platform/json/json.h"
#include "platform/nodegraph/node.h"

namespace NodeGraph {

class NodeTypes {
  public:
    struct Entry {
        std::function<std::unique_ptr<Node>()> create;
        // Reads a node's JsonFields table from its payload; empty when the
        // class has none.
        std::function<void(Node&, const Json::Value&)> readFields;
    };

    template <class T>
    static void Register(std::string typeName) {
        static_assert(std::is_base_of_v<Node, T>, "node classes derive from NodeGraph::Node");
        Entry entry{[]() -> std::unique_ptr<Node> { return std::make_unique<T>(); },
                    ReaderFor<T>()};
        RegisterErased(std::move(typeName), typeid(T), std::move(entry));
    }
    static bool Unregister(std::string_view typeName);
    static bool IsRegistered(std::string_view typeName);
    static std::optional<Entry> Find(std::string_view typeName);

    // The name T is registered under; its C++ name when it is not.
    template <class T>
    static std::string NameOf() {
        if (auto name = NameOfErased(typeid(T))) return *name;
        return Engine::TypeName<T>();
    }

    template <class T>
    static std::function<void(Node&, const Json::Value&)> ReaderFor() {
        if constexpr (Json::Record<T>)
            return [](Node& node, const Json::Value& fields) {
                // Read in place: node classes cannot be assigned.
                Json::Detail::ReadRecord(fields, static_cast<T&>(node),
                                         Json::Detail::ReadContext{});
            };
        else
            return {};
    }

  private:
    static void RegisterErased(std::string typeName, std::type_index type, Entry entry);
    static std::optional<std::string> NameOfErased(std::type_index type);
};

}  // namespace NodeGraph
