// A story node whose type no code has registered: what the content names
// where the island's story node classes are not linked in (tools, tests of
// the lower layers). It keeps the authored type name, the authored fields
// (Node::fields()) and every port the graph's connections use, so the graph
// keeps its shape and can be walked generically.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/data/story_node.h"

namespace Mirelo::StoryEditor {

class GenericStoryNode : public StoryNode {
  public:
    GenericStoryNode() : StoryNode(NodeType::None) {}

    // The name it is registered under with NodeGraph::NodeTypes.
    static constexpr std::string_view kTypeName = "GenericStoryNode";

    // The type the content names, e.g. "DialogueNode".
    const std::string& authoredType() const { return _authoredType; }

    // The first connection of each output, in port order.
    std::vector<int> GetConnectedNodeIDs() const override;
    // Logs a warning and ends the walk.
    bool MoveNext(int selectIndex) override;

  private:
    friend class StoryGraph;
    std::string _authoredType;
};

}  // namespace Mirelo::StoryEditor
