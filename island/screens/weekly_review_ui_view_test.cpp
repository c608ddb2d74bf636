// The weekly review page over a bare island screen (no island loaded, the
// screen only the root of its stack), driven by the frame clock: the
// showing once a week, the slots, the timed run and the island's placement
// and return.
#include "island/screens/weekly_review_ui_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "island/screens/island_theme_view.h"
#include "island/screens/island_ui_view.h"
#include "island/screens/weekly_review_test_fixture.h"
#include "island/screens/weekly_review_ui_animator_delegate.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/text_component.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/states/ui_component.h"
#include "ui/text/font_manager.h"
#include "ui/views/screen_fade_animator.h"

namespace Mirelo::IslandScene {
namespace {

// Links the slot builder registered by the fixture to the template handed to the view; both must
// use the same name.
constexpr const char* kSlot = "Test/WeeklyReviewSlot";
constexpr const char* kMonday = "2024-05-06T10:00:00Z";
// The week that belongs to kMonday, from seven days before it to the last tick of Sunday. Server
// answers are scripted under this query, so the two constants must change together.
constexpr const char* kWeekQuery =
    "from=2024-04-29T00:00:00.0000000Z&to=2024-05-05T23:59:59.9999999Z";

Engine::GameObject& Rect(const std::string& name, Engine::Transform& parent) {
    return Engine::GameObject::Create<UiKit::RectTransform>(name, &parent);
}

// Builds the page, its slots, the camera and a bare island by hand, and leaves the page closed. A
// test calls Due and Answers first, then Show, then moves time on with RunFor; Show decides at
// once whether the review is due and sends its requests from there.
struct ReviewPage : Testing::WeeklyReviewFixture {
    IslandUIView* island = nullptr;
    WeeklyReviewUIView* view = nullptr;
    IslandCameraController* camera = nullptr;
    Gfx::Camera* gfxCamera = nullptr;
    int signals = 0;
    bool completed = false;

    ReviewPage() {
        Utility::FontManager::Register(container);
        // The builder captures this fixture, so the registration must not outlive it; the
        // destructor removes it.
        Engine::TemplateRegistry::Register(kSlot, [this](Engine::GameObject& root) {
            root.AddComponent<UiKit::RectTransform>();
            auto& slot = root.AddComponent<WeeklyReviewBuildingPartView>();
            slot.imageCircleBackground =
                &Rect("Circle", root.transform()).AddComponent<UiKit::Image>();
            slot.imageBuildingPart = &Rect("Icon", root.transform()).AddComponent<UiKit::Image>();
            slot.textCount = &Text("Count", root.transform());
        });
        island = &Engine::GameObject::Create("Island").AddComponent<IslandUIView>();

        auto& cameraObject = Engine::GameObject::Create("IslandCamera");
        gfxCamera = &cameraObject.AddComponent<Gfx::Camera>();
        camera = &cameraObject.AddComponent<IslandCameraController>(container);

        auto& page = Engine::GameObject::Create("WeeklyReview");
        page.AddComponent<WeeklyReviewUIViewModel>(container);
        auto& canvas = Rect("Canvas", page.transform());
        canvas.AddComponent<UiKit::Canvas>();
        canvas.AddComponent<UiKit::CanvasGroup>();
        canvas.AddComponent<Utility::ScreenFadeAnimator>();
        // The delegate gets the same island and camera as the view, so what the page's animation
        // does to them is visible to the tests through `island` and `camera`.
        auto& delegate = canvas.AddComponent<WeeklyReviewUIAnimatorDelegate>();
        delegate.islandUIView = island;
        delegate.islandCameraController = camera;
        auto& uiRoot = canvas.AddComponent<UIComponent>(container);
        view = &page.AddComponent<WeeklyReviewUIView>();
        view->uiRoot = &uiRoot;
        view->islandCameraController = camera;
        Engine::Transform& c = canvas.transform();
        view->textDate = &Text("Date", c);
        view->textTaskCount = &Text("Tasks", c);
        view->textTaskDescription = &Text("TasksUnit", c);
        view->textChestCount = &Text("Chests", c);
        view->textChestDescription = &Text("ChestsUnit", c);
        view->textQuote = &Text("Quote", c);
        view->textIslandName = &Text("IslandName", c);
        view->btnShare = &Rect("Share", c).AddComponent<ZtButton>(container);
        auto& cancel = Rect("Cancel", c).AddComponent<ZtTextButton>(container);
        cancel._textComponent = &Text("Label", cancel.transform());
        view->btnCancel = &cancel;
        view->rootBuildingPart = UiKit::RectTransform::Of(Rect("Parts", c));
        view->buildingPartTemplate = std::make_shared<Assets::ObjectTemplate>(kSlot);
        // Every test starts from a closed page, so being on the stack later can only come from
        // Show.
        view->CloseImmediately();

        // With one quote the rotation has no choice, which lets the tests expect an exact text.
        texts->texts["island_weekly_share_quote"] = "only quote";
        bridge->Answer("getCompletedTasksInRange",
                       R"([{"id": 1, "title": "a", "tagColor": 0, "tagTextColor": -1},
                           {"id": 2, "title": "b", "tagColor": 0, "tagTextColor": -1}])");
        bridge->Answer("getLocalizedDateString", "D");
        Frames(2);
    }
    ~ReviewPage() override {
        // The page may still end while the base fixture is torn down.
        shown.Dispose();
        // The default stack is shared by the whole process; a page left on it would still be there
        // for the next test.
        Navigation::NavigationStack::Default().PopStack();
        Engine::TemplateRegistry::Unregister(kSlot);
    }

