// The building detail page on island 1: what it shows for each stage of a
// building, one build or upgrade action at a time with paging locked while
// it waits, and the double pop back to the island screen.
#include "island/screens/collection_building_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/save_system/persistence_paths.h"
#include "island/screens/collection_test_fixture.h"
#include "island/screens/collection_ui_view_model.h"
#include "island/world/island_camera_controller.h"
#include "platform/gfx/device.h"
#include "platform/gfx/scene/camera.h"
#include "platform/uikit/text_component.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"

namespace Mirelo::IslandScene {
namespace {

// These tests run the real page over the mock server, with its texts and buttons built in code.
// Two fake screens lie below it on the navigation stack. Push loads the island's records into the
// page, puts it on top and lets frames run; a test then calls the page's own actions and looks at
// its widgets, the stack depth and the posts. BuildingShare adds the device, camera and picture
// frame that sharing needs, and the swipe test at the end uses no page at all.
struct BuildingPage : Testing::CollectionFixture {
    Navigation::Testing::Journal journal;
    std::shared_ptr<Navigation::NavigationStack> stack = Navigation::NavigationStack::Create();
    CollectionUIViewModel* collection = nullptr;
    CollectionBuildingUIView* page = nullptr;

    // The fields are filled before the first frames run, so whatever the page does when it starts
    // finds its texts and buttons in place.
    BuildingPage() {
        auto& object = Engine::GameObject::Create<UiKit::RectTransform>("Building page");
        collection = &object.AddComponent<CollectionUIViewModel>(container);
        object.AddComponent<CollectionBuildingUIViewModel>(container);
        page = &object.AddComponent<CollectionBuildingUIView>();
        page->textLevelAndName = &Text("Title", object);
        page->textReachedMaxLevel = &Text("Max", object);
        page->textDescription = &Text("Description", object);
        page->btnShare = &Child("Share", object).AddComponent<ZtButton>(container);
        page->btnUpgrade = &TextButton("Upgrade", object);
        page->btnUpgradeWithGem = &TextButton("Gem upgrade", object);
        Frames(2);
        // Below the page: the island screen and the collection page.
        stack->Push(Navigation::StackElementRef<Navigation::IStackElement>(
            &Engine::GameObject::Create("Island").AddComponent<Navigation::Testing::FakeScreen>(
                "island", journal)));
        // The two fakes make the page the third entry, which is why tests expect a count of 3
        // while it is open and 1 after the double pop.
        stack->Push(Navigation::StackElementRef<Navigation::IStackElement>(
            &Engine::GameObject::Create("Collection")
                 .AddComponent<Navigation::Testing::FakeScreen>("collection", journal)));
    }

