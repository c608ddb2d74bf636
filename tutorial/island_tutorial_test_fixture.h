// Test fixture of the island tutorials: the island screens' scripted host
// (mock server, real user, island and sync services, texts "text:<key>")
// playing the overlays too, with a tutorial engine of its own and an island
// screen built by hand that never starts: its share, close and switch-island
// buttons, gem counter, island picture and island select screen are set, and
// it is the root of a back-navigation stack. The host's side is journalled:
// overlays with the step stored when they came, server requests, the touch
// lock, the loading view and completed tutorials.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/analytics_event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "island/screens/island_screen_test_fixture.h"
#include "island/screens/island_select_ui_view.h"
#include "island/screens/island_theme_view.h"
#include "island/screens/island_ui_view.h"
#include "platform/assets/catalog.h"
#include "platform/engine/file_util.h"
#include "platform/uikit/event_handlers.h"
#include "tutorial/tools/request_broker.h"
#include "tutorial/tools/share_tooltips.h"
#include "tutorial/tools/tool_box.h"
#include "tutorial/tutorial_manager.h"
#include "ui/buttons/zt_button.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/text/zt_text_button.h"
#include "ui/widgets/user_gem_amount.h"

namespace Mirelo::Tutorial::Testing {

struct IslandTutorialFixture : IslandScene::Testing::IslandScreenFixture {
    static constexpr const char* kTrue = R"({"result":true})";
    static constexpr double kFrame = 0.02;

