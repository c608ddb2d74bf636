// The mascot's built-in templates and animators on the shipped content: the
// stage's transitions end by themselves, the outfit's character grows in,
// talks, answers taps and is swapped for another outfit's.
#include "home/mascot/mascot_prefabs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "home/mascot/mascot_test_fixture.h"
#include "home/mascot/mascot_view.h"
#include "home/outfit/outfit_ui_view_model.h"
#include "platform/anim/animator.h"
#include "platform/physics2d/pointer_collider_dispatcher.h"

namespace Mirelo::HomeScene {
namespace {

namespace fs = std::filesystem;

// Finds the real content folder so the tests run against shipped sprites and not the fixture's
// temporary outfits. MIRELO_SOURCE_DIR wins and is used without looking at the disk; otherwise the
// search climbs from the working directory to the first folder holding
// content/general_ui/index.json.
fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/general_ui/index.json")) return at / "content";
        // At the filesystem root parent_path returns the same path, so the empty() test alone
        // would never end the loop.
        if (at == at.parent_path()) break;
    }
    // A relative path, so it is resolved against the working directory.
    return "content";
}

// The stage wired by hand around the built-in templates. The members are initialised in
// declaration order after MascotFixture is complete, so the container is filled and the main
// camera exists when the view models are added, and the view itself is added only in the
// constructor body.
struct MascotPrefabsTest : Testing::MascotFixture {
    Engine::GameObject& root = Engine::GameObject::Create("MascotView");
    MascotViewModel& model = root.AddComponent<MascotViewModel>(container);
    OutfitUIViewModel& outfits = root.AddComponent<OutfitUIViewModel>(container);
    Engine::GameObject& stage = Engine::GameObject::Create("Stage", &root.transform());
    MascotView* view = nullptr;
    Physics2D::PointerColliderDispatcher& pointer = Physics2D::PointerColliderDispatcher::Current();

    MascotPrefabsTest() {
        // Replaces the temporary root that WriteOutfits set in the base constructor; from here on
        // outfit ids resolve to shipped content, whose templates are the ones registered on the
        // next line.
        Assets::Catalog::Current().SetRoot(ShippedContent());
        MascotPrefabs::Register();
        runtime.prefs().SetInt("current_mascot_outfit", 1);
        auto& down = MakeBubble<MascotViewDialogueDown>("Down", &stage.transform());
        auto& up = MakeBubble<MascotViewDialogueUp>("Up", &stage.transform());
        down.SetIsActive(false);
        up.SetIsActive(false);
        // The path matches the name given to the stage object above, a child of root. The animator
        // sits on root because the controller reports the end of show and hide to the MascotView
        // there.
        root.AddComponent<Anim::Animator>(MascotPrefabs::StageController("Stage"));
        view = &root.AddComponent<MascotView>(container);
        view->animator = root.GetComponent<Anim::Animator>();
        view->mascotScene = &stage;
        view->mascotParent = &Engine::GameObject::Create("Mascots", &stage.transform()).transform();
        view->themeParent = &Engine::GameObject::Create("Themes", &stage.transform()).transform();
        view->dialogueDown = &down;
        view->dialogueUp = &up;
        view->_outfitUIViewModel = &outfits;
        pointer.SetCamera(*camera);
        // The dispatcher is reached through Current() and not owned by the fixture, so the pointer
        // is cleared before each test.
        pointer.SetPointer(std::nullopt);
    }
    ~MascotPrefabsTest() override { MascotPrefabs::Unregister(); }

    // Sends the host's task list with ids 1 to count; a count of 0 sends an empty list.
    void HostTasks(int count) {
        std::vector<Task> tasks;
        for (int i = 0; i < count; ++i) {
            Task task;
            task.id = i + 1;
            tasks.push_back(task);
        }
        client().SetTasks(tasks, false, 1);
    }
};

TEST_F(MascotPrefabsTest, TheStageMovesAndTheCharacterTalksWithoutHelp) {
    HostTasks(2);
    // One second outlasts the 0.3 s show. Nothing here calls OnAnimationCompleted, so the
    // transition can end only if the animator reports it.
    Run(1.0);
    EXPECT_FALSE(view->isTransitionRunning());
    EXPECT_EQ(model.CurrentPosition(), Position::Down);
    EXPECT_NEAR(stage.transform().localScale().x, 1, 1e-4);
    ASSERT_NE(view->currentMascot(), nullptr);
    EXPECT_EQ(view->currentMascot()->gameObject().name(), MascotPrefabs::MascotTemplateName(1));
    EXPECT_TRUE(view->currentMascot()->GetComponent<Gfx::SpriteRenderer>()->sprite());
    EXPECT_NEAR(view->currentMascot()->transform().localScale().x, 1, 1e-4);
    EXPECT_TRUE(view->dialogueDown->isActive());
    // The speak animation reports its end and the character idles again.
    EXPECT_EQ(view->currentMascot()->animationState(), Mascot::AnimationState::Idle1);
}

TEST_F(MascotPrefabsTest, TheCharactersColliderTakesTapsAndAnotherOutfitReplacesIt) {
    auto logged = ListenAnalytics();
    HostTasks(2);
    Run(1.0);
    ASSERT_NE(view->currentMascot(), nullptr);
    const Engine::Vector3 at = view->currentMascot()->transform().position();
    // World to screen: the camera shows 10 units over 2340 pixels, which is 234 pixels a unit
    // around the centre (540, 1170). A character at the origin is tapped at (540, 1240.2), because
    // 0.3 units above its position is aimed at. Changing the fixture's screen or camera size means
    // changing these numbers.
    const Engine::Vector2 screenAt{540 + 234 * at.x, 1170 + 234 * (at.y + 0.3f)};
    // Press and release need a frame each, since a press replaced before a frame runs would not be
    // seen as a tap.
    pointer.SetPointer(Physics2D::PointerState{screenAt, true, false});
    Frame();
    pointer.SetPointer(Physics2D::PointerState{screenAt, false, false});
    Frame();
    Frame();
    EXPECT_EQ(std::count(logged->begin(), logged->end(), "component_click component_name=tada"), 1);

    outfits.ApplyOutfit(2);
    // Long enough for a hide of 0.2 s followed by a show of 0.3 s.
    Run(1.0);
    EXPECT_FALSE(view->isTransitionRunning());
    ASSERT_NE(view->currentMascot(), nullptr);
    EXPECT_EQ(view->currentMascot()->gameObject().name(), MascotPrefabs::MascotTemplateName(2));
    ASSERT_NE(view->currentTheme(), nullptr);
    EXPECT_EQ(view->currentTheme()->gameObject().name(), MascotPrefabs::ThemeTemplateName(2));
    EXPECT_NEAR(view->currentMascot()->transform().localScale().x, 1, 1e-4);
}

}  // namespace
}  // namespace Mirelo::HomeScene
