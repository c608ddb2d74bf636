// Node: one node of a graph, with an id unique in its graph, the type name it
// was created under, a place in the editor, its authored fields (the JSON
// payload) and its ports. Game node classes derive from it, declare their
// static ports in their constructor and are registered by type name
// (node_types.h); their fields are read from the payload (a JsonFields table,
// or an override of ReadFields).
//
//   class DialogueNode : public NodeGraph::Node {
//     public:
//       DialogueNode() { AddStaticInput("enter"); AddStaticOutput("exit"); }
//       std::string dialogueKey;
//       static auto JsonFields() {
//           return Json::Fields(Json::Field("dialogueKey", &DialogueNode::dialogueKey));
//       }
//   };
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/json/record.h"
#include "platform/nodegraph/node_port.h"

namespace NodeGraph {

class Node {
  public:
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    int id() const { return _id; }
    const std::string& typeName() const { return _typeName; }
    Graph& graph() const { return *_graph; }

    // The node's place in the editor.
    Engine::Vector2 position;

    // The "fields" object the node was loaded from; null for a node added in
    // code.
    const Json::Value& fields() const { return _fields; }

    // Ports in order: static ones as declared, then dynamic ones as added.
    const std::vector<NodePort*>& Ports() const { return _portList; }
    std::vector<NodePort*> Inputs() const;
    std::vector<NodePort*> Outputs() const;
    std::vector<NodePort*> DynamicPorts() const;

    // Null when the node has no port of that name (and direction).
    NodePort* GetPort(std::string_view name) const;
    NodePort* GetInputPort(std::string_view name) const;
    NodePort* GetOutputPort(std::string_view name) const;
    bool HasPort(std::string_view name) const { return GetPort(name) != nullptr; }

    // Throws GraphError when the node already has a port of that name.
    NodePort& AddDynamicInput(std::string name, ConnectionType type = ConnectionType::Multiple);
    NodePort& AddDynamicOutput(std::string name, ConnectionType type = ConnectionType::Multiple);
    // Disconnects and removes it; false for no such port or a static one.
    bool RemoveDynamicPort(std::string_view name);
    void ClearDynamicPorts();

    // What a port carries; nothing unless a node class says otherwise.
    virtual Json::Value GetValue(const NodePort& port) const;

    // Runs when the node is loaded, after a JsonFields table (if any) read the
    // payload and before connections are made. What it throws fails the load,
    // naming the node.
    virtual void ReadFields(const Json::Value& fields);

  protected:
    Node();

    // For the constructors of node classes.
    NodePort& AddStaticInput(std::string name, ConnectionType type = ConnectionType::Multiple);
    NodePort& AddStaticOutput(std::string name, ConnectionType type = ConnectionType::Multiple);

  private:
    friend class Graph;
    friend class NodePort;

    NodePort& AddPort(std::string name, PortDirection direction, ConnectionType type, bool dynamic);
    std::string GraphName() const;

    Graph* _graph = nullptr;
    int _id = -1;
    std::string _typeName;
    Json::Value _fields;
    std::vector<std::unique_ptr<NodePort>> _ports;
    std::vector<NodePort*> _portList;
};

}  // namespace NodeGraph
