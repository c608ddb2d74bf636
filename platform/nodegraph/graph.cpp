/*
 * Builds a graph from a JSON tree and keeps its nodes, ids and connections consistent while it is
 * edited. ReadGraph works in a fixed order: it stores the graph's fields, creates the nodes with
 * their dynamic ports and fields, settles the next id, joins the ports, and last lets the graph
 * class read its own fields. Nodes enter through AddLoaded, which fills an owning list and a
 * parallel list of plain pointers that must stay in step. Removal clears connections before a node
 * is freed.
 */
#include "platform/nodegraph/graph.h"

#include <algorithm>
#include <limits>

namespace NodeGraph {

namespace {

// Accepts JSON integers from 0 to 2147483647; "3" and 3.0 give nullopt. An unsigned value too big
// for int64_t turns negative in the conversion and is refused by the same test.
std::optional<int> ReadId(const Json::Value& value) {
    if (!value.is_number_integer()) return std::nullopt;
    auto id = value.get<int64_t>();
    if (id < 0 || id > std::numeric_limits<int>::max()) return std::nullopt;
    return int(id);
}

std::string Where(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

}  // namespace

Graph::Graph() = default;

// Nodes go first, while every port they connect to still exists.
Graph::~Graph() {
    Clear();
}

// A linear scan, which ReadGraph repeats for each node's id and each end of a connection.
Node* Graph::GetNode(int id) const {
    for (Node* node : _nodeList)
        if (node->id() == id) return node;
    return nullptr;
}

Node& Graph::AddNode(std::string_view typeName) {
    auto entry = NodeTypes::Find(typeName);
    if (!entry)
        throw GraphError(_name, std::nullopt,
                         "no node type is registered as '" + std::string(typeName) + "'");
    return Adopt(entry->create(), std::string(typeName));
}

// Used for nodes added in code: it takes the next id and moves the counter on. Loaded nodes bring
// their own id and go straight to AddLoaded.
Node& Graph::Adopt(std::unique_ptr<Node> node, std::string typeName) {
    return AddLoaded(std::move(node), _nextNodeId++, std::move(typeName));
}

// Does not check that the id is free or touch _nextNodeId; the caller sees to both.
Node& Graph::AddLoaded(std::unique_ptr<Node> node, int id, std::string typeName) {
    node->_graph = this;
    node->_id = id;
    node->_typeName = std::move(typeName);
    // The plain pointer is taken before the move below empties node, which is also why the return
    // value comes from the list.
    _nodeList.push_back(node.get());
    _nodes.push_back(std::move(node));
    return *_nodeList.back();
}

bool Graph::RemoveNode(Node& node) {
    auto it = std::find_if(_nodes.begin(), _nodes.end(),
                           [&](const auto& owned) { return owned.get() == &node; });
    if (it == _nodes.end()) return false;
    // The ports are disconnected while the node is still alive, since erasing it from _nodes
    // deletes it.
    for (NodePort* port : node.Ports())
        port->ClearConnections();
    // Both lists hold the same nodes, so the find succeeds once the node was found in _nodes. The
    // plain pointer goes first, and the caller's reference is dead after the second erase.
    _nodeList.erase(std::find(_nodeList.begin(), _nodeList.end(), &node));
    _nodes.erase(it);
    return true;
}

// Disconnects every node before freeing the first, so no port is cleared after a node it connects
// to is gone. The next id and the stored fields stay as they were.
void Graph::Clear() {
    for (Node* node : _nodeList)
        for (NodePort* port : node->Ports())
            port->ClearConnections();
    _nodeList.clear();
    _nodes.clear();
}

void Graph::ReadFields(const Json::Value&) {}

// Runs before the graph object exists, so the name for the error is passed in.
Json::Value Graph::ParseText(std::string_view text, const std::string& name) {
    try {
        return Json::Parse(text);
    } catch (const Json::JsonError& error) {
        throw GraphError(name, std::nullopt, std::string("the text is not JSON: ") + error.what());
    }
}

// A throw part way leaves a half-filled graph, which FromValue still owns and destroys, so callers
// never see it.
void Graph::ReadGraph(const Json::Value& value,
                      const std::function<void(const Json::Value&)>& readOwnFields) {
    // Always throws, so the code after a check can rely on it, for example when it dereferences
    // id.
    auto fail = [&](std::optional<int> node, const std::string& detail) {
        throw GraphError(_name, node, detail);
    };
    if (!value.is_object()) fail(std::nullopt, "a graph is a JSON object");

    // Without "fields" this stays an empty object rather than null, so the field readers at the
    // end still get an object.
    _fields = Json::Value::object();
    if (auto it = value.find("fields"); it != value.end()) {
        if (!it->is_object()) fail(std::nullopt, "\"fields\" is not an object");
        _fields = *it;
    }

    // Starts below the lowest valid id, so a graph with no nodes gets 0 as its next id.
    int highestId = -1;
    if (auto nodes = value.find("nodes"); nodes != value.end()) {
        if (!nodes->is_array()) fail(std::nullopt, "\"nodes\" is not an array");
        for (size_t i = 0; i < nodes->size(); ++i) {
            const Json::Value& item = (*nodes)[i];
            if (!item.is_object()) fail(std::nullopt, Where("nodes", i) + " is not an object");
            auto idValue = item.find("id");
            std::optional<int> id = idValue == item.end() ? std::nullopt : ReadId(*idValue);
            if (!id)
                fail(std::nullopt, Where("nodes", i) + " has no id (a whole number, 0 or more)");
            // Must come before AddLoaded, or the search would find the new node itself.
            if (GetNode(*id)) fail(id, "the id is given to two nodes");
            auto typeValue = item.find("type");
            if (typeValue == item.end() || !typeValue->is_string())
                fail(id, "the node has no \"type\"");
            const std::string& type = typeValue->get_ref<const std::string&>();
            auto entry = NodeTypes::Find(type);
            if (!entry) fail(id, "no node type is registered as '" + type + "'");

            Node& node = AddLoaded(entry->create(), *id, type);
            highestId = std::max(highestId, *id);

            if (auto pos = item.find("position"); pos != item.end()) {
                if (!pos->is_array() || pos->size() != 2 || !(*pos)[0].is_number() ||
                    !(*pos)[1].is_number())
                    fail(id, "\"position\" is not [x, y]");
                node.position = {(*pos)[0].get<float>(), (*pos)[1].get<float>()};
            }

            // Dynamic ports are made before the node's fields are read, so its ReadFields can
            // check them, and before any connection looks them up by name.
            if (auto ports = item.find("dynamicPorts"); ports != item.end()) {
                if (!ports->is_array()) fail(id, "\"dynamicPorts\" is not an array");
                for (size_t p = 0; p < ports->size(); ++p) {
                    const Json::Value& port = (*ports)[p];
                    const std::string where = Where("dynamicPorts", p);
                    if (!port.is_object() || !port.contains("name") || !port["name"].is_string())
                        fail(id, where + " has no name");
                    std::string direction = port.value("direction", "");
                    if (direction != "input" && direction != "output")
                        fail(id, where + ": \"direction\" is \"input\" or \"output\"");
                    std::string connection = port.value("connection", "multiple");
                    if (connection != "single" && connection != "multiple")
                        fail(id, where + ": \"connection\" is \"single\" or \"multiple\"");
                    auto kind =
                        connection == "single" ? ConnectionType::Single : ConnectionType::Multiple;
                    std::string portName = port["name"].get<std::string>();
                    if (direction == "input")
                        node.AddDynamicInput(std::move(portName), kind);
                    else
                        node.AddDynamicOutput(std::move(portName), kind);
                }
            }

            node._fields = Json::Value::object();
            if (auto fields = item.find("fields"); fields != item.end()) {
                if (!fields->is_object()) fail(id, "\"fields\" is not an object");
                node._fields = *fields;
            }
            try {
                // The registered reader, if there is one, fills the node first; the virtual
                // ReadFields then sees the same object and can check the result.
                if (entry->readFields) entry->readFields(node, node._fields);
                node.ReadFields(node._fields);
            } catch (const GraphError&) {
                throw;
            } catch (const std::exception& error) {
                fail(id, std::string("its fields do not fit ") + type + ": " + error.what());
            }
        }
    }

    // Ids may have gaps: nodes 0, 1, 2, 4 and 6 give 7.
    _nextNodeId = highestId + 1;
    if (auto next = value.find("nextNodeId"); next != value.end()) {
        auto given = ReadId(*next);
        if (!given) fail(std::nullopt, "\"nextNodeId\" is not a whole number, 0 or more");
        // With nodes 0 and 1, a given 1 is refused and 2 is accepted. A larger value is allowed
        // and leaves a gap.
        if (*given <= highestId)
            fail(std::nullopt, "\"nextNodeId\" " + std::to_string(*given) +
                                   " is not above the highest node id " +
                                   std::to_string(highestId));
        _nextNodeId = *given;
    }

    // Read after all nodes exist, so a connection can name any of them whatever their order in the
    // list.
    if (auto connections = value.find("connections"); connections != value.end()) {
        if (!connections->is_array()) fail(std::nullopt, "\"connections\" is not an array");
        for (size_t i = 0; i < connections->size(); ++i) {
            const Json::Value& item = (*connections)[i];
            const std::string where = Where("connections", i);
            if (!item.is_object()) fail(std::nullopt, where + " is not an object");
            // Finds the port at one end of the connection. The output flag chooses which kind of
            // port is searched, so an input's name given under "output" fails.
            auto end = [&](const char* nodeKey, const char* portKey, bool output) -> NodePort& {
                auto nodeValue = item.find(nodeKey);
                auto id = nodeValue == item.end() ? std::nullopt : ReadId(*nodeValue);
                if (!id) fail(std::nullopt, where + " has no \"" + nodeKey + "\" node id");
                Node* node = GetNode(*id);
                if (!node) fail(id, where + " names this node, which the graph does not have");
                auto portValue = item.find(portKey);
                if (portValue == item.end() || !portValue->is_string())
                    fail(id, where + " has no \"" + portKey + "\" port name");
                const std::string& portName = portValue->get_ref<const std::string&>();
                NodePort* port =
                    output ? node->GetOutputPort(portName) : node->GetInputPort(portName);
                if (!port)
                    fail(id, where + ": the node (" + node->typeName() + ") has no " +
                                 (output ? "output" : "input") + " named '" + portName + "'");
                return *port;
            };
            // The "from" end is resolved first, so when both ends are wrong the error is about
            // that one.
            NodePort& from = end("from", "output", true);
            NodePort& to = end("to", "input", false);
            from.Connect(to);
        }
    }

    try {
        // The JsonFields table, if the class has one, is read before the virtual hook, which can
        // then use its values as well as the finished nodes and connections.
        readOwnFields(_fields);
        ReadFields(_fields);
    } catch (const GraphError&) {
        throw;
    } catch (const std::exception& error) {
        fail(std::nullopt, std::string("its fields do not fit: ") + error.what());
    }
}

}  // namespace NodeGraph
