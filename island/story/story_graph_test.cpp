// The story graph's nodes and walk, on small graphs built in code and on
// island 1's shipped story.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/data/building_data.h"
#include "foundation/data/building_skin_data.h"
#include "foundation/data/inhabitant_data.h"
#include "foundation/data/island_data.h"
#include "foundation/data/story_graph.h"
#include "island/story/story_nodes.h"
#include "island/story/story_walk.h"
#include "platform/engine/log.h"
#include "platform/nodegraph/node_port.h"

namespace Mirelo::StoryEditor {
namespace {

using Nodes::AddBuildingSkinActionNode;
using Nodes::DialogueNode;
using Nodes::OptionNode;

// The named ports must exist already. An option node has its "exits N" ports only after
// SetOptions, so options are set before connecting.
void Connect(StoryNode& from, const std::string& output, StoryNode& to) {
    from.GetOutputPort(output)->Connect(*to.GetInputPort("enter"));
}

// Registers the node types for each test, because loading an island from JSON looks them up by
// name. The log capture lasts for the whole test, so a test that checks one step's message clears
// it first.
struct StoryGraphTest : ::testing::Test {
    StoryGraphTest() { StoryNodes::Register(); }

    // Start dialogue 0 -> option 1 -> skin actions 2 (option 0) and 3
    // (option 1) -> closing dialogue 4, told by inhabitant 7.
    std::shared_ptr<StoryGraph> Branching() {
        // Node ids follow the order of the AddNode calls below, from 0 to 4. Tests name nodes by
        // these ids, so a node added in between shifts them.
        auto graph = std::make_shared<StoryGraph>();
        graph->storyGid = 9;
        auto teller = std::make_shared<Data::InhabitantData>();
        teller->id = 7;
        graph->inhabitantRequirement = teller;
        auto& opening = graph->AddNode<DialogueNode>();
        auto& question = graph->AddNode<OptionNode>();
        question.SetOptions({"yes", "no"});
        auto& first = graph->AddNode<AddBuildingSkinActionNode>();
        // Both grants are for building 2 and differ in the skin, 1 here and 2 below, so the skin
        // tells which branch was taken.
        first.SetGrant(2, 1);
        auto& second = graph->AddNode<AddBuildingSkinActionNode>();
        second.SetGrant(2, 2);
        auto& closing = graph->AddNode<DialogueNode>();
        Connect(opening, "exit", question);
        Connect(question, "exits 0", first);
        Connect(question, "exits 1", second);
        // Both branches enter the same closing node, so its "enter" port takes more than one
        // connection.
        Connect(first, "exit", closing);
        Connect(second, "exit", closing);
        opening.SetAsRootNode();
        return graph;
    }
    Engine::LogCapture log;
};

TEST_F(StoryGraphTest, EachChoiceLeadsAlongItsPathAndTheWalkEndsAtAnUnconnectedExit) {
    struct Case {
        // One pick for each Next call, the last of which must fail. With {0, 1, 0, 0} the walk
        // goes from 0 to 1, option 1 leads to 3, then comes 4, and the fourth call finds no way
        // on.
        std::vector<int> picks;  // the choice given after each node
        std::vector<int> choices;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, {0, 1, 2, 4}},
        {{0, 1, 0, 0}, {0, 1, 3, 4}},
        // A dialogue ignores the index it is given.
        {{1, 1, 5, 0}, {0, 1, 3, 4}},
    };
    auto graph = Branching();
    for (const Case& c : cases) {
        StoryWalk walk(graph);
        ASSERT_TRUE(walk.Start());
        for (size_t i = 0; i + 1 < c.picks.size(); ++i)
            ASSERT_TRUE(walk.Next(c.picks[i])) << i;
        // Cleared so that the warning checked below can come only from the last step.
        log.Clear();
        EXPECT_FALSE(walk.Next(c.picks.back()));
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Node isn't connected"));
        EXPECT_EQ(walk.playerChoices(), c.choices);
        // A failed step leaves the walk on the last node instead of dropping it.
        ASSERT_NE(graph->currentNode(), nullptr);
        EXPECT_EQ(graph->currentNode()->id(), 4);
    }
}

TEST_F(StoryGraphTest, AnOptionIndexWithoutAPortEndsTheWalkWhereItStands) {
    auto graph = Branching();
    graph->StartStory();
    graph->NextNode();
    // The question has ports for 0 and 1, so index 2 finds none. The walk stays at node 1, where a
    // valid index could still be given.
    EXPECT_FALSE(graph->NextNode(2));
    EXPECT_EQ(graph->currentNode()->id(), 1);
    EXPECT_EQ(graph->currentNode()->type(), NodeType::Option);
}

TEST_F(StoryGraphTest, StartStoryResetsTheWalkAndAGraphWithoutItsStartNodeHasNone) {
    auto graph = Branching();
    graph->StartStory();
    graph->NextNode();
    // Restarted from node 1, so the check for node 0 shows that the position is reset.
    graph->StartStory();
    EXPECT_EQ(graph->currentNode()->id(), 0);

    // No node has the id 42. StartStory then leaves no current node, NextNode refuses, and
    // StoryWalk reports the failure through Start.
    graph->SetRootNode(42);
    graph->StartStory();
    EXPECT_EQ(graph->currentNode(), nullptr);
    EXPECT_FALSE(graph->NextNode(0));
    EXPECT_FALSE(StoryWalk(graph).Start());
}

// Followers are listed in port order, so an answer's index is also its place in next_nodes: index
// 1 of node 1 gives node 3. The raw strings join into one line of JSON without spaces, and the
// comparison is exact.
TEST_F(StoryGraphTest, TheExportListsEachNodesFollowers) {
    EXPECT_EQ(Branching()->ConvertToJson(),
              R"({"start_node":0,"character_id":7,"nodes":[{"id":0,"next_nodes":[1]},)"
              R"({"id":1,"next_nodes":[2,3]},{"id":2,"next_nodes":[4]},)"
              R"({"id":3,"next_nodes":[4]},{"id":4,"next_nodes":[]}]})");
}

TEST_F(StoryGraphTest, AnOptionWithAnEmptyPortExportsNoFollowers) {
    StoryGraph graph;
    auto& question = graph.AddNode<OptionNode>();
    question.SetOptions({"a", "b"});
    auto& end = graph.AddNode<DialogueNode>();
    Connect(question, "exits 0", end);
    // Port 1 leads nowhere, and that empties the whole list even though port 0 reaches node 1. A
    // shortened list would no longer match answer indices to followers.
    EXPECT_TRUE(question.GetConnectedNodeIDs().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Node id: 0 has empty port"));
}

TEST_F(StoryGraphTest, AThirdOptionHasItsOwnPortAndExportEntry) {
    StoryGraph graph;
    auto& question = graph.AddNode<OptionNode>();
    question.SetOptions({"a", "b", "c"});
    std::vector<StoryNode*> ends;
    for (int i = 0; i < 3; ++i) {
        // The node addresses are kept while more nodes are added, so this relies on AddNode not
        // moving the ones it has already made.
        ends.push_back(&graph.AddNode<DialogueNode>());
        Connect(question, OptionNode::ExitPortName(i), *ends.back());
    }
    EXPECT_EQ(question.Outputs().size(), 3u);
    EXPECT_EQ(question.GetConnectedNodeIDs(), (std::vector<int>{1, 2, 3}));
    question.SetAsRootNode();
    graph.StartStory();
    EXPECT_TRUE(graph.NextNode(2));
    EXPECT_EQ(graph.currentNode(), ends[2]);

    // An option port holds one connection: connecting anew replaces it.
    Connect(question, "exits 0", *ends[1]);
    // Port 0 now leads to node 2, as port 1 does. A follower reached through two ports is listed
    // twice, which keeps one entry for each option.
    EXPECT_EQ(question.GetConnectedNodeIDs(), (std::vector<int>{2, 2, 3}));
    // Fewer options drop the ports past the end.
    question.SetOptions({"a", "b"});
    EXPECT_EQ(question.Outputs().size(), 2u);
}

// Unlike an option port, a dialogue's exit keeps several connections. The one made first wins: b,
// with id 2, is connected before a, with id 1, so neither the id nor the order of creation
// decides.
TEST_F(StoryGraphTest, OnlyTheFirstConnectionOfAnExitIsFollowed) {
    StoryGraph graph;
    auto& line = graph.AddNode<DialogueNode>();
    auto& a = graph.AddNode<DialogueNode>();
    auto& b = graph.AddNode<DialogueNode>();
    Connect(line, "exit", b);
    Connect(line, "exit", a);
    EXPECT_EQ(line.GetConnectedNodeIDs(), (std::vector<int>{2}));
    graph.StartStory();
    // Index 1 does not pick the second connection; a dialogue takes its first whatever index it
    // gets.
    EXPECT_TRUE(graph.NextNode(1));
    EXPECT_EQ(graph.currentNode(), &b);
}

// Stored choices are lists of node ids, so an id given again would make an old record point to
// another node. With 0, 1 and 2 created and 1 removed, the count stays 3 and the next node gets 3,
// not the free 1.
TEST_F(StoryGraphTest, NodeIdsAreNeverGivenTwice) {
    StoryGraph graph;
    graph.AddNode<DialogueNode>();
    auto& second = graph.AddNode<OptionNode>();
    graph.AddNode<DialogueNode>();
    ASSERT_TRUE(graph.RemoveNode(second));
    EXPECT_EQ(graph.CreatedNodeCount(), 3);
    EXPECT_EQ(graph.GetStoryNodeById(1), nullptr);
    ASSERT_NE(graph.GetStoryNodeById(2), nullptr);
    EXPECT_EQ(graph.AddNode<DialogueNode>().id(), 3);
}

// The graph must let go of a removed current node, or the next step would start from an object
// that is gone. Without a current node NextNode returns false.
TEST_F(StoryGraphTest, TheCurrentNodeIsForgottenWhenItIsRemoved) {
    auto graph = Branching();
    graph->StartStory();
    ASSERT_TRUE(graph->RemoveNode(*graph->currentNode()));
    EXPECT_EQ(graph->currentNode(), nullptr);
    EXPECT_FALSE(graph->NextNode(0));
}

TEST_F(StoryGraphTest, StoredChoicesReplayToTheSkinsTheyGranted) {
    auto graph = Branching();
    // The stored list names visited nodes, and the grants are picked out of it: 3 is a skin
    // action, while 0, 1 and 4 are not. Node 2, the branch not taken, is absent from the list, and
    // the unknown id 99 is passed over.
    auto granted = StoryWalk::GrantedSkins(*graph, {0, 1, 3, 4, 99});
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0]->id(), 3);
    EXPECT_EQ(granted[0]->buildingId(), 2);
    EXPECT_EQ(granted[0]->buildingSkinId(), 2);
    EXPECT_TRUE(StoryWalk::GrantedSkins(*graph, {}).empty());
}

