// The island screen with the tutorial launcher in its container: its enter
// sequence waits for the first island tutorial and opens the screen once the
// script has ended, and the share-button tutorial starts for a user with a
// second island, with the text for a new island once one is shown.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host_link/request/async_request_manager.h"
#include "island/screens/island_ui_view.h"
#include "island/services/island_service_test_fixture.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "tutorial/island_tutorial_launcher.h"
#include "tutorial/tools/request_broker.h"
#include "tutorial/tools/share_tooltips.h"
#include "tutorial/tools/tool_box.h"
#include "tutorial/tutorial13.h"
#include "tutorial/tutorial2.h"
#include "tutorial/tutorial_manager.h"
#include "ui/scenes/scene_dressing.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::Tutorial {
namespace {

// Puts the island screen together with a real TutorialManager and listens to the host calls it
// makes. Requests whose names start with TUTORIAL_ are held until AnswerHeld replies, so a test
// decides when a script may go on and can look at the screen while it waits.
struct IslandScreenTutorials : IslandScene::Testing::IslandServiceFixture {
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    // Held by pointer so that the destructor can end it at a chosen moment, after the scene and
    // before the request broker.
    std::unique_ptr<TutorialManager> manager = std::make_unique<TutorialManager>();
    IslandScene::IslandUIView* view = nullptr;

    IslandScreenTutorials() {
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        container.Register<Utility::AsyncRequestManager>([this] {
            // Shares the pointer without owning it: the empty first argument means that releasing
            // the last copy deletes nothing, and requests stays the owner.
            return std::shared_ptr<Utility::AsyncRequestManager>(std::shared_ptr<void>(),
                                                                 requests.get());
        });
        container.Register<IslandScene::IIslandTutorialLauncher>(
            [this] { return std::make_shared<IslandTutorialLauncher>(*manager, &container); });
        Tools::ToolBox::SetRequestBroker(std::make_shared<Tools::AsyncRequestBroker>(container));
        Tools::ShareTooltips::Register(&container);
        // Each text is answered with its own key behind "text:", so tests can compare keys without
        // real translations. That branch returns before the lock, since it touches neither list.
        onHostCall = [this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText")
                return Java::Value("text:" + call.args.at(0).Get<std::string>());
            std::lock_guard lock(_mutex);
            if (call.method == "completeTutorial")
                journal.push_back("complete " + call.args.at(0).Get<std::string>());
            // rfind from position 0 is a prefix test. Argument 0 is the id needed for the reply
            // and argument 1 the request's name.
            if (call.method == "sendRequest" &&
                call.args.at(1).Get<std::string>().rfind("TUTORIAL_", 0) == 0) {
                journal.push_back(call.args.at(1).Get<std::string>());
                _held.push_back(call.args.at(0).Get<std::string>());
            }
            return std::nullopt;
        };
    }
    // An answer can let a script send its next request, so several rounds of answering and running
    // let open scripts finish. The hook is cleared after that, as it captures this fixture; the
    // scene goes before the manager, which the launcher refers to.
    ~IslandScreenTutorials() override {
        for (int round = 0; round < 5; ++round) {
            AnswerHeld();
            RunFor(0.5);
        }
        onHostCall = nullptr;
        Engine::World::Current().UnloadSceneAsync(scene);
        Frame();
        manager.reset();
        Tools::ToolBox::SetRequestBroker(nullptr);
    }

    // Takes the ids under the lock but replies after releasing it. A reply may trigger another
    // request, which would enter the hook and lock the same non-recursive mutex again. Such a
    // request lands in the emptied list and waits for the next call.
    void AnswerHeld() {
        std::vector<std::string> guids;
        {
            std::lock_guard lock(_mutex);
            guids.swap(_held);
        }
        for (const std::string& guid : guids)
            api.Call<void>("receiveResponse", guid, std::string(R"({"result":true})"));
    }
    // Compares whole lines, so a completion needs its prefix, as in "complete Tutorial_2".
    bool Journalled(const std::string& line) {
        std::lock_guard lock(_mutex);
        for (const std::string& l : journal)
            if (l == line) return true;
        return false;
    }

