// The island-complete card on the island screen's record loop: shown once
// per island and marked completed, the loop's tutorials only after it has
// closed, the card's picture (the saved screenshot, else the placeholder),
// an island without a placeholder letting the loop go on unmarked, the
// 1125 x 1572 JPEG share card, and the review prompt after the backdrop.
#include "island/screens/island_complete_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "island/screens/island_popups_test_fixture.h"
#include "island/screens/share_view.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/image.h"
#include "ui/navigation/stack_element_extensions.h"

namespace Mirelo::IslandScene {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Hands out blank pictures of the size asked for.
class FakeCamera : public ScreenshotCameraController {
  public:
    // Recorded so the share test can check that exactly one picture was taken, and at which size.
    std::vector<Engine::Vector2Int> sizes;
    std::shared_ptr<Gfx::Texture2D> TakeScreenshot(Engine::Vector2Int size) override {
        sizes.push_back(size);
        return std::make_shared<Gfx::Texture2D>(size.x, size.y);
    }
};

struct CompletePopup : Testing::PopupFixture {
    // Both buildings at their top level, every inhabitant in and announced.
    static SaveSystem::IslandSaveData Complete() {
        SaveSystem::IslandSaveData record = Record({1, 2, 3, 4}, {1, 2, 3, 4}, 1, 1);
        SaveSystem::BuildingProgress second(2);
        second.level = second.maxLevel = 1;
        record.buildingProgresses.push_back(second);
        record.BuildIndex();
        return record;
    }
    IslandCompleteUIView& popup() { return *popups.complete; }
    // True only when the pop-up is the topmost element, not merely somewhere on the stack; being
    // on no stack counts as false.
    bool OnTop() {
        auto stack = Navigation::CurrentNavigationStack(IslandCompleteUIView::Element(&popup()));
        return stack && stack->Peek().Get() == static_cast<Navigation::IStackElement*>(&popup());
    }
    std::vector<int> Completed() { return users().UserStatus().Value()->completedIslandIds; }
    // Placeholder and saved picture are told apart by sprite name, and "none" means the image has
    // no sprite at all.
    std::string PictureName() {
        const auto& sprite = popup().imageScreenshot->sprite();
        return sprite ? sprite->name() : "none";
    }
};

TEST_F(CompletePopup, ShownOnceMarksTheIslandAndTheTutorialsWaitForItsClose) {
    Enter(Complete());
    // The picture reaches the view through the main-thread queue, so time must pass before the
    // card can be open.
    RunFor(1);
    ASSERT_TRUE(popup().isShowing);
    EXPECT_TRUE(popup().isViewOpened());
    EXPECT_TRUE(OnTop());
    EXPECT_TRUE(popup().shareView->gameObject().activeSelf());
    EXPECT_THAT(journal, ElementsAre("sync")) << "the tutorials wait for the card";
    // The island is in the list while the card is still open, which shows that closing is not what
    // marks it.
    EXPECT_THAT(Completed(), ElementsAre(1));
    EXPECT_THAT(AnalyticsNames(), ::testing::Contains("page_view"));
    // The host double writes its arguments into the text: the time and then the two flags, both
    // false, as 0:0.
    EXPECT_EQ(popup().textDate->text(), "date:" + std::to_string(kNow) + ":0:0");
    EXPECT_EQ(popup().textDescription->text(), "text:island_1_conclusion");
    EXPECT_EQ(popup().shareView->textConclusion->text(), "text:island_1_conclusion");
    EXPECT_EQ(PictureName(), "placeholder_island_1") << "no screenshot saved yet";

    // Calls the handler directly, so the click throttle plays no part.
    popup().OnBackgroundClicked();
    RunFor(1);
    EXPECT_FALSE(popup().isShowing);
    EXPECT_FALSE(popup().isViewOpened());
    EXPECT_FALSE(popup().shareView->gameObject().activeSelf());
    // Closing signals the waiting observer, and only then does the loop move on to the tutorials.
    EXPECT_THAT(journal, ElementsAre("sync", "tutorials"));

    // The next record of the completed island: nothing shows, the loop goes on.
    ASSERT_TRUE(Run(islands().Update(std::make_shared<SaveSystem::IslandSaveData>(Complete()))).completed);
    RunFor(1);
    EXPECT_FALSE(popup().isViewOpened());
    // The second "tutorials" shows that the loop ran again for the new record and passed the
    // completed island straight through.
    EXPECT_THAT(journal, ElementsAre("sync", "tutorials", "tutorials"));
    EXPECT_THAT(Completed(), ElementsAre(1));
}

TEST_F(CompletePopup, AnIslandWithoutPlaceholderLetsTheLoopGoOnAndStaysUncompleted) {
    // Removed before Enter, so the picture arrives without a placeholder and Show gives up before
    // it pushes the view or marks the island.
    fs::remove_all(contentFolder + "/placeholder_island_1");
    Enter(Complete());
    RunFor(1);
    EXPECT_FALSE(popup().isShowing);
    EXPECT_FALSE(popup().isViewOpened());
    EXPECT_THAT(journal, ElementsAre("sync", "tutorials"));
    EXPECT_TRUE(Completed().empty());
}

TEST_F(CompletePopup, TheCardShowsTheSavedPictureElseThePlaceholder) {
    // Does not use the finished record of Complete(), as the cases below ask for the card
    // themselves.
    Enter(Record({}));
    const fs::path saved = fs::path(folder) / "persistent/screenshots/island/1.jpg";
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> bytes;  // none: no file
        bool placeholder;
    };
    const std::vector<Case> cases = {
        {"no picture", std::nullopt, true},
        {"bytes that do not decode", std::vector<uint8_t>{1, 2, 3, 4}, true},
        {"a saved picture", Gfx::Texture2D(825, 825).EncodeToJPG(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with no completed islands. The previous case marked island 1, and a
        // completed island would signal at once without showing a card.
        MakeUser({1}, {});
        // Clears what an earlier case left, so that a case without bytes really has no file.
        fs::remove(saved);
        if (c.bytes) {
            fs::create_directories(saved.parent_path());
            Engine::WriteFileAtomically(saved.string(), *c.bytes);
        }
        int signals = 0;
        auto shown = popup()
                         .TryShowIslandCompletedUIView(IslandCompleteUIView::Element(view))
                         .Subscribe([&signals](const Rx::Unit&) { ++signals; });
        RunFor(0.5);
        ASSERT_TRUE(OnTop());
        if (c.placeholder) {
            EXPECT_EQ(PictureName(), "placeholder_island_1");
        } else {
            ASSERT_NE(PictureName(), "placeholder_island_1");
            // The saved picture is exactly as large as the 825 limit, so the sprite covers all of
            // it and nothing is cropped.
            EXPECT_EQ(popup().imageScreenshot->sprite()->rect().width, 825);
            EXPECT_EQ(popup().imageScreenshot->sprite()->rect().height, 825);
        }
        // Both places must share one sprite object, not two decoded copies.
        EXPECT_EQ(popup().shareView->imageScreenshot->sprite(), popup().imageScreenshot->sprite());
        // The observer hears nothing while the card is open and exactly once after the backdrop
        // closes it.
        EXPECT_EQ(signals, 0);
        popup().OnBackgroundClicked();
        RunFor(0.5);
        EXPECT_EQ(signals, 1);
    }
}

TEST_F(CompletePopup, TheShareCardIsA1125By1572JpegHandedToTheShareSheet) {
    Enter(Complete());
    RunFor(1);
    ASSERT_TRUE(OnTop());
    auto& camera = popup().gameObject().AddComponent<FakeCamera>();
    // Can be set this late because OnShareClicked looks the camera up at the moment of the click.
    popup().screenshotCameraController = &camera;
    // Opening the card logged a page view. Clearing it leaves the share event as the only entry
    // checked below.
    analytics.clear();

    popup().OnShareClicked();
    EXPECT_FALSE(popup().btnShare->gameObject().activeSelf()) << "hidden from the card";
    // The file is written as a task and its result is delivered on a later frame; only then does
    // the button come back.
    Frames(3);
    EXPECT_TRUE(popup().btnShare->gameObject().activeSelf());
    ASSERT_THAT(camera.sizes, ElementsAre(Engine::Vector2Int{1125, 1572}));
    const std::string path = folder + "/persistent/share.jpg";
    auto bytes = Engine::ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    auto card = Gfx::Texture2D::FromImage(*bytes, "card");
    EXPECT_EQ(card->width(), 1125);
    EXPECT_EQ(card->height(), 1572);
    EXPECT_EQ((*bytes)[0], 0xFF) << "JPEG";
    auto calls = bridge->CallsTo("shareImage");
    ASSERT_EQ(calls.size(), 1u);
    // The host receives the path of the written file first and the localized share text second.
    EXPECT_EQ(calls[0].args.at(0).Get<std::string>(), path);
    EXPECT_EQ(calls[0].args.at(1).Get<std::string>(), "text:island_conclusion_share");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].name, "component_action");
    EXPECT_EQ(analytics[0].parameters.at("location"), "island_complete");
    EXPECT_EQ(analytics[0].parameters.at("app_action"), "share");
}

TEST_F(CompletePopup, TheBackdropOffersTheReviewAfterTheSecondCompletedIsland) {
    Enter(Record({}));
    struct Case {
        std::vector<int> completed;
        bool prompts;
    };
    // Island 1 is current. {1} holds only that island and does not prompt, {2} is one other island
    // and does, and two islands prompt while three or none do not.
    const Case cases[] = {{{1}, false}, {{2}, true}, {{1, 2}, true}, {{1, 2, 3}, false}, {{}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.completed));
        MakeUser({1}, c.completed);
        // Calls are counted per case, so the record of earlier ones has to go.
        bridge->Clear();
        // No card has been opened here. The review step runs all the same, as it does not depend
        // on the pop.
        popup().OnBackgroundClicked();
        EXPECT_EQ(bridge->Count("scoreApp"), c.prompts ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Mirelo::IslandScene