// ---- island 1's story

std::string ReadIslandOne() {
    // A non-empty MIRELO_SOURCE_DIR wins. Otherwise the root is found from this source file: the
    // first parent is island/story, the second island, the third the root.
    std::filesystem::path root;
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR"); source && *source)
        root = source;
    else
        root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    // A file that can't be opened gives an empty string, which the caller checks before parsing.
    std::ifstream file(root / "content/island_1_island/data/data.asset");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(StoryGraphTest, IslandOnesStoryLoadsAsItsOwnNodeKindsBoundToTheIsland) {
    const std::string text = ReadIslandOne();
    ASSERT_FALSE(text.empty());
    auto island = Data::IslandData::FromValue(Json::Parse(text), "island 1");
    // A node whose type is not registered would show up as this message or among the generic nodes
    // checked below.
    EXPECT_FALSE(log.Contains("no node type is registered"));
    ASSERT_EQ(island->storyGraphs.size(), 1u);
    StoryGraph& story = *island->storyGraphs[0];
    EXPECT_TRUE(story.GenericNodes().empty());
    EXPECT_EQ(story.GetStoryNameKey(), "event_1_name");
    EXPECT_EQ(story.GetStoryDescriptionKey(), "event_1_description");
    // Compares the objects and not just their ids: the story must refer to the island's own
    // inhabitant and building.
    EXPECT_EQ(story.inhabitantRequirement, island->FindInhabitant(1));
    EXPECT_EQ(story.buildingRequirement.building, island->FindBuilding(2));
    EXPECT_EQ(story.buildingRequirement.requiredLevel, 2);

    auto* speaker = dynamic_cast<DialogueNode*>(story.GetStoryNodeById(1));
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->inhabitant, island->FindInhabitant(2));
    EXPECT_EQ(speaker->dialogueKey, "story_1_dialogue_1");
    auto* question = dynamic_cast<OptionNode*>(story.GetStoryNodeById(2));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->questionKey, "story_1_question_0");
    EXPECT_EQ(question->options().size(), 2u);

    struct Case {
        int option;
        std::vector<int> choices;
        int skin;
    };
    // The two answers part at node 2 and meet again at node 5: option 0 goes through node 3 and
    // grants skin 1, option 1 goes through node 4 and grants skin 2.
    for (const Case& c : {Case{0, {0, 1, 2, 3, 5}, 1}, Case{1, {0, 1, 2, 4, 5}, 2}}) {
        StoryWalk walk(island->storyGraphs[0]);
        ASSERT_TRUE(walk.Start());
        std::vector<NodeType> kinds{walk.currentNode()->type()};
        // The walk stands on node 2, the question, when the third pick is given, so that is where
        // the option goes; the other picks are given to nodes with a single exit.
        const int picks[] = {0, 0, c.option, 0};
        for (int pick : picks) {
            ASSERT_TRUE(walk.Next(pick));
            kinds.push_back(walk.currentNode()->type());
        }
        EXPECT_FALSE(walk.Next());
        EXPECT_EQ(walk.playerChoices(), c.choices);
        EXPECT_EQ(kinds, (std::vector<NodeType>{NodeType::Dialogue, NodeType::Dialogue,
                                                NodeType::Option, NodeType::AddBuildingSkinAction,
                                                NodeType::Dialogue}));
        // Feeds the walk's own record back in, so that what is stored after playing is shown to
        // lead to the same skin.
        auto granted = StoryWalk::GrantedSkins(story, walk.playerChoices());
        ASSERT_EQ(granted.size(), 1u);
        EXPECT_EQ(granted[0]->building, island->FindBuilding(2));
        EXPECT_EQ(granted[0]->buildingSkin, island->FindBuilding(2)->FindSkin(c.skin));
    }
}

