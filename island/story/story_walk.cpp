/*
 * Records the id of each node a run enters, so that GrantedSkins can later look the ids up without
 * walking the graph again.
 */
#include "island/story/story_walk.h"

namespace Mirelo::StoryEditor {

StoryWalk::StoryWalk(std::shared_ptr<StoryGraph> graph) : _graph(std::move(graph)) {}

bool StoryWalk::Start() {
    _choices.clear();
    if (!_graph) return false;
    _graph->StartStory();
    StoryNode* start = _graph->currentNode();
    if (!start) return false;
    _choices.push_back(start->id());
    return true;
}

// The id is added after the move: from start node 3 to node 5 the choices become {3, 5}. A failed
// move adds nothing.
bool StoryWalk::Next(int choice) {
    if (!_graph || !_graph->NextNode(choice)) return false;
    _choices.push_back(_graph->currentNode()->id());
    return true;
}

std::vector<const Nodes::AddBuildingSkinActionNode*> StoryWalk::GrantedSkins(
    const StoryGraph& graph, const std::vector<int>& playerChoices) {
    std::vector<const Nodes::AddBuildingSkinActionNode*> granted;
    // The cast gives null for other node kinds, which drops them. An id stored twice yields its
    // action twice.
    for (int id : playerChoices)
        if (auto* action = dynamic_cast<const Nodes::AddBuildingSkinActionNode*>(
                graph.GetStoryNodeById(id)))
            granted.push_back(action);
    return granted;
}

}  // namespace Mirelo::StoryEditor
