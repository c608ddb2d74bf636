/*
 * Lets a graph be followed through nodes of unregistered types, but not played past them. Outputs
 * whose first connected id is negative are skipped, so the id list can be shorter than the outputs
 * and its positions need not match them.
 */
#include "foundation/data/generic_story_node.h"

#include "platform/engine/log.h"
#include "platform/nodegraph/node_port.h"

namespace Mirelo::StoryEditor {

std::vector<int> GenericStoryNode::GetConnectedNodeIDs() const {
    std::vector<int> ids;
    for (const NodeGraph::NodePort* port : Outputs())
        if (int next = FirstConnectedId(port); next >= 0) ids.push_back(next);
    return ids;
}

bool GenericStoryNode::MoveNext(int) {
    Engine::Log::Warning("Story node " + std::to_string(id()) + " of type " + _authoredType +
                         " has no class; the story stops there");
    return false;
}

}  // namespace Mirelo::StoryEditor
