/*
 * Composes messages such as "Graph 'broken', node 2: ...", leaving out the node part when there is
 * no id.
 */
#include "platform/nodegraph/graph_error.h"

namespace NodeGraph {

namespace {
std::string Compose(const std::string& graph, std::optional<int> node, std::string_view detail) {
    std::string text = "Graph '" + graph + "'";
    if (node) text += ", node " + std::to_string(*node);
    return text + ": " + std::string(detail);
}
}  // namespace

// The base is initialised first, so Compose reads graphName before it is moved into the member.
GraphError::GraphError(std::string graphName, std::optional<int> nodeId, std::string_view detail)
    : std::runtime_error(Compose(graphName, nodeId, detail)),
      _graphName(std::move(graphName)),
      _nodeId(nodeId) {}

}  // namespace NodeGraph
