/*
 * Loads story graphs and steps through them. FromValue rewrites nodes of unregistered types into
 * generic ones, builds the graph with the installed factory or the node graph loader, reads the
 * story's own fields and then gives the generic nodes their authored type names. Requirements stay
 * plain ids until ResolveReferences is called with the island. To play a story, StartStory sets
 * the current node and NextNode asks that node to move on. The factory slot is shared by the whole
 * process and guarded by its mutex.
 */
#include "foundation/data/story_graph.h"

#include <map>
#include <mutex>
#include <set>

#include "foundation/data/building_data.h"
#include "foundation/data/content_json.h"
#include "foundation/data/inhabitant_data.h"
#include "foundation/data/island_data.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_source.h"
#include "platform/engine/log.h"
#include "platform/nodegraph/node_types.h"

namespace Mirelo::StoryEditor {

namespace {

struct FactorySlot {
    std::mutex mutex;
    StoryGraph::Factory factory;
};

// A local static is built on first use, so the slot can also be reached during the static
// initialization of other files.
FactorySlot& Slot() {
    static FactorySlot slot;
    return slot;
}

// Has to run before a graph is built, because the rewritten nodes carry this type name and the
// loader must find it registered.
void EnsureGenericType() {
    if (!NodeGraph::NodeTypes::IsRegistered(GenericStoryNode::kTypeName))
        NodeGraph::NodeTypes::Register<GenericStoryNode>(std::string(GenericStoryNode::kTypeName));
}

bool HasPort(const Json::Value& ports, const std::string& name) {
    for (const Json::Value& port : ports)
        if (port.is_object() && port.value("name", "") == name) return true;
    return false;
}

// Nodes of unregistered types become generic nodes, given as dynamic ports
// every port their connections name. Anything malformed is left as it is for
// the graph loader to report. Answers the authored type by node id.
std::map<int, std::string> ReplaceUnknownTypes(Json::Value& graph) {
    std::map<int, std::string> unknown;
    if (!graph.is_object()) return unknown;
    auto nodes = graph.find("nodes");
    if (nodes == graph.end() || !nodes->is_array()) return unknown;

    // These pointers lead into the nodes array. They stay valid because the code below changes
    // members of single nodes but does not add to or remove from the array.
    std::map<int, Json::Value*> byId;
    for (Json::Value& node : *nodes) {
        if (!node.is_object()) continue;
        auto type = node.find("type");
        auto id = node.find("id");
        if (type == node.end() || !type->is_string() || id == node.end() ||
            !id->is_number_integer())
            continue;
        const std::string name = type->get<std::string>();
        // Nodes of registered types do not enter the map, so addPort below leaves them untouched.
        if (NodeGraph::NodeTypes::IsRegistered(name)) continue;
        int nodeId = int(id->get<int64_t>());
        unknown[nodeId] = name;
        byId[nodeId] = &node;
        *type = std::string(GenericStoryNode::kTypeName);
    }
    if (unknown.empty()) return unknown;

    auto addPort = [&](const Json::Value& nodeId, const Json::Value& portName,
                       const char* direction) {
        if (!nodeId.is_number_integer() || !portName.is_string()) return;
        auto it = byId.find(int(nodeId.get<int64_t>()));
        if (it == byId.end()) return;
        Json::Value& node = *it->second;
        // The lookup adds a null member when the node has no dynamicPorts, and the next line turns
        // that into an array.
        Json::Value& ports = node["dynamicPorts"];
        if (ports.is_null()) ports = Json::Value::array();
        // Ports are told apart by name, so several connections leaving through "exits 0" give the
        // node one port. Ports already authored are kept.
        if (!ports.is_array() || HasPort(ports, portName.get<std::string>())) return;
        ports.push_back({{"name", portName}, {"direction", direction}});
    };
    if (auto connections = graph.find("connections");
        connections != graph.end() && connections->is_array()) {
        for (const Json::Value& c : *connections) {
            if (!c.is_object()) continue;
            // A connection from node 1, output "exits 0", to node 2, input "enter", gives node 1
            // an output port and node 2 an input port, each only if that node's type was replaced.
            addPort(c.value("from", Json::Value()), c.value("output", Json::Value()), "output");
            addPort(c.value("to", Json::Value()), c.value("input", Json::Value()), "input");
        }
    }
    return unknown;
}

}  // namespace

std::vector<GenericStoryNode*> StoryGraph::GenericNodes() const {
    std::vector<GenericStoryNode*> generic;
    for (NodeGraph::Node* node : nodes())
        if (auto* g = dynamic_cast<GenericStoryNode*>(node)) generic.push_back(g);
    return generic;
}

std::unique_ptr<StoryGraph> StoryGraph::FromValue(const Json::Value& value, std::string name) {
    EnsureGenericType();
    // The types are rewritten in a copy, since the caller's value must stay as it is.
    Json::Value prepared = value;
    std::map<int, std::string> unknown = ReplaceUnknownTypes(prepared);

    Factory factory;
    {
        auto& slot = Slot();
        // The factory is copied under the lock and called after its release. A slow factory
        // therefore does not hold up other threads, and one that calls SetFactory itself does not
        // deadlock.
        std::lock_guard lock(slot.mutex);
        factory = slot.factory;
    }
    // The name is moved away in the next statement, but the messages below still need it.
    const std::string graphName = name;
    std::unique_ptr<StoryGraph> graph =
        factory ? factory(prepared, std::move(name))
                : NodeGraph::Graph::FromValue<StoryGraph>(prepared, std::move(name));
    if (!graph) throw NodeGraph::GraphError(graphName, std::nullopt, "the story factory gave none");

    try {
        graph->ReadOwnFields();
    } catch (const Json::JsonError& error) {
        // LoadAsset catches only GraphError, so an error in the story's fields has to become one
        // here.
        throw NodeGraph::GraphError(graphName, std::nullopt,
                                    std::string("the story's fields do not fit: ") + error.what());
    }

    // A set, so the warning lists each type once and in sorted order: three nodes of two types
    // give two names.
    std::set<std::string> missing;
    for (GenericStoryNode* node : graph->GenericNodes()) {
        auto it = unknown.find(node->id());
        // A node authored directly as the generic type is not in the map and keeps its own type
        // name.
        node->_authoredType = it != unknown.end() ? it->second : node->typeName();
        missing.insert(node->_authoredType);
    }
    if (!missing.empty()) {
        std::string list;
        for (const auto& type : missing)
            list += (list.empty() ? "" : ", ") + type;
        Engine::Log::Warning("Story graph '" + graphName + "': no node type is registered as " +
                             list + "; those nodes load as generic story nodes");
    }
    return graph;
}

// Stores only the ids of the required inhabitant and building. The objects are looked up in
// ResolveReferences, once the island is known.
void StoryGraph::ReadOwnFields() {
    using namespace Data::ContentJson;
    const Json::Value& own = fields();
    if (!own.is_object()) return;
    Read(own, "storyGid", storyGid);
    Read(own, "islandId", islandId);
    Read(own, "startNodeId", _startNodeId);
    Read(own, "inhabitantRequirement", _inhabitantRequirementId);
    if (const Json::Value* requirement = Find(own, "buildingRequirement");
        requirement && !requirement->is_null()) {
        Within("buildingRequirement", [&] {
            RequireObject(*requirement);
            Read(*requirement, "building", _requiredBuildingId);
            Read(*requirement, "requiredLevel", buildingRequirement.requiredLevel);
        });
    }
}

// The island must already hold its buildings and inhabitants. An id of 0 means no requirement,
// while another id must be found: building 5 on an island with buildings 1 to 4 throws.
void StoryGraph::ResolveReferences(const Data::IslandData& island) {
    using Data::ContentJson::Within;
    Within("fields", [&] {
        if (_inhabitantRequirementId != 0) {
            inhabitantRequirement = island.FindInhabitant(_inhabitantRequirementId);
            if (!inhabitantRequirement)
                throw Json::JsonMappingError("inhabitantRequirement",
                                             "the island has no inhabitant " +
                                                 std::to_string(_inhabitantRequirementId));
        }
        if (_requiredBuildingId != 0) {
            buildingRequirement.building = island.FindBuilding(_requiredBuildingId);
            if (!buildingRequirement.building)
                throw Json::JsonMappingError(
                    "buildingRequirement.building",
                    "the island has no building " + std::to_string(_requiredBuildingId));
        }
    });
    // Each story node resolves its own references. The number in an error is the node's position
    // in nodes(), not its id.
    for (size_t i = 0; i < nodes().size(); ++i)
        if (auto* node = dynamic_cast<StoryNode*>(nodes()[i]))
            Within("nodes[" + std::to_string(i) + "]", [&] { node->ResolveReferences(island); });
}

// The node is looked up by id on each call, so no pointer to it is kept; the price is a search
// through the nodes.
StoryNode* StoryGraph::currentNode() const {
    return _currentNodeId ? GetStoryNodeById(*_currentNodeId) : nullptr;
}

void StoryGraph::SetCurrentNode(StoryNode* node) {
    // Ids are unique only within a graph. A node of another graph could name a different node
    // here, so it clears the current node just as null does.
    if (node && &node->graph() == this)
        _currentNodeId = node->id();
    else
        _currentNodeId.reset();
}

void StoryGraph::StartStory() {
    StoryNode* start = GetStoryNodeById(_startNodeId);
    // Also done when there is no start node: null clears the position left by an earlier run.
    SetCurrentNode(start);
    if (!start)
        Engine::Log::Warning("Story " + std::to_string(storyGid) + " has no start node " +
                             std::to_string(_startNodeId));
}

// Takes index 0 and drops the result, so a caller who must know whether the story moved needs the
// other overload.
void StoryGraph::NextNode() { NextNode(0); }

bool StoryGraph::NextNode(int selectIndex) {
    StoryNode* current = currentNode();
    if (!current) {
        Engine::Log::Warning("Story " + std::to_string(storyGid) + " has no current node");
        return false;
    }
    // The current node decides what the index means and whether the move succeeds.
    return current->MoveNext(selectIndex);
}

// Returns null both for an unknown id and for a node that is not a StoryNode, so callers need only
// one check.
StoryNode* StoryGraph::GetStoryNodeById(int nodeId) const {
    for (NodeGraph::Node* node : nodes())
        if (node && node->id() == nodeId)
            if (auto* story = dynamic_cast<StoryNode*>(node)) return story;
    return nullptr;
}

std::string StoryGraph::GetStoryNameKey() const {
    return "event_" + std::to_string(storyGid) + "_name";
}

std::string StoryGraph::GetStoryDescriptionKey() const {
    return "event_" + std::to_string(storyGid) + "_description";
}

std::string StoryGraph::ConvertToJson() const {
    Json::Value out = Json::Value::object();
    out["start_node"] = _startNodeId;
    // Before ResolveReferences the pointer is null and the authored id is written. Afterwards both
    // give the same number.
    out["character_id"] = inhabitantRequirement ? inhabitantRequirement->id : _inhabitantRequirementId;
    Json::Value list = Json::Value::array();
    for (NodeGraph::Node* node : nodes()) {
        auto* story = dynamic_cast<StoryNode*>(node);
        Json::Value entry = Json::Value::object();
        entry["id"] = node->id();
        // A node that is not a StoryNode is still listed, with no next nodes.
        entry["next_nodes"] = story ? Json::Value(story->GetConnectedNodeIDs()) : Json::Value::array();
        list.push_back(std::move(entry));
    }
    out["nodes"] = std::move(list);
    return Json::Dump(out);
}

std::unique_ptr<StoryGraph> StoryGraph::Load(std::string_view text, std::string name) {
    Json::Value value;
    try {
        value = Json::Parse(text);
    } catch (const Json::JsonError& error) {
        // Parse errors become GraphError as well, so LoadAsset can wrap them along with the errors
        // of the graph.
        throw NodeGraph::GraphError(name, std::nullopt,
                                    std::string("the text is not JSON: ") + error.what());
    }
    return FromValue(value, std::move(name));
}

std::shared_ptr<StoryGraph> StoryGraph::LoadAsset(const Assets::AssetSource& source) {
    std::string text = source.ReadText();
    try {
        // The graph returned here still has unresolved requirements, because no island is at hand.
        return Load(text, source.key);
    } catch (const NodeGraph::GraphError& error) {
        throw Assets::AssetLoadError(source.key, "Mirelo::StoryEditor::StoryGraph", error.what());
    }
}

// Applies from the next FromValue on; a load that has already copied the old factory finishes with
// it. An empty factory brings back the node graph loader.
void StoryGraph::SetFactory(Factory factory) {
    auto& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.factory = std::move(factory);
}

}  // namespace Mirelo::StoryEditor
