// StoryNode: the base of every node of a story graph: its kind, the walk's
// step to the next node and the ids of the nodes that follow it. The island's
// story code defines the concrete kinds (dialogue, option, skin action) and
// registers them with NodeGraph::NodeTypes; a node's id is the node-graph id,
// given once when the node is created and never reused.
#pragma once

#include <vector>

#include "platform/nodegraph/node.h"

namespace Mirelo::Data {
class IslandData;
}

namespace Mirelo::StoryEditor {

class StoryGraph;

enum class NodeType { None = 0, Dialogue = 1, Option = 2, AddBuildingSkinAction = 3 };

class StoryNode : public NodeGraph::Node {
  public:
    NodeType type() const { return _type; }

    // The story graph that holds the node; null when it sits in a plain graph.
    StoryGraph* storyGraph() const;

    // Makes this node the one the story begins with.
    void SetAsRootNode();
    // Makes this node the graph's current node.
    void OnEnter();

    // The ids of the nodes that follow this one.
    virtual std::vector<int> GetConnectedNodeIDs() const = 0;
    bool MoveNext() { return MoveNext(0); }
    // Moves the graph's walk on to the next node; false (with a warning) when
    // the output taken has no connection, which is how a story ends.
    virtual bool MoveNext(int selectIndex) = 0;

    // Binds the ids the node's fields name to the island's own objects. Throws
    // Json::JsonMappingError naming the field when the island lacks one.
    virtual void ResolveReferences(const Data::IslandData& island);

  protected:
    explicit StoryNode(NodeType type) : _type(type) {}

    // The node at the other end of `port`'s first connection becomes current.
    bool EnterFirstConnection(const NodeGraph::NodePort* port);
    // The id at the other end of `port`'s first connection; -1 when none.
    static int FirstConnectedId(const NodeGraph::NodePort* port);

  private:
    NodeType _type;
};

}  // namespace Mirelo::StoryEditor