    ZtText& Text(const std::string& name, Engine::Transform& parent) {
        auto& object = Rect(name, parent);
        object.AddComponent<UiKit::TextComponent>();
        auto& text = object.AddComponent<ZtText>(container);
        text.autoSetTextByKey = false;
        return text;
    }

    // A Monday, the island seen and unlocked long ago, the week from Monday.
    void Due() {
        SetNow(kMonday);
        MakeUser(Seconds("2024-04-01T00:00:00Z"));
        // The model was built in the constructor, so this reaches it as a change from the host and
        // must come before Show asks whether the review is due.
        SetFirstDayOfWeek(1);
    }
    // Scripts both requests for kMonday's week. Call it before Show, which starts the requests.
    void Answers(const std::string& parts, const std::string& chests) {
        Script(std::string("/building_parts?") + kWeekQuery, Json::Parse(parts));
        Script(std::string("/opened_chests?") + kWeekQuery, Json::Parse(chests));
    }
    Rx::Disposable shown;
    void Show() {
        // The subscription is kept so the destructor can end it before the members its callbacks
        // write to are gone. A second Show adds to the same counters, so a test resets them
        // itself.
        shown = view->Show(*island, 1).Subscribe([this](const Rx::Unit&) { ++signals; },
                                         [this] { completed = true; });
    }
    void RunFor(double seconds) {
        // Adding 0.05 repeatedly gathers rounding error. The small margin keeps a sum just under
        // the target from adding a frame, so 0.2 seconds is 4 frames and 1.3 seconds is 26.
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            Frame(0.05);
    }
    bool OnStack() {
        return Navigation::CurrentNavigationStack(
                   Navigation::StackElementRef<Navigation::IStackElement>(view)) != nullptr;
    }
    // Reads the counts in slot order and skips inactive slots, so unused slots leave no entry in
    // the result.
    std::vector<std::string> ShownSlots() {
        std::vector<std::string> shown;
        for (const auto& slot : view->buildingPartViews())
            if (slot->gameObject().activeSelf()) shown.push_back(slot->textCount->text());
        return shown;
    }
    static void Click(ZtButtonBase& button) {
        button.playSound = false;
        // Press and release name the same object as the one under the pointer, so the button sees
        // a complete click rather than a drag off it.
        UiKit::PointerEventData event;
        event.pointerCurrentRaycast.gameObject = &button.gameObject();
        event.pointerPress = &button.gameObject();
        button.OnPointerDown(event);
        button.OnPointerUp(event);
    }
};

TEST_F(ReviewPage, ShowsOverTheIslandUntilDismissedThenSignalsOnce) {
    Due();
    Answers(R"([{"island_gid": 1, "amount": 1, "building_gid": 1},
                {"island_gid": 2, "amount": 9, "building_gid": 1},
                {"island_gid": 1, "amount": 2, "building_gid": 2},
                {"island_gid": 1, "amount": 3, "building_gid": 3},
                {"island_gid": 1, "amount": 4, "building_gid": 4},
                {"island_gid": 1, "amount": 5, "building_gid": 5},
                {"island_gid": 1, "amount": 6, "building_gid": 6},
                {"island_gid": 1, "amount": 7, "building_gid": 7}])",
            R"([{"island_gid": 2, "amount": 8}, {"island_gid": 1, "amount": 4}])");
    // No frame has run when the next checks are made, so the mark, the camera lock and the texts
    // from the host must all be done inside Show. The parts and chests come from the server and
    // are checked only after frames have passed.
    Show();
    // Marked as shown at once, before the user has seen it.
    EXPECT_EQ(prefs().LastWeeklyReviewTime(), Seconds(kMonday));
    EXPECT_EQ(camera->state(), IslandCameraController::CameraState::Locked);
    EXPECT_EQ(view->textTaskCount->text(), "2");
    EXPECT_EQ(view->textDate->text(), "D - D");
    EXPECT_EQ(view->textQuote->text(), "only quote");
    EXPECT_EQ(view->textIslandName->text(), "text:island_1_name");
    // The name is already filled in while its object is still hidden.
    EXPECT_FALSE(view->textIslandName->gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(OnStack()) << "pushed only after the start delay";
    RunFor(0.2);
    ASSERT_TRUE(OnStack());
    EXPECT_TRUE(view->isViewOpened());
    // Seven entries for the island: the first five fill the five slots.
    EXPECT_EQ(ShownSlots(), (std::vector<std::string>{"x1", "x2", "x3", "x4", "x5"}));
    EXPECT_TRUE(view->rootBuildingPart->gameObject().activeSelf());
    // Island 2's 8 chests are neither shown nor added to island 1's 4.
    EXPECT_EQ(view->textChestCount->text(), "4");
    EXPECT_EQ(view->btnCancel->text(), "text:cd_common_dismiss");

    // The page leaves the stack within two frames, but the caller is told later: nothing after a
    // further 1.3 seconds, one signal by 1.6. The camera stays locked for that whole wait, so the
    // island cannot be moved in between.
    Click(*view->btnCancel);
    Frames(2);
    EXPECT_FALSE(OnStack());
    RunFor(1.3);
    EXPECT_EQ(signals, 0) << "the caller waits for the close delay";
    EXPECT_EQ(camera->state(), IslandCameraController::CameraState::Locked);
    RunFor(0.3);
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(camera->state(), IslandCameraController::CameraState::Normal);

    // Once a week: the same day's next entry goes on at once.
    signals = 0;
    completed = false;
    // The first showing stored today's time, so the review is no longer due. The stream emits and
    // completes during the subscription itself, with no frame run and no camera lock.
    Show();
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(camera->state(), IslandCameraController::CameraState::Normal);
    // Longer than the start delay, so a page wrongly scheduled by this call would have reached the
    // stack by now.
    RunFor(0.3);
    EXPECT_FALSE(OnStack());
}

