/*
 * Builds the ports of the story's node kinds, reads their authored fields and follows their
 * connections. Loading goes in steps: the constructor makes the fixed ports, ReadFields takes in
 * ids and texts, and ResolveReferences swaps the ids for the island's objects or throws. In play,
 * GetConnectedNodeIDs looks ahead without moving, while MoveNext enters the node behind a port.
 * Ports are found again by name, so the code that makes a port and the code that follows it must
 * use the same name.
 */
#include "island/story/story_nodes.h"

#include "foundation/data/building_data.h"
#include "foundation/data/building_skin_data.h"
#include "foundation/data/content_json.h"
#include "foundation/data/inhabitant_data.h"
#include "foundation/data/island_data.h"
#include "platform/engine/log.h"
#include "platform/nodegraph/node_port.h"
#include "platform/nodegraph/node_types.h"

namespace Mirelo::StoryEditor::Nodes {

namespace {

constexpr const char* kEnter = "enter";
constexpr const char* kExit = "exit";

// A negative id means an unconnected port and gives an empty list. 0 is a real node id, so it
// gives {0}.
std::vector<int> OneOrNone(int id) { return id >= 0 ? std::vector<int>{id} : std::vector<int>{}; }

}  // namespace

DialogueNode::DialogueNode() : StoryNode(NodeType::Dialogue) {
    AddStaticInput(kEnter);
    AddStaticOutput(kExit);
}

std::vector<int> DialogueNode::GetConnectedNodeIDs() const {
    return OneOrNone(FirstConnectedId(GetOutputPort(kExit)));
}

bool DialogueNode::MoveNext(int) { return EnterFirstConnection(GetOutputPort(kExit)); }

// The island is not at hand yet, so only the speaker's id is kept. Fields that are no object leave
// the defaults.
void DialogueNode::ReadFields(const Json::Value& fields) {
    if (!fields.is_object()) return;
    Data::ContentJson::Read(fields, "inhabitant", _inhabitantId);
    Data::ContentJson::Read(fields, "dialogueKey", dialogueKey);
}

void DialogueNode::ResolveReferences(const Data::IslandData& island) {
    // 0 stands for a line without a speaker and leaves the pointer null; any other id must exist
    // on the island.
    if (_inhabitantId == 0) return;
    inhabitant = island.FindInhabitant(_inhabitantId);
    if (!inhabitant)
        throw Json::JsonMappingError(
            "inhabitant", "the island has no inhabitant " + std::to_string(_inhabitantId));
}

// No outputs yet: their number is known only once the options are.
OptionNode::OptionNode() : StoryNode(NodeType::Option) { AddStaticInput(kEnter); }

std::string OptionNode::ExitPortName(int index) { return "exits " + std::to_string(index); }

// Connections belong to the index, not to the text. Going from three options to two keeps "exits
// 0" and "exits 1" with their connections and removes "exits 2".
void OptionNode::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    MatchPortsToOptions(true);
}

void OptionNode::MatchPortsToOptions(bool removeExtra) {
    for (int i = 0; i < int(_options.size()); ++i)
        if (!GetOutputPort(ExitPortName(i)))
            AddDynamicOutput(ExitPortName(i), NodeGraph::ConnectionType::Single);
    if (!removeExtra) return;
    // Stops at the first name that has no port, so the exits must be numbered without gaps. With
    // four ports and two options it removes "exits 2" and "exits 3", then ends at "exits 4".
    for (int i = int(_options.size());; ++i)
        if (!RemoveDynamicPort(ExitPortName(i))) break;
}

std::vector<int> OptionNode::GetConnectedNodeIDs() const {
    std::vector<int> ids;
    for (int i = 0; i < int(_options.size()); ++i) {
        int next = FirstConnectedId(GetOutputPort(ExitPortName(i)));
        // One open port empties the whole list, so that position i always belongs to option i. If
        // option 0 were merely left out, option 1's node would sit at position 0.
        if (next < 0) {
            Engine::Log::Info("Node id: " + std::to_string(id()) + " has empty port");
            return {};
        }
        ids.push_back(next);
    }
    return ids;
}

// The index is the option's position, not a node id: 1 follows "exits 1".
bool OptionNode::MoveNext(int selectIndex) {
    return EnterFirstConnection(GetOutputPort(ExitPortName(selectIndex)));
}

// Even fields that are no object go on to the port matching. Ports past the last option are kept
// here, unlike in SetOptions.
void OptionNode::ReadFields(const Json::Value& fields) {
    if (fields.is_object()) {
        Data::ContentJson::Read(fields, "hasQuestion", hasQuestion);
        Data::ContentJson::Read(fields, "questionKey", questionKey);
        Data::ContentJson::Read(fields, "options", _options);
    }
    // Ports the file left out are made here, before its connections are.
    MatchPortsToOptions(false);
}

AddBuildingSkinActionNode::AddBuildingSkinActionNode()
    : StoryNode(NodeType::AddBuildingSkinAction) {
    AddStaticInput(kEnter);
    AddStaticOutput(kExit);
}

// Changes the ids only; building and buildingSkin keep their old objects until ResolveReferences
// runs again.
void AddBuildingSkinActionNode::SetGrant(int buildingId, int buildingSkinId) {
    _buildingId = buildingId;
    _buildingSkinId = buildingSkinId;
}

std::vector<int> AddBuildingSkinActionNode::GetConnectedNodeIDs() const {
    return OneOrNone(FirstConnectedId(GetOutputPort(kExit)));
}

bool AddBuildingSkinActionNode::MoveNext(int) { return EnterFirstConnection(GetOutputPort(kExit)); }

void AddBuildingSkinActionNode::ReadFields(const Json::Value& fields) {
    if (!fields.is_object()) return;
    Data::ContentJson::Read(fields, "building", _buildingId);
    Data::ContentJson::Read(fields, "buildingSkin", _buildingSkinId);
}

// Unlike a speaker, the building is required, so an id left at 0 throws unless the island has a
// building 0. The skin is looked up within that building, so the same skin id under another
// building does not count.
void AddBuildingSkinActionNode::ResolveReferences(const Data::IslandData& island) {
    building = island.FindBuilding(_buildingId);
    if (!building)
        throw Json::JsonMappingError("building",
                                     "the island has no building " + std::to_string(_buildingId));
    buildingSkin = building->FindSkin(_buildingSkinId);
    if (!buildingSkin)
        throw Json::JsonMappingError("buildingSkin", "building " + std::to_string(_buildingId) +
                                                         " has no skin " +
                                                         std::to_string(_buildingSkinId));
}

}  // namespace Mirelo::StoryEditor::Nodes

namespace Mirelo::StoryEditor {

void StoryNodes::Register() {
    NodeGraph::NodeTypes::Register<Nodes::DialogueNode>("DialogueNode");
    NodeGraph::NodeTypes::Register<Nodes::OptionNode>("OptionNode");
    NodeGraph::NodeTypes::Register<Nodes::AddBuildingSkinActionNode>("AddBuildingSkinActionNode");
}

}  // namespace Mirelo::StoryEditor
