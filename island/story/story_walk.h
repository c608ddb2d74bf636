// StoryWalk: one run through a story graph as the dialogue screen drives it,
// keeping the player's choices (the ids of the nodes that became current,
// from the start node on), and the replay of stored choices that finds the
// building skins a story granted.
#pragma once

#include <memory>
#include <vector>

#include "foundation/data/story_graph.h"
#include "island/story/story_nodes.h"

namespace Mirelo::StoryEditor {

class StoryWalk {
  public:
    explicit StoryWalk(std::shared_ptr<StoryGraph> graph);

    // Puts the graph on its start node and begins the choices with its id.
    // False, with no choices, when the graph has no start node.
    bool Start();
    // Moves on with `choice` (0 after a dialogue or skin action, the option's
    // index after an option); false when the story ended on the current node.
    bool Next(int choice = 0);

    StoryNode* currentNode() const { return _graph ? _graph->currentNode() : nullptr; }
    const std::vector<int>& playerChoices() const { return _choices; }
    const std::shared_ptr<StoryGraph>& graph() const { return _graph; }

    // The skin actions among the nodes of stored choices, in choice order;
    // ids no node carries are skipped.
    static std::vector<const Nodes::AddBuildingSkinActionNode*> GrantedSkins(
        const StoryGraph& graph, const std::vector<int>& playerChoices);

  private:
    std::shared_ptr<StoryGraph> _graph;
    std::vector<int> _choices;
};

}  // namespace Mirelo::StoryEditor
