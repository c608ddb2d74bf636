// StoryGraph: one authored story of an island, a node graph whose own field
// `storyGid` is the story's gid, under which the island's save record keeps
// the story's progress. This layer defines only that; the island's story code
// adds the rest:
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
// with "storyGid" in the graph's "fields".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data/generic_story_node.h"
#include "platform/assets/fwd.h"
#include "platform/nodegraph/graph.h"

namespace Mirelo::StoryEditor {

class StoryGraph : public NodeGraph::Graph {
  public:
    // Builds the graph object from JSON already prepared for loading (unknown
    // node types replaced); what it throws fails the load.
    using Factory =
        std::function<std::unique_ptr<StoryGraph>(const Json::Value& prepared, std::string name)>;

    int storyGid = 0;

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
};

}  // namespace Mirelo::StoryEditor
