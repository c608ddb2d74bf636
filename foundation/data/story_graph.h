// StoryGraph: one authored story of an island, a node graph of StoryNodes.
// Its own fields: `storyGid`, the story's gid, under which the island's save
// record keeps the story's progress; the inhabitant and the building level the
// story waits for; the node it starts with. It carries one walk at a time (the
// current node lives on the graph). The ids of the nodes a walk passes, in
// order, are the player's choices. The island's story code adds the rest:
//   - its node classes, registered with NodeGraph::NodeTypes under the type
//     names the content uses ("DialogueNode", "OptionNode",
//     "AddBuildingSkinActionNode");
//   - optionally its own graph class derived from StoryGraph, made for every
//     story that loads after SetFactory(StoryGraph::FactoryFor<Derived>()).
// A node whose type is not registered when the graph loads becomes a
// GenericStoryNode (one warning per graph names the missing types), so
// content loads before, or without, the island's code.
//
// The JSON form is the node-graph library's (platform/nodegraph/graph.h),
// with the graph's "fields": {"storyGid": 1, "islandId": 1, "startNodeId": 0,
// "inhabitantRequirement": <inhabitant id>, "buildingRequirement":
// {"building": <building id>, "requiredLevel": 2}}. The requirements are bound
// to the island's objects when the island loads (ResolveReferences).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data/generic_story_node.h"
#include "foundation/data/story_node.h"
#include "platform/assets/fwd.h"
#include "platform/nodegraph/graph.h"

namespace Mirelo::Data {
class BuildingData;
class InhabitantData;
class IslandData;
}  // namespace Mirelo::Data

namespace Mirelo::StoryEditor {

struct BuildingRequirement {
    // Null when none is authored.
    std::shared_ptr<Data::BuildingData> building;
    int requiredLevel = 0;
};

class StoryGraph : public NodeGraph::Graph {
  public:
    // Builds the graph object from JSON already prepared for loading (unknown
    // node types replaced); what it throws fails the load.
    using Factory =
        std::function<std::unique_ptr<StoryGraph>(const Json::Value& prepared, std::string name)>;

    int storyGid = 0;
    // Null when none is authored, or before the island has bound it.
    std::shared_ptr<Data::InhabitantData> inhabitantRequirement;
    BuildingRequirement buildingRequirement;
    // Authored; the game does not read it.
    int islandId = 0;

    // The ids the requirements name (0 when none is authored).
    int inhabitantRequirementId() const { return _inhabitantRequirementId; }
    int requiredBuildingId() const { return _requiredBuildingId; }

    int StartNodeId() const { return _startNodeId; }
    void SetRootNode(int id) { _startNodeId = id; }
    // Nodes ever created in this graph: the id the next node gets.
    int CreatedNodeCount() const { return nextNodeId(); }

    // The node the running walk stands on; null before StartStory or when the
    // graph has no start node.
    StoryNode* currentNode() const;
    void SetCurrentNode(StoryNode* node);

    // The walk: StartStory puts it on the start node; NextNode(choice) moves
    // on (0 after a dialogue or skin action, the option's index after an
    // option) and answers false when the story has ended there.
    void StartStory();
    void NextNode();
    bool NextNode(int selectIndex);

    // The first story node with that id; null when none.
    StoryNode* GetStoryNodeById(int nodeId) const;

    // "event_{0}_name" and "event_{0}_description" with the story gid.
    std::string GetStoryNameKey() const;
    std::string GetStoryDescriptionKey() const;

    // {"start_node", "character_id", "nodes": [{"id", "next_nodes"}]}, compact.
    std::string ConvertToJson() const;

    // Binds the requirements and every node's references to the island's
    // objects. Throws Json::JsonMappingError naming the member when the
    // island lacks one.
    void ResolveReferences(const Data::IslandData& island);

    // The nodes that loaded without their class.
    std::vector<GenericStoryNode*> GenericNodes() const;

    // Loading: throws NodeGraph::GraphError naming the graph when the JSON
    // does not fit (a storyGid that is no 32-bit integer included).
    static std::unique_ptr<StoryGraph> FromValue(const Json::Value& value, std::string name);
    static std::unique_ptr<StoryGraph> Load(std::string_view text, std::string name);
    // As a data asset of its own (a story kept in its own file).
    static std::shared_ptr<StoryGraph> LoadAsset(const Assets::AssetSource& source);

    // Process-wide; an empty factory makes plain StoryGraphs again.
    static void SetFactory(Factory factory);
    template <class G>
    static Factory FactoryFor() {
        static_assert(std::is_base_of_v<StoryGraph, G>,
                      "story graph classes derive from StoryGraph");
        return [](const Json::Value& prepared, std::string name) -> std::unique_ptr<StoryGraph> {
            return NodeGraph::Graph::FromValue<G>(prepared, std::move(name));
        };
    }

  private:
    void ReadOwnFields();

    int _startNodeId = 0;
    std::optional<int> _currentNodeId;
    int _inhabitantRequirementId = 0;
    int _requiredBuildingId = 0;
};

}  // namespace Mirelo::StoryEditor