TEST_F(ReviewPage, NotAfterTheIntroductionOfTheSameEntry) {
    Due();
    // The review is otherwise due, so this flag alone must hold it back. The skipped showing must
    // not be marked, or the user would lose this week's review.
    island->IsIntroduceShow = true;
    Show();
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(prefs().LastWeeklyReviewTime(), 0) << "still due on the next entry";
    EXPECT_EQ(camera->state(), IslandCameraController::CameraState::Normal);
    RunFor(0.3);
    EXPECT_FALSE(OnStack());
}

TEST_F(ReviewPage, AnEmptyWeekHidesThePartsAndAFailedCountKeepsItsText) {
    Due();
    // The answer is not empty but holds nothing for island 1, so hiding the parts depends on
    // filtering by island first.
    Script(std::string("/building_parts?") + kWeekQuery,
           Json::Parse(R"([{"island_gid": 2, "amount": 9, "building_gid": 1}])"));
    Script(std::string("/opened_chests?") + kWeekQuery, Mirelo::Testing::ServerAnswer{500, "{}"});
    // A marker the page would not write itself, so finding it unchanged shows that the failed
    // request set neither 0 nor an empty text.
    view->textChestCount->SetText("-");
    Show();
    RunFor(3);
    EXPECT_TRUE(ShownSlots().empty());
    EXPECT_FALSE(view->rootBuildingPart->gameObject().activeSelf());
    EXPECT_EQ(view->textChestCount->text(), "-");
    ASSERT_TRUE(OnStack()) << "the review still shows";
    // Closing must work after a failed request too; 1.6 seconds again covers the close delay.
    Click(*view->btnCancel);
    RunFor(1.6);
    EXPECT_EQ(signals, 1);
}

TEST_F(ReviewPage, TheIslandSitsUnderThePageAndGoesBackOnClose) {
    auto& themeObject = Engine::GameObject::Create("Theme");
    auto& theme = themeObject.AddComponent<IslandThemeView>();
    auto& top = Engine::GameObject::Create("Top", &themeObject.transform());
    // Placement moves the theme so that this point lands on the origin: 0 - (1, 2, 0) gives the
    // expected (-1, -2, 0).
    top.transform().SetLocalPosition({1, 2, 0});
    theme.topPos = &top.transform();
    theme.reviewCameraSize = 3.5f;
    // The page finds the island to put back through this field; the fixture leaves it unset, so
    // the other tests run without a theme.
    island->islandThemeView = &theme;
    const float widest = camera->maxZoom;
    // If both sizes were equal, the camera checks below would pass without any change of size.
    ASSERT_NE(widest, 3.5f);

    // Not due (no user yet): left where it is.
    EXPECT_FALSE(view->PlaceIslandForReview(theme, 1));
    EXPECT_EQ(themeObject.transform().position(), (Engine::Vector3{0, 0, 0}));

    Due();
    Answers("[]", "[]");
    // Must come before Show: placement asks whether the review is due, and Show marks it as done.
    ASSERT_TRUE(view->PlaceIslandForReview(theme, 1));
    EXPECT_EQ(themeObject.transform().position(), (Engine::Vector3{-1, -2, 0}));
    EXPECT_EQ(gfxCamera->orthographicSize(), 3.5f);

    Show();
    RunFor(0.3);
    Click(*view->btnCancel);
    // Still within the half-second wait. The next 0.8 seconds bring the total to 1.2, by which
    // time the wait and the move back must both be over.
    RunFor(0.4);
    EXPECT_EQ(themeObject.transform().position(), (Engine::Vector3{-1, -2, 0}))
        << "the move waits half a second";
    RunFor(0.8);
    EXPECT_EQ(themeObject.transform().position(), (Engine::Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(gfxCamera->orthographicSize(), widest);
}

}  // namespace
}  // namespace Mirelo::IslandScene
