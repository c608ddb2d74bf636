// The first island tutorial on the real dialogue screen: its story is said
// through before the onboarding pages come, and the story is not posted to
// the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/screens/island_ui_view.h"
#include "host_link/request/async_request_manager.h"
#include "island/story/dialogue_test_fixture.h"
#include "tutorial/tools/request_broker.h"
#include "tutorial/tools/tool_box.h"
#include "tutorial/tutorial2.h"
#include "tutorial/tutorial_manager.h"

namespace Mirelo::Tutorial {
namespace {

// Puts every answer of the host into one place: the responder below logs touch switches, network
// calls and overlay names into a single journal, so a test can compare the order of events of
// different kinds by their index.
struct Tutorial2StoryTest : IslandScene::Testing::DialogueFixture {
    std::vector<std::string> journal;
    std::unique_ptr<TutorialManager> manager = std::make_unique<TutorialManager>();
    Engine::Ref<IslandScene::IslandUIView> island;

    Tutorial2StoryTest() {
        // The overlays go through the fixture's request channel.
        container.Register<Utility::AsyncRequestManager>([this] {
            // The aliasing constructor with an empty owner yields a pointer that owns nothing, so
            // the fixture's requests object stays the one owner and is not deleted through the
            // container.
            return std::shared_ptr<Utility::AsyncRequestManager>(std::shared_ptr<void>(),
                                                                 requests.get());
        });
        Tools::ToolBox::SetRequestBroker(std::make_shared<Tools::AsyncRequestBroker>(container));
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText")
                return Java::Value("text:" + call.args.at(0).Get<std::string>());
            if (call.method == "getCompletedTasks") return Java::Value(std::string("[]"));
            if (call.method == "setTouchEventEnable")
                journal.push_back(call.args.at(0).Get<bool>() ? "touch on" : "touch off");
            // A touch call falls through to here as well: it has been logged above and gets no
            // value back.
            if (call.method != "sendRequest") return std::nullopt;
            const std::string guid = call.args.at(0).Get<std::string>();
            const std::string name = call.args.at(1).Get<std::string>();
            const std::string payload = call.args.at(2).Get<std::string>();
            if (name == "NETWORK") {
                const Json::Value request = Json::Parse(payload);
                // Logged as method and uri, for example "PUT /goals/2/complete", before the
                // server's answer is delivered under the same guid.
                journal.push_back(request.value("method", std::string()) + " " +
                                  request.value("uri", std::string()));
                api.Call("receiveResponse", guid, server.HandleNetworkPayload(request));
            } else {
                journal.push_back(name);
                api.Call("receiveResponse", guid, std::string(R"({"result":true})"));
            }
            return std::nullopt;
        });
        Engine::GameObject& object = scene.CreateGameObject("IslandUIView");
        object.SetActive(false);
        island = &object.AddComponent<IslandScene::IslandUIView>();
        island->dialogueUIView = view;
    }
    ~Tutorial2StoryTest() override {
        // The manager goes first, so its dispatcher and running scripts are stopped before the
        // broker they ask for overlays is taken away.
        manager.reset();
        Tools::ToolBox::SetRequestBroker(nullptr);
    }
    // Gives the index of the first equal line, or -1 when there is none.
    int Find(const std::string& line) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == line) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(Tutorial2StoryTest, TheStoryIsSaidThroughBeforeThePagesCome) {
    auto graph = NewStory();
    Line(*graph, 1, "welcome");
    int ends = 0;
    auto script = std::make_shared<Tutorial2>(island.Get(), graph, &container);
    ASSERT_TRUE(manager->Activate(script, [&ends] { ++ends; }).Result());
    // Lets the story's line come up; phase 1 is still waiting on it, so no overlay request may be
    // in the journal yet.
    Advance(1);
    EXPECT_TRUE(SpeechShown());
    EXPECT_EQ(Content(), "text:welcome");
    EXPECT_EQ(Find("TUTORIAL_PAGES"), -1) << "the story is still told";

    SayThrough();
    Advance(1);
    EXPECT_EQ(ends, 1);
    const int pages = Find("TUTORIAL_PAGES");
    // An absent line would be -1, so the index is checked before it is compared with the others.
    ASSERT_GE(pages, 0);
    EXPECT_LT(Find("touch off"), pages);
    EXPECT_LT(pages, Find("PUT /goals/2/complete"));
    EXPECT_LT(Find("PUT /goals/2/complete"), Find("touch on"));
    // Network lines carry their uri, so a post of the story's progress would be found as a part of
    // one of them.
    for (const std::string& line : journal)
        EXPECT_EQ(line.find("story_line_progresses"), std::string::npos) << line;
}

}  // namespace
}  // namespace Mirelo::Tutorial