TEST_F(StoryGraphTest, AStoryNamingWhatTheIslandLacksFailsTheIslandsLoad) {
    // A printf pattern with three gaps: extra graph fields, the node's type and the node's fields.
    // The graph fields follow storyGid directly, so a non-empty value must begin with a comma.
    const std::string island =
        R"({"id": 1, "buildings": [{"id": 2, "buildingSkins": [{"id": 1}]}],
            "inhabitants": [{"id": 1}], "storyGraphs": [{"fields": {"storyGid": 1%s},
            "nodes": [{"id": 0, "type": "%s", "fields": {%s}}]}]})";
    struct Case {
        std::string graphFields, type, nodeFields, where;
    };
    // The island holds building 2 with skin 1, and inhabitant 1. Each row refers to one thing
    // beyond that, such as skin 3 of building 2, and where is the field that the error has to
    // name.
    const std::vector<Case> cases = {
        {"", "AddBuildingSkinActionNode", R"("building": 2, "buildingSkin": 3)", "buildingSkin"},
        {"", "AddBuildingSkinActionNode", R"("building": 5, "buildingSkin": 1)", "building"},
        {"", "DialogueNode", R"("inhabitant": 4)", "inhabitant"},
        {R"(, "inhabitantRequirement": 6)", "DialogueNode", "", "inhabitantRequirement"},
        {R"(, "buildingRequirement": {"building": 8})", "DialogueNode", "", "building"},
    };
    for (const Case& c : cases) {
        // snprintf cuts the text at 1023 characters, so a longer pattern or row needs a larger
        // buffer.
        char text[1024];
        std::snprintf(text, sizeof text, island.c_str(), c.graphFields.c_str(), c.type.c_str(),
                      c.nodeFields.c_str());
        try {
            Data::IslandData::FromValue(Json::Parse(text));
            ADD_FAILURE() << c.where << " loaded";
        } catch (const Json::JsonMappingError& error) {
            // The field name in the message ties the failure to the bad reference; an error about
            // something else would not pass.
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
    // The same island without the faults loads.
    char text[1024];
    // The same pattern with ids that exist must load, which shows that the failures above come
    // from the references and not from the pattern.
    std::snprintf(text, sizeof text, island.c_str(), R"(, "inhabitantRequirement": 1)",
                  "AddBuildingSkinActionNode", R"("building": 2, "buildingSkin": 1)");
    EXPECT_NO_THROW(Data::IslandData::FromValue(Json::Parse(text)));
}

}  // namespace
}  // namespace Mirelo::StoryEditor
