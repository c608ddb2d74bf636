// Forward declarations of the node-graph library.
#pragma once

namespace NodeGraph {

class Graph;
class Node;
class NodePort;
class NodeTypes;
class GraphError;
enum class PortDirection;
enum class ConnectionType;

}  // namespace NodeGraph
