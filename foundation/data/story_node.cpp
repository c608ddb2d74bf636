/*
 * Ties nodes to the graph that holds them: entering a node stores it as the graph's current one,
 * and a step looks through a port to the node behind it and enters that.
 */
#include "foundation/data/story_node.h"

#include "foundation/data/story_graph.h"
#include "platform/engine/log.h"
#include "platform/nodegraph/node_port.h"

namespace Mirelo::StoryEditor {

StoryGraph* StoryNode::storyGraph() const { return dynamic_cast<StoryGraph*>(&graph()); }

void StoryNode::SetAsRootNode() {
    if (StoryGraph* owner = storyGraph()) owner->SetRootNode(id());
}

void StoryNode::OnEnter() {
    if (StoryGraph* owner = storyGraph()) owner->SetCurrentNode(this);
}

void StoryNode::ResolveReferences(const Data::IslandData&) {}

bool StoryNode::EnterFirstConnection(const NodeGraph::NodePort* port) {
    const NodeGraph::NodePort* other = port ? port->Connection(0) : nullptr;
    auto* next = other ? dynamic_cast<StoryNode*>(&other->node()) : nullptr;
    // Covers a null port, a port without a connection and a neighbour that is no StoryNode; the
    // current node then stays as it was.
    if (!next) {
        Engine::Log::Warning("Node isn't connected");
        return false;
    }
    next->OnEnter();
    return true;
}

int StoryNode::FirstConnectedId(const NodeGraph::NodePort* port) {
    const NodeGraph::NodePort* other = port ? port->Connection(0) : nullptr;
    return other ? other->node().id() : -1;
}

}  // namespace Mirelo::StoryEditor