    // The island screen on island 1 with its later steps done at once,
    // started and stepped for a while.
    void Enter() {
        MakeCurrent(1);
        auto& root = scene.CreateGameObject("IslandUIView");
        root.AddComponent<IslandScene::IslandUIViewModel>(container);
        view = &root.AddComponent<IslandScene::IslandUIView>();
        view->uiRoot = SceneDressing::Dress(root, SceneDressing::PaletteColor("green", "200", {}),
                                            "Island", container)
                           .uiRoot;
        view->btnShare =
            &Engine::GameObject::Create("btnShare", &root.transform()).AddComponent<ZtButton>();
        // Replaced before the first frames run, so the enter sequence meets these steps from the
        // start: no inhabitant to present, and a sync that is done at once. What remains to wait
        // for is the tutorial.
        IslandScene::IslandUIView::Steps& s = view->steps;
        s.isNewInhabitantPresenting = [] { return false; };
        s.syncIslandRoutine = [](int) { return Rx::Return(Rx::unit); };
        s.closeSyncIndicator = [] {};
        RunFor(1.5);
    }

    // Holds two kinds of line in order of arrival: "complete" with a script's name, and the bare
    // name of a held request.
    std::vector<std::string> journal;

  private:
    // Guards both journal and _held, which the host hook fills and the helpers read.
    std::mutex _mutex;
    std::vector<std::string> _held;
};

TEST_F(IslandScreenTutorials, TheEnterSequenceOpensTheScreenOnceTheFirstIslandTutorialHasEnded) {
    Enter();
    // The script has got as far as its request and is held there, which makes the closed screen
    // below a real wait and not a script that failed to start.
    EXPECT_TRUE(Journalled("TUTORIAL_PAGES"));
    EXPECT_FALSE(view->isReady()) << "waits for the script";
    EXPECT_FALSE(Journalled("complete Tutorial_2"));

    AnswerHeld();
    RunFor(2);
    EXPECT_TRUE(Journalled("complete Tutorial_2"));
    EXPECT_TRUE(view->isReady());
    EXPECT_TRUE(view->isViewOpened());
    // Made just to ask the manager about its record; it is never activated, so it needs no view.
    Tutorial2 script(nullptr, nullptr, &container);
    EXPECT_TRUE(manager->IsScriptFinished(script).Result());
}

TEST_F(IslandScreenTutorials, AUserWithASecondIslandGetsTheShareTutorial) {
    Enter();
    // Nothing held has been answered yet, so the share tutorial has to start while the first
    // island tutorial is still waiting. The query uses a fresh object, not the instance that ran.
    EXPECT_TRUE(manager->HasRun(Tutorial13(nullptr, &container)));
}

TEST_F(IslandScreenTutorials, OnceAnIslandIsShownTheShareTooltipSpeaksOfTheNewIsland) {
    Enter();
    AnswerHeld();
    RunFor(2);
    ASSERT_TRUE(view->isReady());
    // The shown island is what should select the other text, so the test stops here if that
    // condition does not hold.
    ASSERT_EQ(view->LastIslandID(), 1);
    // The share tutorial already ran during Enter, so the manager is reset before the same script
    // is activated a second time.
    manager->Reset().Result();
    ASSERT_TRUE(manager->Activate(std::make_shared<Tutorial13>(view, &container), {}).Result());
    RunFor(0.5);
    // The tooltip of the screen's start, before any island was shown, and
    // the new one.
    ZtButton* share = view->btnShare.Get();
    // Child 0 comes from the run during Enter and child 1 from the activation above. Checking the
    // count first keeps the lookups below in range.
    ASSERT_EQ(share->transform().childCount(), 2);
    auto text = [share](int child) {
        auto* tooltip = share->transform().GetChild(child).gameObject().GetComponent<ZtTextButton>();
        // A child without a text button gives a readable mismatch instead of a null access.
        return tooltip ? tooltip->text() : std::string("no tooltip");
    };
    EXPECT_EQ(text(0), "text:island_share_olduser_tooltips_content");
    EXPECT_EQ(text(1), "text:island_share_newuser_tooltips_content");
}

}  // namespace
}  // namespace Mirelo::Tutorial
