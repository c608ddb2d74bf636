// Node and graph classes for the node-graph tests, shaped like the game's
// story graph: a dialogue with one exit, an option with one output per option.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nodegraph/graph.h"

namespace NodeGraph::Testing {

class TestDialogue : public Node {
  public:
    TestDialogue() {
        AddStaticInput("enter");
        AddStaticOutput("exit");
    }
    std::string dialogueKey;
    int speaker = 0;
    static auto JsonFields() {
        return Json::Fields(Json::Field("dialogueKey", &TestDialogue::dialogueKey),
                            Json::Field("speaker", &TestDialogue::speaker));
    }
};

class TestOption : public Node {
  public:
    TestOption() { AddStaticInput("enter"); }
    std::string questionKey;
    std::vector<std::string> options;
    static auto JsonFields() {
        return Json::Fields(Json::Field("questionKey", &TestOption::questionKey),
                            Json::Field("options", &TestOption::options));
    }
    // Every option needs its output.
    void ReadFields(const Json::Value&) override {
        for (size_t i = 0; i < options.size(); ++i)
            if (!GetOutputPort("exits " + std::to_string(i)))
                throw std::runtime_error("option " + std::to_string(i) + " has no port");
    }
};

class TestStory : public Graph {
  public:
    int storyGid = 0;
    int startNodeId = 0;
    static auto JsonFields() {
        return Json::Fields(Json::Field("storyGid", &TestStory::storyGid),
                            Json::Field("startNodeId", &TestStory::startNodeId));
    }
};

// Registers the test node classes for one test.
struct TestNodeTypes {
    TestNodeTypes() {
        NodeTypes::Register<TestDialogue>("TestDialogue");
        NodeTypes::Register<TestOption>("TestOption");
    }
    ~TestNodeTypes() {
        NodeTypes::Unregister("TestDialogue");
        NodeTypes::Unregister("TestOption");
    }
};

}  // namespace NodeGraph::Testing
