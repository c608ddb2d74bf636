/*
 * Keeps a node's ports and answers lookups on them. Every port is made in AddPort, which the
 * static and dynamic variants call with their direction and kind. _ports owns the ports, while
 * _portList holds the same pointers in the same order for callers, so additions and removals must
 * change both.
 */
#include "platform/nodegraph/node.h"

#include <algorithm>

#include "platform/nodegraph/graph.h"

namespace NodeGraph {

Node::Node() = default;
// Destroying the owned ports runs their destructors, which take them out of the lists of the ports
// they were connected to.
Node::~Node() = default;

// Empty while the node belongs to no graph, as in a node class's constructor; a GraphError thrown
// there carries an empty name and id -1.
std::string Node::GraphName() const {
    return _graph ? _graph->name() : std::string();
}

std::vector<NodePort*> Node::Inputs() const {
    std::vector<NodePort*> result;
    for (NodePort* port : _portList)
        if (port->IsInput()) result.push_back(port);
    return result;
}

std::vector<NodePort*> Node::Outputs() const {
    std::vector<NodePort*> result;
    for (NodePort* port : _portList)
        if (port->IsOutput()) result.push_back(port);
    return result;
}

std::vector<NodePort*> Node::DynamicPorts() const {
    std::vector<NodePort*> result;
    for (NodePort* port : _portList)
        if (port->IsDynamic()) result.push_back(port);
    return result;
}

NodePort* Node::GetPort(std::string_view name) const {
    for (NodePort* port : _portList)
        if (port->name() == name) return port;
    return nullptr;
}

NodePort* Node::GetInputPort(std::string_view name) const {
    NodePort* port = GetPort(name);
    return port && port->IsInput() ? port : nullptr;
}

NodePort* Node::GetOutputPort(std::string_view name) const {
    NodePort* port = GetPort(name);
    return port && port->IsOutput() ? port : nullptr;
}

NodePort& Node::AddPort(std::string name, PortDirection direction, ConnectionType type,
                        bool dynamic) {
    if (name.empty()) throw GraphError(GraphName(), _id, "a port needs a name");
    if (HasPort(name))
        throw GraphError(GraphName(), _id, "it already has a port named '" + name + "'");
    // Each port has its own heap allocation, so references and connection pointers stay valid when
    // the vector grows. The constructor is private, so std::make_unique could not call it.
    _ports.push_back(
        std::unique_ptr<NodePort>(new NodePort(*this, std::move(name), direction, type, dynamic)));
    _portList.push_back(_ports.back().get());
    return *_ports.back();
}

NodePort& Node::AddStaticInput(std::string name, ConnectionType type) {
    return AddPort(std::move(name), PortDirection::Input, type, false);
}

NodePort& Node::AddStaticOutput(std::string name, ConnectionType type) {
    return AddPort(std::move(name), PortDirection::Output, type, false);
}

NodePort& Node::AddDynamicInput(std::string name, ConnectionType type) {
    return AddPort(std::move(name), PortDirection::Input, type, true);
}

NodePort& Node::AddDynamicOutput(std::string name, ConnectionType type) {
    return AddPort(std::move(name), PortDirection::Output, type, true);
}

bool Node::RemoveDynamicPort(std::string_view name) {
    auto it = std::find_if(_ports.begin(), _ports.end(),
                           [&](const auto& port) { return port->name() == name; });
    if (it == _ports.end() || (*it)->IsStatic()) return false;
    // The raw pointer goes first, while the port it is looked up by still exists.
    _portList.erase(std::find(_portList.begin(), _portList.end(), it->get()));
    _ports.erase(it);  // the port's destructor disconnects it
    return true;
}

void Node::ClearDynamicPorts() {
    // DynamicPorts returns a separate vector, so removing ports does not disturb this loop.
    for (NodePort* port : DynamicPorts())
        RemoveDynamicPort(port->name());
}

Json::Value Node::GetValue(const NodePort&) const {
    return nullptr;
}

void Node::ReadFields(const Json::Value&) {}

}  // namespace NodeGraph
