/*
 * Loads small stories from JSON text and checks what comes out: which node class each type name
 * yields, which connections survive, how many warnings are logged and which errors are thrown. One
 * story text serves both the node test and the factory test, with one of its three type names
 * registered by the fixture. The fixture changes process-wide state, the type registry and the
 * graph factory, and undoes both in its destructor so that no test inherits them from another.
 */
#include "foundation/data/story_graph.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/nodegraph/node_types.h"

namespace Mirelo::StoryEditor {
namespace {

// Shaped like the island's dialogue node, to see registered types win.
class TestDialogueNode : public NodeGraph::Node {
  public:
    // The connections in kStory attach to these two port names, so renaming one here means
    // renaming it there.
    TestDialogueNode() {
        AddStaticInput("enter");
        AddStaticOutput("exit");
    }
    std::string dialogueKey;
    static auto JsonFields() {
        return Json::Fields(Json::Field("dialogueKey", &TestDialogueNode::dialogueKey));
    }
};

class DerivedStoryGraph : public StoryGraph {
  public:
    // Starts at -1 because the story authors 0: seeing 0 afterwards proves that ReadFields ran.
    int startNodeId = -1;
    void ReadFields(const Json::Value& fields) override {
        startNodeId = fields.value("startNodeId", -1);
    }
};

// Node 1 declares only the port "exits 0" while a connection also leaves from "exits 1", so that
// port has to come from the connection. Node 3 is reached by two routes, 1 to 3 and 1 to 2 to 3.
constexpr const char* kStory = R"({
  "fields": {"storyGid": 7, "startNodeId": 0},
  "nodes": [
    {"id": 0, "type": "TestDialogueNode", "fields": {"dialogueKey": "story_7_dialogue_0"}},
    {"id": 1, "type": "OptionNode", "fields": {"options": ["yes", "no"]},
     "dynamicPorts": [{"name": "exits 0", "direction": "output", "connection": "single"}]},
    {"id": 2, "type": "AddBuildingSkinActionNode", "fields": {"building": 2, "buildingSkin": 1}},
    {"id": 3, "type": "TestDialogueNode"}
  ],
  "connections": [
    {"from": 0, "output": "exit", "to": 1, "input": "enter"},
    {"from": 1, "output": "exits 0", "to": 2, "input": "enter"},
    {"from": 1, "output": "exits 1", "to": 3, "input": "enter"},
    {"from": 2, "output": "exit", "to": 3, "input": "enter"}
  ]
})";

struct StoryGraphTest : ::testing::Test {
    StoryGraphTest() { NodeGraph::NodeTypes::Register<TestDialogueNode>("TestDialogueNode"); }
    ~StoryGraphTest() override {
        NodeGraph::NodeTypes::Unregister("TestDialogueNode");
        StoryGraph::SetFactory(nullptr);
    }
    Engine::LogCapture log;
};

TEST_F(StoryGraphTest, NodesOfUnregisteredTypesLoadAsGenericNodesThatKeepTheGraphsShape) {
    auto graph = StoryGraph::Load(kStory, "story 7");
    EXPECT_EQ(graph->storyGid, 7);
    ASSERT_EQ(graph->nodes().size(), 4u);
    EXPECT_NE(dynamic_cast<TestDialogueNode*>(graph->GetNode(0)), nullptr);
    EXPECT_EQ(static_cast<TestDialogueNode*>(graph->GetNode(0))->dialogueKey, "story_7_dialogue_0");

    auto generic = graph->GenericNodes();
    ASSERT_EQ(generic.size(), 2u);
    EXPECT_EQ(generic[0]->authoredType(), "OptionNode");
    EXPECT_EQ(generic[1]->authoredType(), "AddBuildingSkinActionNode");
    EXPECT_EQ(generic[1]->fields()["buildingSkin"], 1);

    // Every connection survives, through ports declared or taken from the connections.
    auto* option = generic[0];
    ASSERT_NE(option->GetOutputPort("exits 1"), nullptr);
    EXPECT_EQ(&option->GetOutputPort("exits 0")->Connection()->node(), graph->GetNode(2));
    EXPECT_EQ(&option->GetOutputPort("exits 1")->Connection()->node(), graph->GetNode(3));
    EXPECT_EQ(option->GetInputPort("enter")->ConnectionCount(), 1u);
    EXPECT_EQ(graph->GetNode(3)->GetInputPort("enter")->ConnectionCount(), 2u);

    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    // The names are expected in alphabetical order, although OptionNode comes first in the story.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "AddBuildingSkinActionNode, OptionNode"));
}

TEST_F(StoryGraphTest, AGraphOfRegisteredTypesLoadsWithoutWarnings) {
    auto graph = StoryGraph::Load(
        R"({"fields": {"storyGid": 3}, "nodes": [{"id": 0, "type": "TestDialogueNode"}]})", "s");
    EXPECT_TRUE(graph->GenericNodes().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

TEST_F(StoryGraphTest, TheFactoryMakesTheIslandsOwnGraphClass) {
    StoryGraph::SetFactory(StoryGraph::FactoryFor<DerivedStoryGraph>());
    auto graph = StoryGraph::Load(kStory, "story 7");
    auto* derived = dynamic_cast<DerivedStoryGraph*>(graph.get());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->startNodeId, 0);
    // storyGid is read whatever the class does with the fields.
    EXPECT_EQ(derived->storyGid, 7);

    // Going back to plain graphs affects later loads only; the graph held above keeps its class.
    StoryGraph::SetFactory(nullptr);
    EXPECT_EQ(dynamic_cast<DerivedStoryGraph*>(StoryGraph::Load(kStory, "again").get()), nullptr);
}

TEST_F(StoryGraphTest, FaultsNameTheGraph) {
    // The cases are text where a number belongs, 4294967296 (2 to the 32nd, which would wrap to 0
    // if narrowed to 32 bits), a connection to node 5 that does not exist, and text that is no
    // JSON. Another exception type would escape the catch and fail the test too.
    const char* bad[] = {
        R"({"fields": {"storyGid": "seven"}})",
        R"({"fields": {"storyGid": 4294967296}})",
        R"({"nodes": [{"id": 0, "type": "OptionNode"}],
            "connections": [{"from": 0, "output": "exit", "to": 5, "input": "enter"}]})",
        "not json",
    };
    for (const char* json : bad) {
        try {
            StoryGraph::Load(json, "broken story");
            ADD_FAILURE() << "no error for " << json;
        } catch (const NodeGraph::GraphError& error) {
            EXPECT_EQ(error.graphName(), "broken story") << error.what();
        }
    }
}

}  // namespace
}  // namespace Mirelo::StoryEditor
