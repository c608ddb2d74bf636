// The island select screen as the Island scene builds it: hidden until it is
// pushed, then tapped through the UI toolkit: the price button asks the host
// to confirm, and a finger that starts on it does not drag the strip.
#include "island/screens/island_select_ui_view_builder.h"

#include <gtest/gtest.h>

#include "island/screens/island_select_test_fixture.h"
#include "island/screens/island_select_ui_view.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/input/touch.h"
#include "platform/rx/task_conversions.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::IslandScene {
namespace {

// The simulated screen. The UI system and the touch source both get these numbers, so a point
// worked out by Centre() means the same place to either of them.
constexpr float kWidth = 375, kHeight = 812;

// Builds the real screen over the model fixture's container and server. The view belongs to the
// scene, so the fixture holds a bare pointer to it.
struct IslandSelectBuilderTest : Testing::IslandSelectModelTest {
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    IslandSelectUIView* view = nullptr;
    Navigation::Testing::Journal stackJournal;

    IslandSelectBuilderTest() {
        ScreenAspectManager::Register(container);
        UiKit::UiSystem::Current().SetScreenSize(int(kWidth), int(kHeight));
        Input::Touch::Current().source().SetScreen({int(kWidth), int(kHeight), 160});
        // The manager has to be registered in the container before it can be fetched here, and the
        // screen size is already set when its callbacks are bound.
        container.GetObject<ScreenAspectManager>()->BindCallbacks();
        OnHostThread([&] { client().SetDeviceInfo({1, 0, 0, {}}); });
        Frame();
        // Build registers the card and dot templates itself, which is why the destructor has a
        // matching UnregisterTemplates. The frames that follow run before a test looks at the
        // view.
        view = &IslandSelectUIViewBuilder::Build(scene, container);
        Frames(2);
    }
    ~IslandSelectBuilderTest() override {
        // The default stack and the template registry are reached through static calls and outlive
        // this fixture, so what a test left there is taken out by hand.
        Navigation::NavigationStack::Default().PopStack();
        IslandSelectUIViewBuilder::UnregisterTemplates();
    }

    void Open() {
        EXPECT_TRUE(RunUntilEnded(model->SynchronizeGemProducts()));
        IslandSelectUIViewModel::Previews previews;
        // Island id goes with product 10 * id and price 100 * id, so index 2 is island 3, product
        // 30, at 300 gems.
        for (int id = 1; id <= 3; ++id)
            previews.emplace_back(SaveSystem::IslandProduct(id, 10 * id, 100 * id),
                                  IslandScreenShot{});
        // Island 1 is the current one and index 2 the chosen one, which puts a locked island with
        // a price in the centre.
        view->Init(1, 2, previews);
        auto& rootObject = scene.CreateGameObject("IslandRoot");
        auto& root =
            rootObject.AddComponent<Navigation::Testing::FakeRoot>("root", stackJournal, false);
        // The root goes on the default stack first, because the view is then pushed onto that
        // root.
        Navigation::NavigationStack::Default().Push(
            Navigation::StackElementRef<Navigation::IStackRootElement>(&root));
        Navigation::StackRootElementExtensions::Push(
            Navigation::StackElementRef<Navigation::IStackRootElement>(&root),
            Navigation::StackElementRef<Navigation::IStackElement>(view));
        EXPECT_TRUE(RunUntilEnded(Rx::FromTask(view->PlaySyncGemProductsAnim(false, false))));
        for (int i = 0; i < 30; ++i)
            Frame(0.02);
    }
    // The centre of a control on the screen, from its rect in the canvas.
    static Engine::Vector2 Centre(const Engine::Component& control) {
        auto* rect = control.gameObject().GetComponent<UiKit::RectTransform>();
        const Engine::Vector2 at = rect->anchoredPosition();
        // The sum holds for a control anchored at the middle of an unscaled canvas with its pivot
        // at its own centre: an anchored position of (0, 0) gives (187.5, 406).
        return {kWidth / 2 + at.x, kHeight / 2 + at.y};
    }
};

TEST_F(IslandSelectBuilderTest, TheScreenIsHiddenUntilPushedAndItsPriceButtonAnswersATap) {
    EXPECT_FALSE(view->isViewOpened());
    Open();
    ASSERT_TRUE(view->isViewOpened());
    ASSERT_TRUE(view->btnPurchase->gameObject().activeInHierarchy());
    EXPECT_EQ(view->btnPurchase->text(), "300");
    EXPECT_EQ(view->btnEnter->text(), "text:common_btn_enter");
    // The dots' pictures in the screen's colours, the centred island's active.
    const Engine::Color active = Widgets::ToColor(Colors::GetGeneralColor("primary_blue", "300"));
    // Both wanted colours come from the theme and go through the same conversion to float
    // channels, so the test follows a change of palette.
    const Engine::Color inactive = Widgets::ToColor(Colors::GetGeneralColor("black_alpha", "100"));
    ASSERT_EQ(view->pageIndicator->CellCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Engine::Color dot = view->pageIndicator->Cell(i)->image->color();
        const Engine::Color& want = i == 2 ? active : inactive;
        // The tolerance of 0.001 is smaller than one step of an 8-bit channel, about 0.0039, so
        // neighbouring shades still count as different.
        EXPECT_NEAR(dot.r, want.r, 1e-3) << i;
        EXPECT_NEAR(dot.a, want.a, 1e-3) << i;
    }

    const Engine::Vector2 price = Centre(*view->btnPurchase);
    // Down and up at the same point go through the event system, so the button must be found by
    // its place on the canvas and not by its pointer.
    UiKit::EventSystem::Current().PointerDown(0, price);
    UiKit::EventSystem::Current().PointerUp(0, price);
    confirm = false;
    for (int i = 0; i < 30; ++i)
        Frame(0.02);
    // An ASSERT, because the next line reads the first dialog and must not run on an empty list.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].value("title", ""), "text:dialog_unlock_island_title");
}

TEST_F(IslandSelectBuilderTest, AFingerThatStartsOnTheCloseButtonDoesNotDragTheStrip) {
    Open();
    const float before = view->islandSelectCarousel->itemPositions().at(2);
    const Engine::Vector2 close = Centre(*view->btnClose);
    Input::InputSource& fingers = Input::Touch::Current().source();
    // This finger goes in through the touch source, one phase per frame, where the test above
    // drives the event system.
    fingers.PushTouch(1, Input::TouchPhase::Began, close);
    Frame(0.02);
    fingers.PushTouch(1, Input::TouchPhase::Moved, close + Engine::Vector2{-150, 0});
    Frame(0.02);
    // Compared while the finger is still down: after the release a dragged strip could settle back
    // and hide the movement.
    EXPECT_FLOAT_EQ(view->islandSelectCarousel->itemPositions().at(2), before);
    fingers.PushTouch(1, Input::TouchPhase::Ended, close + Engine::Vector2{-150, 0});
    for (int i = 0; i < 30; ++i)
        Frame(0.02);
    EXPECT_EQ(view->selectedIndex(), 2);
}

}  // namespace
}  // namespace Mirelo::IslandScene
