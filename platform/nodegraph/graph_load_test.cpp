/*
 * Tests loading graphs from a story file, from a subtree of another document and from broken JSON.
 * The first two check that ids, ports and connection order survive the load; the parameterised
 * test expects each broken input to raise a GraphError with the right graph name, node id and
 * message. The tests share a fixture that holds the test node types while each one runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/file_util.h"
#include "platform/nodegraph/graph.h"
#include "platform/nodegraph/test_nodes.h"

namespace NodeGraph {
namespace {

using Testing::TestDialogue;
using Testing::TestOption;
using Testing::TestStory;

struct GraphLoadTest : ::testing::Test {
    Testing::TestNodeTypes types;
};

TEST_F(GraphLoadTest, AStoryFileLoadsItsNodesPortsAndConnectionsInOrder) {
    auto text = Engine::ReadFileText(std::string(MIRELO_NODEGRAPH_TESTDATA) + "/story.json");
    // Stops the test here when the file cannot be read, before text is dereferenced.
    ASSERT_TRUE(text);
    auto story = Graph::Load<TestStory>(*text, "story_301");

    EXPECT_EQ(story->name(), "story_301");
    EXPECT_EQ(story->storyGid, 301);
    EXPECT_EQ(story->nextNodeId(), 7);
    ASSERT_EQ(story->nodes().size(), 5u);
    std::vector<int> ids;
    for (Node* node : story->nodes())
        ids.push_back(node->id());
    // The ids have gaps, so an id is not a position: node 6 is the fifth in the list.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 4, 6}));

    auto* start = dynamic_cast<TestDialogue*>(story->GetNode(0));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->dialogueKey, "story_301_line_0");
    EXPECT_EQ(start->speaker, 12);
    // The node keeps its raw JSON beside the members read from it, so both must show 12.
    EXPECT_EQ(start->fields()["speaker"], 12);
    // The first authored connection is the one an exit follows.
    NodePort& exit = *start->GetOutputPort("exit");
    ASSERT_EQ(exit.ConnectionCount(), 2u);
    EXPECT_EQ(exit.Connection(0)->node().id(), 1);
    EXPECT_EQ(exit.Connection(1)->node().id(), 6);

    auto* option = dynamic_cast<TestOption*>(story->GetNode(1));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->options, (std::vector<std::string>{"story_301_yes", "story_301_no"}));
    EXPECT_EQ(option->position.x, 240);
    NodePort* second = option->GetOutputPort("exits 1");
    ASSERT_NE(second, nullptr);
    // This port comes from the file's "dynamicPorts", not from the class, and the connections
    // could find it only because it was added before they were read.
    EXPECT_TRUE(second->IsDynamic());
    EXPECT_EQ(second->connectionType(), ConnectionType::Single);
    EXPECT_EQ(second->Connection()->node().id(), 4);
    EXPECT_EQ(option->GetOutputPort("exits 0")->Connection()->node().id(), 2);

    // Paths join: the end has three inputs, in authored order.
    NodePort& end = *story->GetNode(6)->GetInputPort("enter");
    ASSERT_EQ(end.ConnectionCount(), 3u);
    // The order 0, 4, 2 follows the connections list; sorting by node id would give 0, 2, 4.
    EXPECT_EQ(end.Connection(0)->node().id(), 0);
    EXPECT_EQ(end.Connection(1)->node().id(), 4);
    EXPECT_EQ(end.Connection(2)->node().id(), 2);

    // A node added in code after loading takes the stored next id, above the highest loaded id of
    // 6.
    EXPECT_EQ(story->AddNode<TestDialogue>().id(), 7);
}

TEST_F(GraphLoadTest, AGraphEmbeddedInAnotherDocumentLoadsFromItsTree) {
    Json::Value island = Json::Parse(R"({"storyGraphs": [{"nodes": [{"id": 3,
        "type": "TestDialogue"}]}]})");
    // Passes part of a parsed tree directly, with no second parse; the name is free text used in
    // messages.
    auto graph = Graph::FromValue(island["storyGraphs"][0], "island_1/story 0");
    ASSERT_EQ(graph->nodes().size(), 1u);
    EXPECT_EQ(graph->nodes()[0]->id(), 3);
    // No "nextNodeId" is given, so it is the highest id plus one: 3 + 1.
    EXPECT_EQ(graph->nextNodeId(), 4);
    EXPECT_TRUE(graph->fields().empty());
}

// One broken input and the error it must give. node is nullopt when the fault lies with the graph
// as a whole, and mentions is a piece of text the message must contain.
struct BrokenGraph {
    const char* what;
    std::string json;
    std::optional<int> node;
    const char* mentions;
};

// Deriving from GraphLoadTest keeps the test node types in place for each case, so a case fails
// for its own fault and not for an unknown type.
class BrokenGraphTest : public GraphLoadTest, public ::testing::WithParamInterface<BrokenGraph> {};

TEST_P(BrokenGraphTest, FailsNamingTheGraphAndTheNode) {
    const BrokenGraph& c = GetParam();
    try {
        // The returned graph is dropped, since only the throw matters.
        Graph::Load<TestStory>(c.json, "broken");
        ADD_FAILURE() << c.what << " loaded";
    } catch (const GraphError& error) {
        std::string message = error.what();
        EXPECT_EQ(error.graphName(), "broken");
        EXPECT_EQ(error.nodeId(), c.node) << message;
        // rfind with position 0 can match only at the start, so this checks the message's prefix.
        EXPECT_EQ(message.rfind("Graph 'broken'", 0), 0u) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

// Two nodes without the enclosing braces, so a case can add "connections" or "nextNodeId" and
// close the object itself.
constexpr const char* kTwo = R"("nodes": [{"id": 0, "type": "TestDialogue"},
                                         {"id": 1, "type": "TestDialogue"}])";

// The expected node is the one the message is about, even if it does not exist: a connection to
// missing node 9 reports 9, while a misspelt output on node 0 reports 0. In the "next id taken"
// case the highest id is 1, so a "nextNodeId" of 1 is refused as a fault of the whole graph.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGraphTest,
    ::testing::Values(
        BrokenGraph{"not JSON", R"({"nodes": [)", std::nullopt, "not JSON"},
        BrokenGraph{"not an object", "[]", std::nullopt, "JSON object"},
        BrokenGraph{"no id", R"({"nodes": [{"type": "TestDialogue"}]})", std::nullopt,
                    "nodes[0] has no id"},
        BrokenGraph{"repeated id",
                    R"({"nodes": [{"id": 2, "type": "TestDialogue"},
                                  {"id": 2, "type": "TestOption"}]})",
                    2, "two nodes"},
        BrokenGraph{"unknown type", R"({"nodes": [{"id": 5, "type": "Speech"}]})", 5, "'Speech'"},
        BrokenGraph{
            "missing node",
            (std::string("{") + kTwo +
             R"(, "connections": [{"from": 0, "output": "exit", "to": 9, "input": "enter"}]})"),
            9, "connections[0]"},
        BrokenGraph{
            "missing port",
            (std::string("{") + kTwo +
             R"(, "connections": [{"from": 0, "output": "exitt", "to": 1, "input": "enter"}]})"),
            0, "no output named 'exitt'"},
        BrokenGraph{
            "input used as output",
            (std::string("{") + kTwo +
             R"(, "connections": [{"from": 1, "output": "enter", "to": 0, "input": "exit"}]})"),
            1, "no output named 'enter'"},
        BrokenGraph{
            "node fields of the wrong shape",
            R"({"nodes": [{"id": 0, "type": "TestDialogue", "fields": {"speaker": "Ana"}}]})", 0,
            "speaker"},
        BrokenGraph{"a node's own check",
                    R"({"nodes": [{"id": 4, "type": "TestOption", "fields": {"options": ["a"]}}]})",
                    4, "option 0 has no port"},
        BrokenGraph{"dynamic port over a static one",
                    R"({"nodes": [{"id": 0, "type": "TestDialogue",
                        "dynamicPorts": [{"name": "exit", "direction": "output"}]}]})",
                    0, "already has a port named 'exit'"},
        BrokenGraph{"bad port direction",
                    R"({"nodes": [{"id": 0, "type": "TestOption",
                        "dynamicPorts": [{"name": "exits 0", "direction": "out"}]}]})",
                    0, "direction"},
        BrokenGraph{"next id taken", (std::string("{") + kTwo + R"(, "nextNodeId": 1})"),
                    std::nullopt, "nextNodeId"},
        BrokenGraph{"graph fields of the wrong shape", R"({"fields": {"storyGid": "301"}})",
                    std::nullopt, "storyGid"}));

}  // namespace
}  // namespace NodeGraph
