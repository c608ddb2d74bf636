// Test fixture of the dialogue screen: the island services' fixture (mock
// server, island 1 loaded as the current island, with the avatar of
// inhabitant 1 in its sheet) with the story service, host dialogs (recorded
// and confirmed at once) and texts ("text:<key>" unless `texts` says
// otherwise), the dialogue screen built in code in an Island scene, and
// helpers that build story graphs and play them through taps on the frame
// clock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_link/dialogs/dialog_manager.h"
#include "island/services/island_service_test_fixture.h"
#include "island/story/dialogue_node_item_view.h"
#include "island/story/dialogue_ui_view.h"
#include "island/story/option_node_item_view.h"
#include "island/story/story_manager.h"
#include "island/story/story_nodes.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/input/touch.h"
#include "platform/nodegraph/node_port.h"
#include "platform/text/test_fonts.h"
#include "platform/uikit/ui_system.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"

namespace Mirelo::IslandScene::Testing {

using StoryEditor::StoryGraph;
using StoryEditor::StoryNode;
using StoryEditor::Nodes::AddBuildingSkinActionNode;
using StoryEditor::Nodes::DialogueNode;
using StoryEditor::Nodes::OptionNode;

struct DialogueFixture : IslandServiceFixture {
    static constexpr int kStoryGid = 5;

    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    std::map<std::string, std::string> texts;
    std::vector<Json::Value> dialogs;
    DialogueUIView* view = nullptr;
    DialogueUIViewModel* model = nullptr;
    DialogueNodeItemView* speech = nullptr;
    OptionNodeItemView* question = nullptr;
    std::vector<int> ended;
    int finished = 0;
    int resets = 0;
    // "building/skin" of each skin announced.
    std::vector<std::string> skins;
    int touchId = 0;

    DialogueFixture() {
        StoryEditor::StoryNodes::Register();
        IslandServices::RegisterStoryManager(container);
        container.Register<Utility::DialogManager>(
            [this] { return std::make_shared<Utility::DialogManager>(*requests); });
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        PlayTheHostWithTexts();
        UiKit::UiSystem::Current().SetScreenSize(400, 800);
        Utility::API::Mock::StoryLine line;
        line.island_id = 101;
        line.id = kStoryGid;
        line.gid = kStoryGid;
        server.data().AddStoryLine(line);
        WriteSheet("island_1_ui", {"characters_avatar_1"});
        MakeCurrent(1);

        view = &DialogueUIView::Create(scene.CreateGameObject("Screens").transform(), container);
        model = view->viewModel();
        speech = view->dialogueNodeItemView.Get();
        question = view->optionNodeItemView.Get();
        watching.Add(model->endStoryEvent().Subscribe([this](int gid) { ended.push_back(gid); }));
        watching.Add(model->resetStoryViewEvent().Subscribe([this](Rx::Unit) { ++resets; }));
        watching.Add(container.GetObject<StoryManager>()->storyFinishEvent().Subscribe(
            [this](Rx::Unit) { ++finished; }));
        watching.Add(buildings().BuildingWillAddSkin().Subscribe(
            [this](const BuildingManager::BuildingChange& change) {
                skins.push_back(std::to_string(change.first->id) + "/" +
                                std::to_string(change.second));
            }));
        Advance(0.1);
    }
    ~DialogueFixture() override {
        Engine::World::Current().UnloadSceneAsync(scene);
        Frame();
    }

    // ---- graphs: node ids are given in creation order from 0
    std::shared_ptr<StoryGraph> NewStory(int gid = kStoryGid) {
        auto graph = std::make_shared<StoryGraph>();
        graph->storyGid = gid;
        return graph;
    }
    // A line said by `inhabitant` (none for 0).
    DialogueNode& Line(StoryGraph& graph, int inhabitant, const std::string& key) {
        auto& node = graph.AddNode<DialogueNode>();
        if (inhabitant) node.inhabitant = ContentInhabitant(inhabitant);
        node.dialogueKey = key;
        if (graph.nodes().size() == 1) node.SetAsRootNode();
        return node;
    }
    OptionNode& Ask(StoryGraph& graph, const std::string& key, std::vector<std::string> answers) {
        auto& node = graph.AddNode<OptionNode>();
        node.questionKey = key;
        node.SetOptions(std::move(answers));
        return node;
    }
    AddBuildingSkinActionNode& Grant(StoryGraph& graph, int building, int skin) {
        auto& node = graph.AddNode<AddBuildingSkinActionNode>();
        node.building = ContentBuilding(building);
        node.buildingSkin = node.building->FindSkin(skin);
        return node;
    }
    static void Connect(StoryNode& from, const std::string& output, StoryNode& to) {
        from.GetOutputPort(output)->Connect(*to.GetInputPort("enter"));
    }

    // ---- time and touches (real time runs with the frames)
    void Advance(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += 0.02)
            Frame(0.02);
    }
    // A tap somewhere on the screen: 0.04 s.
    void Tap(Engine::Vector2 at = {20, 700}) {
        auto& source = Input::Touch::Current().source();
        source.PushTouch(++touchId, Input::TouchPhase::Began, at);
        Frame(0.02);
        source.PushTouch(touchId, Input::TouchPhase::Ended, at);
        Frame(0.02);
    }
    bool SpeechShown() const { return speech->gameObject().activeSelf(); }
    bool QuestionShown() const { return question->gameObject().activeSelf(); }
    std::string Content() const { return speech->textContent->text(); }
    // Taps the speech bubble through every page until it has closed, then
    // waits for its Close animation and the pause after it.
    void SayThrough() {
        for (int i = 0; i < 20 && SpeechShown(); ++i) {
            Tap();
            Advance(0.26);
        }
        Advance(0.5);
    }

    // ---- the host's side: texts, dialogs and the mock server
    void PlayTheHostWithTexts() {
        bridge->Answer("getSystemFonts", std::vector<std::string>{Text::TestFonts::NotoSansPath()});
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText") {
                const std::string key = call.args.at(0).Get<std::string>();
                auto it = texts.find(key);
                return Java::Value(it != texts.end() ? it->second : "text:" + key);
            }
            if (call.method == "getCompletedTasks") return Java::Value(std::string("[]"));
            if (call.method != "sendRequest") return std::nullopt;
            const std::string guid = call.args.at(0).Get<std::string>();
            const std::string name = call.args.at(1).Get<std::string>();
            const std::string payload = call.args.at(2).Get<std::string>();
            if (name == "DIALOG") {
                dialogs.push_back(Json::Value::parse(payload));
                api.Call("receiveResponse", guid, std::string(R"({"confirm":true})"));
            } else if (name == "NETWORK") {
                const std::string answer =
                    offline ? std::string(R"({"statusCode":0})")
                            : server.HandleNetworkPayload(std::string_view(payload));
                api.Call("receiveResponse", guid, answer);
            }
            return std::nullopt;
        });
    }
};

}  // namespace Mirelo::IslandScene::Testing
