// NodePort: a named input or output of a node. Static ports are declared by
// the node's class; dynamic ones are added and removed by name (e.g. one
// output per option). A connection joins one output and one input and is
// stored on both; each port keeps its connections in the order they were
// made, so an output's first connection is the one that was authored first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/nodegraph/fwd.h"

namespace NodeGraph {

enum class PortDirection { Input, Output };

enum class ConnectionType {
    Multiple,  // any number of connections
    Single,    // at most one: connecting anew replaces the old connection
};

class NodePort {
  public:
    NodePort(const NodePort&) = delete;
    NodePort& operator=(const NodePort&) = delete;
    ~NodePort();

    const std::string& name() const { return _name; }
    PortDirection direction() const { return _direction; }
    bool IsInput() const { return _direction == PortDirection::Input; }
    bool IsOutput() const { return _direction == PortDirection::Output; }
    ConnectionType connectionType() const { return _connectionType; }
    bool IsDynamic() const { return _dynamic; }
    bool IsStatic() const { return !_dynamic; }
    Node& node() const { return *_node; }

    size_t ConnectionCount() const { return _connections.size(); }
    bool IsConnected() const { return !_connections.empty(); }
    // The port at the other end of connection `index`; null past the end.
    NodePort* Connection(size_t index = 0) const {
        return index < _connections.size() ? _connections[index] : nullptr;
    }
    const std::vector<NodePort*>& GetConnections() const { return _connections; }
    bool IsConnectedTo(const NodePort& other) const;

    // Joins this port and `other`, one output and one input of nodes of one
    // graph, appended last on both. Connecting a pair again does nothing; a
    // Single port drops its old connection first. Throws GraphError for two
    // ports of one direction, of one node's same port, or of other graphs.
    void Connect(NodePort& other);
    // False when the two were not connected.
    bool Disconnect(NodePort& other);
    void ClearConnections();

  private:
    friend class Node;
    NodePort(Node& node, std::string name, PortDirection direction, ConnectionType connectionType,
             bool dynamic);

    void Unlink(NodePort& other);

    Node* _node;
    std::string _name;
    PortDirection _direction;
    ConnectionType _connectionType;
    bool _dynamic;
    std::vector<NodePort*> _connections;
};

const char* PortDirectionName(PortDirection direction);

}  // namespace NodeGraph
