// GraphError: a graph that cannot be loaded or an edit the graph refuses.
// The message names the graph and, where one is at fault, the node.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace NodeGraph {

class GraphError : public std::runtime_error {
  public:
    GraphError(std::string graphName, std::optional<int> nodeId, std::string_view detail);

    const std::string& graphName() const { return _graphName; }
    // The node at fault; nullopt for faults of the graph as a whole.
    std::optional<int> nodeId() const { return _nodeId; }

  private:
    std::string _graphName;
    std::optional<int> _nodeId;
};

}  // namespace NodeGraph