    Engine::GameObject& Child(const std::string& name, Engine::GameObject& parent) {
        return Engine::GameObject::Create<UiKit::RectTransform>(name, &parent.transform());
    }
    // TextComponent is added first, so it is already on the object when ZtText arrives.
    ZtText& Text(const std::string& name, Engine::GameObject& parent) {
        auto& object = Child(name, parent);
        object.AddComponent<UiKit::TextComponent>();
        return object.AddComponent<ZtText>(container);
    }
    // The label is a child object and is linked by hand, because no scene does it here; the
    // button's text is read through it.
    ZtTextButton& TextButton(const std::string& name, Engine::GameObject& parent) {
        auto& object = Child(name, parent);
        auto& button = object.AddComponent<ZtTextButton>(container);
        button._textComponent = &Text("Label", object);
        return button;
    }
    // Init comes before the push, so the page already has its records when it reaches the top of
    // the stack. The frames after it let the page catch up before a test looks.
    void Push(int buildingId) {
        collection->SetIslandData(islands().CurrentIsland().Value());
        page->Init(collection->BuildingItems(), buildingId);
        stack->Push(Navigation::StackElementRef<Navigation::IStackElement>(page));
        Frames(2);
    }
    // Valid only while a building is shown. After the page closes the record is null, so tests
    // then read the property itself.
    int ShownId() { return page->viewModel()->ShowingBuilding().Value()->building->id; }
    // Looks at the object's own flag, not at its parents', and counts a missing component as not
    // shown.
    static bool Shown(Engine::Component* c) { return c && c->gameObject().activeSelf(); }
};

// The records are made by hand and given straight to SetBuilding, so neither the stack nor the
// saved island plays a part.
TEST_F(BuildingPage, EachStageOfABuildingShowsItsTitleButtonAndCost) {
    struct Case {
        const char* name;
        int level, maxLevel, parts, gems;
        std::string title;
        bool share, upgrade, gemUpgrade, interactable, maxText;
        std::string buttonText;
    };
    // Each row requires one part, so "seen" with 1 part enables the button and "built" with 0
    // disables it. The gem button stays enabled with 0 parts, as the view model refuses that case
    // itself when the action runs. At level 3 of 3 both buttons give way to the maximum text.
    const Case cases[] = {
        {"unseen", 0, 3, 0, 0, "text:island_build_unknown", false, true, false, false, false,
         "text:island_btn_build"},
        {"seen", 0, 3, 1, 0, "text:building_1_name", false, true, false, true, false,
         "text:island_btn_build"},
        {"built", 1, 3, 0, 0, "text:level_prefix1 text:building_1_name", true, true, false,
         false, false, "text:island_btn_upgrade"},
        {"gem price", 2, 3, 0, 5, "text:level_prefix2 text:building_1_name", true, false, true,
         true, false, "5"},
        {"maximum", 3, 3, 0, 0, "text:level_prefix3 text:building_1_name", true, false, false,
         false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSystem::BuildingProgress progress(1);
        progress.level = c.level;
        progress.maxLevel = c.maxLevel;
        progress.availablePartsAmount = c.parts;
        // The state describes the level to be reached, one above the present one. In the last row
        // that is 4, above the maximum of 3, and the page must still offer no upgrade.
        SaveSystem::BuildingState state(101, 1, 1, c.level + 1);
        state.requiredBuildingPartsAmount = 1;
        state.requiredGemAmount = c.gems;
        page->SetBuilding(CollectionListGroupBuildingItemData(ContentBuilding(1), progress, state,
                                                              nullptr));
        EXPECT_EQ(page->textLevelAndName->text(), c.title);
        EXPECT_EQ(Shown(page->btnShare.Get()), c.share);
        EXPECT_EQ(Shown(page->btnUpgrade.Get()), c.upgrade);
        EXPECT_EQ(Shown(page->btnUpgradeWithGem.Get()), c.gemUpgrade);
        EXPECT_EQ(Shown(page->textReachedMaxLevel.Get()), c.maxText);
        // Being empty depends on the level alone: a building with parts but still at level 0
        // counts as empty too.
        EXPECT_EQ(page->lastWasEmpty(), c.level == 0);
        // State and label are compared only on the button that should be visible, so
        // `interactable` and `buttonText` go unread in the row that shows neither.
        if (c.upgrade) {
            EXPECT_EQ(page->btnUpgrade->interactable, c.interactable);
            EXPECT_EQ(page->btnUpgrade->text(), c.buttonText);
        }
        if (c.gemUpgrade) {
            EXPECT_TRUE(page->btnUpgradeWithGem->interactable);
            EXPECT_EQ(page->btnUpgradeWithGem->text(), c.buttonText);
        }
    }
}

TEST_F(BuildingPage, TapsDuringASlowUpgradeAreDroppedThenBothPagesClose) {
    // The server's answer to this path is held back until Release, which keeps the first action
    // waiting for as long as the test needs.
    heldUri = "/building_states/102/upgrade";
    Push(1);
    ASSERT_EQ(stack->Count(), 3);
    page->Upgrade();
    // Time passes between the taps while the first call is still unanswered, so the second tap
    // meets an action in progress.
    RunFor(0.6);
    page->Upgrade();
    RunFor(0.6);
    EXPECT_EQ(Posts(heldUri), 1u);
    // Paging waits for the answer.
    page->ShowNext();
    Frames(2);
    // The record is still building 1 after two frames, so the page request was refused and not
    // just slow to show.
    EXPECT_EQ(ShownId(), 1);

    Release();
    Frames(5);
    EXPECT_EQ(Logged("building_build"), 1u);
    // Still one post after the answer: the second tap was dropped, not kept and sent later.
    EXPECT_EQ(Posts(heldUri), 1u);
    // From 3 entries to 1: a finished upgrade closes this page and the collection page under it.
    EXPECT_EQ(stack->Count(), 1) << "back on the island screen";
    EXPECT_EQ(page->viewModel()->ShowingBuilding().Value(), nullptr) << "released when popped";
}

// A failed call ends in false, so nothing is popped. Paging there and back shows that the lock was
// lifted in both directions.
TEST_F(BuildingPage, AFailedUpgradeKeepsThePageAndPagingWorksAgain) {
    statuses["/building_states/102/upgrade"] = 500;
    Push(1);
    page->Upgrade();
    Frames(10);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(stack->Count(), 3);
    EXPECT_EQ(ShownId(), 1);
    page->ShowNext();
    Frames(2);
    EXPECT_EQ(ShownId(), 2);
    page->ShowPrevious();
    Frames(2);
    EXPECT_EQ(ShownId(), 1);
}

// Share renders the island, so it needs a GL device.
struct BuildingShare : BuildingPage {
    // One device serves the whole suite. It is made before any fixture, so it exists when the
    // constructor below adds the camera.
    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = 400, .screenHeight = 800});
    }
    // Frees the device when the suite ends; otherwise it would live until the statics are
    // destroyed at program exit.
    static void TearDownTestSuite() { s_device.reset(); }
    static inline std::unique_ptr<Gfx::Device> s_device;

