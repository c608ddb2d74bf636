// Graph: an ordered list of nodes joined through named ports, loaded from
// JSON. Game graph classes (a story graph) derive from it and read their own
// fields from the graph's "fields" object, by a JsonFields table or by
// overriding ReadFields.
//
// The JSON form:
//   {
//     "fields": { ... },             the graph's own fields (optional)
//     "nextNodeId": 5,               id of the next node added (optional;
//                                    default: highest id + 1)
//     "nodes": [
//       { "id": 0,                   unique in the graph, 0 or more
//         "type": "DialogueNode",    a name registered with NodeTypes
//         "position": [120, -40],    optional
//         "fields": { ... },         the node's own fields (optional)
//         "dynamicPorts": [          optional; static ports come from the class
//           { "name": "exits 0", "direction": "output",
//             "connection": "single" }  ("multiple" when left out)
//         ] }
//     ],
//     "connections": [               made in this order, so every port keeps
//       { "from": 0, "output": "exit", "to": 1, "input": "enter" }
//     ]                              its connections in authored order
//   }
// Anything that does not fit (not JSON, a missing or repeated id, an unknown
// type, a connection to a missing node or port, fields of the wrong shape)
// throws GraphError naming the graph and, when one is at fault, the node.
//
// Threads: a graph belongs to the thread that uses it; loading touches only
// the new graph (and the thread-safe type registry).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"
#include "platform/nodegraph/graph_error.h"
#include "platform/nodegraph/node.h"
#include "platform/nodegraph/node_types.h"

namespace NodeGraph {

class Graph {
  public:
    Graph();
    virtual ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // The name used in messages (the asset key or file it came from).
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Node*>& nodes() const { return _nodeList; }
    // The first node with that id; null when none.
    Node* GetNode(int id) const;

    // Creates a node of a registered type at the end of the list, with the
    // next id. Throws GraphError for an unknown type name.
    virtual Node& AddNode(std::string_view typeName);
    template <class T>
    T& AddNode() {
        return static_cast<T&>(Adopt(std::make_unique<T>(), NodeTypes::NameOf<T>()));
    }
    // Disconnects and deletes it; its id is not given again. False when the
    // node is not in this graph.
    bool RemoveNode(Node& node);
    void Clear();

    int nextNodeId() const { return _nextNodeId; }

    // The "fields" object the graph was loaded from; null for a graph built
    // in code.
    const Json::Value& fields() const { return _fields; }

    // Runs once the graph is loaded, after a JsonFields table (if any) read
    // the graph's fields and every node and connection is in place. What it
    // throws fails the load, naming the graph.
    virtual void ReadFields(const Json::Value& fields);

    // A new G (Graph or a class derived from it) from JSON text or a tree.
    template <class G = Graph>
    static std::unique_ptr<G> Load(std::string_view text, std::string name) {
        Json::Value value = ParseText(text, name);
        return FromValue<G>(value, std::move(name));
    }
    template <class G = Graph>
    static std::unique_ptr<G> FromValue(const Json::Value& value, std::string name) {
        static_assert(std::is_base_of_v<Graph, G>, "graph classes derive from NodeGraph::Graph");
        auto graph = std::make_unique<G>();
        graph->_name = std::move(name);
        graph->ReadGraph(value, [&](const Json::Value& fields) {
            // Read in place: graph classes cannot be assigned.
            if constexpr (Json::Record<G>)
                Json::Detail::ReadRecord(fields, static_cast<G&>(*graph),
                                         Json::Detail::ReadContext{});
        });
        return graph;
    }

  private:
    static Json::Value ParseText(std::string_view text, const std::string& name);
    void ReadGraph(const Json::Value& value,
                   const std::function<void(const Json::Value&)>& readOwnFields);
    Node& Adopt(std::unique_ptr<Node> node, std::string typeName);
    Node& AddLoaded(std::unique_ptr<Node> node, int id, std::string typeName);

    std::string _name;
    std::vector<std::unique_ptr<Node>> _nodes;
    std::vector<Node*> _nodeList;
    int _nextNodeId = 0;
    Json::Value _fields;
};

}  // namespace NodeGraph
