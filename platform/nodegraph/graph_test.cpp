/*
 * Builds small graphs in memory and checks ports, connections and node ids through the public
 * calls. The fixture registers the test node classes and names the graph; the tests then add
 * nodes, by class or by registered type name, and take ports by name. Connection tests look at the
 * far port as well as the near one, since a connection is stored on both and the two lists must
 * agree. Failure cases expect GraphError and then check that the graph is as it was before the
 * refused call.
 */
#include "platform/nodegraph/graph.h"

#include <gtest/gtest.h>

#include "platform/nodegraph/test_nodes.h"

namespace NodeGraph {
namespace {

using Testing::TestDialogue;
using Testing::TestOption;

// Member order matters: types is built before graph and destroyed after it, so the class names
// stay registered for as long as the graph lives.
struct GraphTest : ::testing::Test {
    Testing::TestNodeTypes types;
    Graph graph;
    GraphTest() { graph.SetName("edit"); }
};

TEST_F(GraphTest, AClassDeclaresItsStaticPortsFoundByNameAndDirection) {
    auto& node = graph.AddNode<TestDialogue>();
    ASSERT_NE(node.GetInputPort("enter"), nullptr);
    EXPECT_EQ(node.GetOutputPort("enter"), nullptr);
    EXPECT_EQ(node.GetInputPort("exit"), nullptr);
    NodePort* exit = node.GetPort("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->IsOutput());
    EXPECT_TRUE(exit->IsStatic());
    EXPECT_EQ(&exit->node(), &node);
    // TestDialogue declares no such port, and asking for a missing name gives null and does not
    // throw.
    EXPECT_EQ(node.GetPort("exits 0"), nullptr);
    EXPECT_EQ(node.typeName(), "TestDialogue");
}

TEST_F(GraphTest, ConnectionsKeepTheirOrderOnBothEnds) {
    auto& a = graph.AddNode<TestDialogue>();
    auto& b = graph.AddNode<TestDialogue>();
    auto& c = graph.AddNode<TestDialogue>();
    NodePort& exit = *a.GetOutputPort("exit");
    // c is connected before b although b was created first, so the order checked below can come
    // only from the order of the Connect calls.
    exit.Connect(*c.GetInputPort("enter"));
    b.GetInputPort("enter")->Connect(exit);  // either way round
    exit.Connect(*c.GetInputPort("enter"));  // again: no second connection

    ASSERT_EQ(exit.ConnectionCount(), 2u);
    EXPECT_EQ(exit.Connection(), c.GetInputPort("enter"));
    EXPECT_EQ(exit.Connection(1), b.GetInputPort("enter"));
    EXPECT_EQ(exit.Connection(2), nullptr);
    EXPECT_EQ(b.GetInputPort("enter")->Connection(), &exit);
    EXPECT_TRUE(exit.IsConnectedTo(*b.GetInputPort("enter")));

    // Disconnecting from one end must empty the list at c too. The remaining connection to b then
    // moves from index 1 to index 0.
    EXPECT_TRUE(exit.Disconnect(*c.GetInputPort("enter")));
    EXPECT_FALSE(c.GetInputPort("enter")->IsConnected());
    EXPECT_EQ(exit.GetConnections(), std::vector<NodePort*>{b.GetInputPort("enter")});
}

TEST_F(GraphTest, ASinglePortReplacesItsConnection) {
    auto& option = graph.AddNode<TestOption>();
    auto& yes = graph.AddNode<TestDialogue>();
    auto& no = graph.AddNode<TestDialogue>();
    NodePort& out = option.AddDynamicOutput("exits 0", ConnectionType::Single);
    out.Connect(*yes.GetInputPort("enter"));
    // The Single output drops its link to yes before taking no, so the count stays at 1. The
    // "enter" ports are Multiple, so the replacement is caused by the output alone.
    out.Connect(*no.GetInputPort("enter"));
    ASSERT_EQ(out.ConnectionCount(), 1u);
    EXPECT_EQ(out.Connection(), no.GetInputPort("enter"));
    EXPECT_FALSE(yes.GetInputPort("enter")->IsConnected());
}

TEST_F(GraphTest, ARefusedConnectionNamesTheGraphAndTheNode) {
    auto& a = graph.AddNode<TestDialogue>();
    auto& b = graph.AddNode<TestDialogue>();
    Graph other;
    // Both a and stranger are the first node of their graph and so have id 0. Only the graph they
    // belong to tells them apart.
    auto& stranger = other.AddNode<TestDialogue>();
    struct Case {
        NodePort* from;
        NodePort* to;
    };
    // The cases meet the checks in Connect one by one: two outputs, a port with itself, and a port
    // of another graph. The error carries the graph and node of the port Connect was called on,
    // which is why a is on the left each time.
    for (Case c : {Case{a.GetOutputPort("exit"), b.GetOutputPort("exit")},
                   Case{a.GetInputPort("enter"), a.GetInputPort("enter")},
                   Case{a.GetOutputPort("exit"), stranger.GetInputPort("enter")}}) {
        try {
            c.from->Connect(*c.to);
            ADD_FAILURE() << "connected " << c.from->name() << " to " << c.to->name();
        } catch (const GraphError& error) {
            EXPECT_EQ(error.graphName(), "edit");
            EXPECT_EQ(error.nodeId(), a.id());
        }
    }
    // Connect throws before it changes a list, so the refused calls leave nothing behind.
    EXPECT_FALSE(a.GetOutputPort("exit")->IsConnected());
}

TEST_F(GraphTest, DynamicPortsAreAddedAndRemovedByName) {
    auto& option = graph.AddNode<TestOption>();
    auto& target = graph.AddNode<TestDialogue>();
    option.AddDynamicOutput("exits 0", ConnectionType::Single);
    option.AddDynamicOutput("exits 1", ConnectionType::Single)
        .Connect(*target.GetInputPort("enter"));
    // Port names are unique in a node whatever the direction or kind: "exits 0" clashes with a
    // dynamic port and "enter" with the static input.
    EXPECT_THROW(option.AddDynamicOutput("exits 0"), GraphError);
    EXPECT_THROW(option.AddDynamicInput("enter"), GraphError);

    auto dynamic = option.DynamicPorts();
    ASSERT_EQ(dynamic.size(), 2u);
    EXPECT_EQ(dynamic[0]->name(), "exits 0");
    // One static input and two dynamic outputs make 3 ports, 2 of them outputs.
    EXPECT_EQ(option.Ports().size(), 3u);
    EXPECT_EQ(option.Outputs().size(), 2u);

    EXPECT_FALSE(option.RemoveDynamicPort("enter"));  // static
    // This port is still connected, so its removal must also take it out of the list held by
    // target, as checked two lines down.
    EXPECT_TRUE(option.RemoveDynamicPort("exits 1"));
    EXPECT_FALSE(option.RemoveDynamicPort("exits 1"));
    EXPECT_FALSE(target.GetInputPort("enter")->IsConnected());
    EXPECT_EQ(option.GetOutputPort("exits 1"), nullptr);
    option.ClearDynamicPorts();
    EXPECT_TRUE(option.DynamicPorts().empty());
    EXPECT_NE(option.GetInputPort("enter"), nullptr);
}

TEST_F(GraphTest, NodesAddedByTypeNameTakeIdsThatAreNeverGivenAgain) {
    Node& first = graph.AddNode("TestDialogue");
    Node& second = graph.AddNode("TestOption");
    Node& third = graph.AddNode("TestDialogue");
    // The cast shows that the registry created the derived class belonging to the name.
    EXPECT_NE(dynamic_cast<TestOption*>(&second), nullptr);
    first.GetOutputPort("exit")->Connect(*second.GetInputPort("enter"));

    EXPECT_TRUE(graph.RemoveNode(second));
    EXPECT_FALSE(first.GetOutputPort("exit")->IsConnected());
    // Ids were 0, 1 and 2. With 1 gone, the node with id 2 sits at index 1, so an id must not be
    // used as an index. The next id stays 3 and the gap is not filled.
    ASSERT_EQ(graph.nodes().size(), 2u);
    EXPECT_EQ(graph.nodes()[0]->id(), 0);
    EXPECT_EQ(graph.nodes()[1]->id(), 2);
    EXPECT_EQ(graph.GetNode(2), &third);
    EXPECT_EQ(graph.GetNode(1), nullptr);
    EXPECT_EQ(graph.nextNodeId(), 3);
    EXPECT_EQ(graph.AddNode<TestDialogue>().id(), 3);

    try {
        graph.AddNode("Missing");
        ADD_FAILURE();
    } catch (const GraphError& error) {
        EXPECT_NE(std::string(error.what()).find("'Missing'"), std::string::npos);
    }
    // Nodes 0, 2 and 3 remain: the failed AddNode added nothing.
    EXPECT_EQ(graph.nodes().size(), 3u);
}

}  // namespace
}  // namespace NodeGraph
