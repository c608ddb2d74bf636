/*
 * Implements connections as a pair of pointers, one in each port's list. Connect checks everything
 * before it changes either list, and Disconnect and ClearConnections remove both halves. Unlink
 * removes one half only, so its callers must see to the other.
 */
#include "platform/nodegraph/node_port.h"

#include <algorithm>

#include "platform/nodegraph/graph.h"

namespace NodeGraph {

const char* PortDirectionName(PortDirection direction) {
    return direction == PortDirection::Input ? "input" : "output";
}

NodePort::NodePort(Node& node, std::string name, PortDirection direction,
                   ConnectionType connectionType, bool dynamic)
    : _node(&node),
      _name(std::move(name)),
      _direction(direction),
      _connectionType(connectionType),
      _dynamic(dynamic) {}

// Without this, connected ports would keep pointers to a destroyed one.
NodePort::~NodePort() {
    ClearConnections();
}

bool NodePort::IsConnectedTo(const NodePort& other) const {
    return std::find(_connections.begin(), _connections.end(), &other) != _connections.end();
}

void NodePort::Connect(NodePort& other) {
    auto fail = [&](const std::string& why) -> void {
        std::string graph = _node->_graph ? _node->_graph->name() : std::string();
        throw GraphError(graph, _node->id(),
                         "cannot connect its " + std::string(PortDirectionName(_direction)) + " '" +
                             _name + "' to " + why);
    };
    // This comes first because a port also shares its own direction and would otherwise get the
    // less exact message below.
    if (&other == this) fail("itself");
    if (!_node->_graph || other._node->_graph != _node->_graph)
        fail("a port of node " + std::to_string(other._node->id()) + " of another graph");
    if (other._direction == _direction)
        fail("the " + std::string(PortDirectionName(_direction)) + " '" + other._name +
             "' of node " + std::to_string(other._node->id()) +
             ": a connection joins an output and an input");
    // Must come before the clearing below: otherwise connecting a Single port to its present
    // partner again would drop the link and move it to the end of the partner's list.
    if (IsConnectedTo(other)) return;
    // Either end may be Single. If a Single output linked to A is connected to B, A loses its
    // entry as well.
    if (_connectionType == ConnectionType::Single) ClearConnections();
    if (other._connectionType == ConnectionType::Single) other.ClearConnections();
    _connections.push_back(&other);
    other._connections.push_back(this);
}

void NodePort::Unlink(NodePort& other) {
    _connections.erase(std::remove(_connections.begin(), _connections.end(), &other),
                       _connections.end());
}

bool NodePort::Disconnect(NodePort& other) {
    if (!IsConnectedTo(other)) return false;
    Unlink(other);
    other.Unlink(*this);
    return true;
}

void NodePort::ClearConnections() {
    auto connections = std::move(_connections);
    _connections.clear();
    for (NodePort* other : connections)
        other->Unlink(*this);
}

}  // namespace NodeGraph