    IslandTutorialFixture() {
        // The island pictures of the select screen are the shipped ones.
        Assets::Catalog::Current().SetRoot(ShippedContent());
        Tools::ToolBox::SetRequestBroker(std::make_shared<Tools::AsyncRequestBroker>(container));
        Tools::ShareTooltips::Register(&container);
        auto dialogs = onHostCall;
        onHostCall = [this, dialogs](const Java::RecordedCall& call) {
            dialogs(call);
            OnHost(call);
        };
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         Get<Events::EventStore>(), Events::EventNames::AnalyticsLogEvent)
                         .Subscribe([this](const Events::Event& e) {
                             analytics.push_back(*e.args.at(0).As<Events::AnalyticsEvent>());
                         }));
        BuildScreen();
    }
    ~IslandTutorialFixture() override {
        // Overlays still waiting are answered, so no script phase is left
        // waiting on the host when the services go.
        overlayReply = [](const std::string&) { return std::optional<std::string>(kTrue); };
        for (int round = 0; round < 5; ++round) {
            AnswerHeld();
            Run(0.5);
        }
        // The base fixture outlives this part of the object: its host must
        // not call back into it while it is torn down.
        onHostCall = nullptr;
        watching.Dispose();
        manager.reset();
        Navigation::NavigationStack::Default().Clear();
        Tools::ToolBox::SetRequestBroker(nullptr);
    }

    // ---- the host
    // The host's answer to an overlay; none leaves it unanswered.
    std::function<std::optional<std::string>(const std::string& name)> overlayReply =
        [](const std::string&) { return std::optional<std::string>(kTrue); };
    // Overlay lines carry the step this script had stored when they came.
    std::string tracked;
    // Runs on the host's side as each server request arrives.
    std::function<void(const std::string& line)> onRequest;

    std::vector<std::string> Journal() {
        std::lock_guard lock(_mutex);
        return _journal;
    }
    // The first line from `from` on that starts with `line`; -1 when none.
    int Find(const std::string& line, int from = 0) {
        const std::vector<std::string> lines = Journal();
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i].rfind(line, 0) == 0) return i;
        return -1;
    }
    // The last line that starts with `line`; -1 when none.
    int FindLast(const std::string& line) {
        const std::vector<std::string> lines = Journal();
        for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
            if (lines[i].rfind(line, 0) == 0) return i;
        return -1;
    }
    // Answers the overlays left unanswered so far.
    void AnswerHeld(const std::string& reply = kTrue) {
        std::vector<std::string> guids;
        {
            std::lock_guard lock(_mutex);
            guids.swap(_held);
        }
        for (const std::string& guid : guids)
            api.Call<void>("receiveResponse", guid, reply);
    }
    std::vector<Json::Value> Overlays() {
        std::lock_guard lock(_mutex);
        return _overlays;
    }
    std::vector<Events::AnalyticsEvent> analytics;

    // ---- the engine
    std::unique_ptr<TutorialManager> manager = std::make_unique<TutorialManager>();
    int ends = 0;

    int Stored(const std::string& name) {
        const std::string path = SavePath("Mirelo.Tutorial.TutorialProgress",
                                          TutorialManager::GetIdFromString(name));
        if (!std::filesystem::exists(path)) return 0;
        return Json::Parse(*Engine::ReadFileText(path))["currentStep"].get<int>();
    }
    template <class Script>
    std::shared_ptr<Script> Activate(std::shared_ptr<Script> script) {
        EXPECT_TRUE(manager->Activate(script, [this] { ++ends; }).Result());
        return script;
    }
    // A new process: the engine forgets its runs; the saved steps stay.
    void Restart() {
        manager = std::make_unique<TutorialManager>();
        ends = 0;
        Run(0.1);
    }

    // ---- time
    void Run(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += kFrame)
            Frame(kFrame);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame(kFrame);
        }
        return done();
    }

    // ---- the island screen
    Engine::Ref<IslandScene::IslandUIView> view;
    Engine::Ref<IslandScene::IslandUIViewModel> model;
    Engine::Ref<ZtButton> share;
    Engine::Ref<ZtButton> close;
    Engine::Ref<ZtTextButton> switchIsland;
    Engine::Ref<UserGemAmount> gems;
    Engine::Ref<IslandScene::IslandThemeView> island;
    Engine::Ref<IslandScene::IslandSelectUIView> select;

    static void Click(ZtButtonBase& button) {
        button.playSound = false;
        UiKit::PointerEventData event;
        event.pointerCurrentRaycast.gameObject = &button.gameObject();
        event.pointerPress = &button.gameObject();
        button.OnPointerDown(event);
        button.OnPointerUp(event);
    }

  private:
    static std::filesystem::path ShippedContent() {
        namespace fs = std::filesystem;
        if (const char* source = std::getenv("MIRELO_SOURCE_DIR"))
            return fs::path(source) / "content";
        for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
            if (fs::exists(at / "content/island_1_ui")) return at / "content";
            if (at == at.parent_path()) break;
        }
        return "content";
    }

    void BuildScreen() {
        Engine::GameObject& root = Engine::GameObject::Create("IslandUIView");
        root.SetActive(false);
        model = &root.AddComponent<IslandScene::IslandUIViewModel>(container);
        view = &root.AddComponent<IslandScene::IslandUIView>();
        share = &Engine::GameObject::Create("btnShare").AddComponent<ZtButton>();
        share->gameObject().AddComponent<UiKit::RectTransform>();
        close = &Engine::GameObject::Create("btnClose").AddComponent<ZtButton>();
        switchIsland = &Engine::GameObject::Create("btnSwitchIsland").AddComponent<ZtTextButton>();
        gems = &Engine::GameObject::Create("userGemAmount").AddComponent<UserGemAmount>();
        // At rest on the island screen the counter is hidden.
        gems->FadeOut();
        island = &Engine::GameObject::Create("Island_1").AddComponent<IslandScene::IslandThemeView>();
        Engine::GameObject& selectObject = Engine::GameObject::Create("IslandSelect");
        selectObject.AddComponent<IslandScene::IslandSelectUIViewModel>(container);
        select = &selectObject.AddComponent<IslandScene::IslandSelectUIView>();
        view->btnShare = share;
        view->btnClose = close;
        view->btnSwitchIsland = switchIsland;
        view->userGemAmount = gems;
        view->islandThemeView = island;
        view->islandSelectUIView = select;
        Navigation::NavigationStack::Default().Push(
            Navigation::StackElementRef<Navigation::IStackRootElement>(view.Get()));
        Run(1);
    }

    void OnHost(const Java::RecordedCall& call) {
        std::string line;
        std::optional<std::string> reply;
        if (call.method == "setTouchEventEnable") {
            line = std::string("touch ") + (call.args.at(0).Get<bool>() ? "on" : "off");
        } else if (call.method == "setLoadingViewEnable") {
            line = std::string("loading ") + (call.args.at(0).Get<bool>() ? "on" : "off");
        } else if (call.method == "completeTutorial") {
            line = "complete " + call.args.at(0).Get<std::string>();
        } else if (call.method == "sendRequest") {
            const std::string name = call.args.at(1).Get<std::string>();
            Json::Value payload = Json::Parse(call.args.at(2).Get<std::string>());
            if (name == "NETWORK") {
                line = payload.value("method", std::string()) + " " +
                       payload.value("uri", std::string());
                if (onRequest) onRequest(line);
            } else if (name.rfind("TUTORIAL_", 0) == 0) {
                line = name;
                if (!tracked.empty()) line += " after step " + std::to_string(Stored(tracked));
                std::lock_guard lock(_mutex);
                _overlays.push_back(payload["data"]);
                reply = overlayReply(name);
                if (!reply) _held.push_back(call.args.at(0).Get<std::string>());
            }
        }
        if (!line.empty()) {
            std::lock_guard lock(_mutex);
            _journal.push_back(line);
        }
        if (reply) api.Call<void>("receiveResponse", call.args.at(0).Get<std::string>(), *reply);
    }

    Rx::CompositeDisposable watching;
    std::mutex _mutex;
    std::vector<std::string> _journal;
    std::vector<Json::Value> _overlays;
    std::vector<std::string> _held;
};

}  // namespace Mirelo::Tutorial::Testing