    // The base constructor has already built the page, so only the parts for sharing are added.
    // The cache path points into the test's folder, where the picture is later looked for.
    BuildingShare() {
        SaveSystem::PersistencePaths::SetTemporaryCachePath(folder + "/cache");
        auto& cameraObject = Engine::GameObject::Create("IslandCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Gfx::Camera>();
        page->islandCameraController =
            &cameraObject.AddComponent<IslandCameraController>(container);
        auto& frame = Child("Island picture", page->gameObject());
        // The frame needs a real size, as its rectangle marks the part of the island that goes
        // into the picture.
        UiKit::RectTransform::Of(frame)->SetSizeDelta({120, 80});
        page->rootImageIsland = UiKit::RectTransform::Of(frame);
        Frames(2);
    }
};

TEST_F(BuildingShare, TheFramedIslandIsSharedWithTheBuildingsTextsAndTheClickLogged) {
    Push(1);
    // Taken from the page before sharing, so the test compares with what the player sees and need
    // not know the text.
    const std::string description = page->textDescription->text();
    page->Share();
    Frames(10);
    ASSERT_EQ(shares.size(), 1u);
    // The subhead is the bare name, without the level prefix that the title of a built building
    // carries.
    EXPECT_EQ(shares[0].value("subhead", std::string()), "text:building_1_name");
    EXPECT_EQ(shares[0].value("description", std::string()), description);
    EXPECT_EQ(shares[0].value("imageUri", std::string()), folder + "/cache/share.png");
    EXPECT_TRUE(std::filesystem::exists(folder + "/cache/share.png"));
    EXPECT_EQ(Logged("component_action"), 1u);
    EXPECT_EQ(analytics.back().parameters.at("app_action"), "share_building");

    // Without a camera nothing is photographed, so nothing is shared.
    page->islandCameraController = nullptr;
    page->Share();
    Frames(10);
    // The count includes the earlier share, so 1 means that the second attempt added none.
    EXPECT_EQ(shares.size(), 1u);
}

TEST(CollectionSwipes, OnlyNearlyHorizontalSwipesPage) {
    struct Case {
        Engine::Vector2 delta;
        std::optional<CollectionSwipe> swipe;
    };
    // The limit lies between the slopes 0.5 and 0.6: (100, 50) still pages and (100, 60) does not.
    // A positive x goes to the previous record, and a zero delta has no direction.
    const Case cases[] = {
        {{100, 0}, CollectionSwipe::Previous}, {{100, 50}, CollectionSwipe::Previous},
        {{100, 60}, std::nullopt},             {{-100, 0}, CollectionSwipe::Next},
        {{-100, -50}, CollectionSwipe::Next},  {{0, 100}, std::nullopt},
        {{0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y);
        EXPECT_EQ(CollectionSwipeOf(c.delta), c.swipe);
    }
}

}  // namespace
}  // namespace Mirelo::IslandScene
