// The built mascot stage and outfit screen together on the shipped content:
// a long press asks for the screen, which opens when pushed with one cell per
// host outfit, and applying an outfit closes it and dresses the mascot.
#include "home/outfit/outfit_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "home/mascot/mascot_prefabs.h"
#include "home/mascot/mascot_stage.h"
#include "home/mascot/mascot_test_fixture.h"
#include "home/mascot/mascot_view.h"
#include "home/outfit/outfit_ui_view.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::HomeScene {
namespace {

namespace fs = std::filesystem;

// Finds the content folder: the environment variable wins, then the nearest folder at or above the
// working directory that holds the general sheet's index, and last a plain relative path.
fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/general_ui/index.json")) return at / "content";
        // The parent of a root path is the root itself, so the loop condition alone would never
        // end the search there.
        if (at == at.parent_path()) break;
    }
    return "content";
}

struct OutfitScreenTest : Testing::MascotFixture {
    Engine::GameObject& screenRoot = Engine::GameObject::Create("OutfitScreen");
    Engine::GameObject& stageRoot = Engine::GameObject::Create("MascotStage");
    OutfitScreen::Parts screenParts;
    MascotStage::Parts stage;
    std::shared_ptr<Navigation::NavigationStack> stack = Navigation::NavigationStack::Create();
    Navigation::Testing::Journal journal;

    OutfitScreenTest() {
        // The content root and the mascot prefabs come before the two Build calls, because
        // building already asks for sprites. The stored outfit 1 is set before the view model's
        // Init reads it.
        Assets::Catalog::Current().SetRoot(ShippedContent());
        MascotPrefabs::Register();
        runtime.prefs().SetInt("current_mascot_outfit", 1);
        screenParts = OutfitScreen::Build(screenRoot, container);
        stage = MascotStage::Build(stageRoot, container, screenParts.viewModel);
        // A base element stays beneath the screen, so closing the screen leaves a count of 1.
        stack->Push(std::make_shared<Navigation::Testing::FakeSceneElement>("home", journal, false));
    }
    ~OutfitScreenTest() override {
        // The cell template still points at the fixture's container, so it is removed here, before
        // the base class is torn down.
        MascotPrefabs::Unregister();
        OutfitScreen::UnregisterCellTemplate();
    }

    // Sends a press and a release that both hit the button itself, which together make one click.
    static void Click(ZtButton& button) {
        UiKit::PointerEventData press;
        press.pointerCurrentRaycast.gameObject = &button.gameObject();
        button.OnPointerDown(press);
        button.OnPointerUp(press);
    }
};

TEST_F(OutfitScreenTest, TheMascotAsksForTheScreenAndAnAppliedOutfitDressesIt) {
    // Outfit 3 is both locked and outside the preview ids 0 to 2, so one list covers the usual
    // cell and the one without a picture.
    client().SetOutfits({{1, true}, {2, true}, {3, false}});
    client().SetTasks({}, false, 5);
    Run(1.0);
    OutfitUIView& view = *screenParts.view;
    EXPECT_TRUE(view.IsFeatureOn());
    EXPECT_FALSE(view.isViewOpened());
    ASSERT_NE(stage.view->currentMascot(), nullptr);
    EXPECT_EQ(stage.view->currentMascot()->gameObject().name(), MascotPrefabs::MascotTemplateName(1));
    EXPECT_TRUE(stage.view->dialogueUp->isActive());

    int asked = 0;
    auto sub = stage.viewModel->OpenOutfitUIViewEvent().Subscribe([&](const Rx::Unit&) {
        ++asked;
        if (view.IsFeatureOn())
            stack->Push(Navigation::StackElementRef<Navigation::IStackElement>(&view));
    });
    stage.view->currentMascot()->OnMouseDown();
    // Holds the mascot for 0.6 s, long enough to count as a long press; leaving it afterwards must
    // not ask a second time.
    Run(0.6);
    stage.view->currentMascot()->OnMouseExit();
    Run(0.5);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(view.isViewOpened());
    ASSERT_EQ(view.outfitCells().size(), 3u);
    OutfitCell& second = *view.outfitCells()[1].Get();
    // The name key is empty when the cell is created, so this holds only once outfit 2's asset has
    // loaded and UpdateUI has run again.
    EXPECT_EQ(second.textName->text(), "outfit_2_name");
    EXPECT_TRUE(second.mascotPreview->enabled());
    EXPECT_FALSE(view.outfitCells()[2]->mascotPreview->enabled());
    // The stored outfit is 1, so the first cell carries the selected mark.
    EXPECT_TRUE(view.outfitCells()[0]->textUsing->gameObject().activeSelf());

    Click(*second.btnApply);
    // Leaves time for the click to be delivered, the screen to close and the mascot to be
    // replaced.
    Run(1.5);
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_FALSE(view.isViewOpened());
    ASSERT_NE(stage.view->currentMascot(), nullptr);
    EXPECT_EQ(stage.view->currentMascot()->gameObject().name(), MascotPrefabs::MascotTemplateName(2));
    // The callback refers to local variables of this test, so the subscription ends before they
    // do.
    sub.Dispose();
}

}  // namespace
}  // namespace Mirelo::HomeScene
