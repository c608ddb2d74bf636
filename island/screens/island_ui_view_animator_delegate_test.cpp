// IslandUIViewAnimatorDelegate: the island is shown when a HUD animation
// starts and hidden when the HUD has closed; an opened HUD settles in Idle.
#include "island/screens/island_ui_view_animator_delegate.h"

#include <gtest/gtest.h>

#include <vector>

#include "island/screens/island_theme_view.h"
#include "island/screens/island_ui_view.h"
#include "platform/engine/game_object.h"
#include "ui/states/states_test_support.h"
#include "ui/states/ui_component.h"

namespace Mirelo::IslandScene {
namespace {

// The HUD carries the component, the delegate and an animator that finishes only when a test calls
// Complete(), so the time between an animation's start and its end can be examined.
struct IslandUIViewAnimatorDelegateTest : Mirelo::Testing::StatesFixture {
    // Inactive: the screen itself does not start here.
    Engine::GameObject& screen = Make("IslandUIView");
    IslandUIView* view = nullptr;
    Engine::GameObject& island = Make("Island");
    Engine::GameObject& hud = Make("Hud");
    UIComponent& component = hud.AddComponent<UIComponent>(container);
    Mirelo::Testing::ManualAnimator& animator =
        hud.AddComponent<Mirelo::Testing::ManualAnimator>(journal);
    std::vector<bool> shown;
    Rx::Disposable watching;

    IslandUIViewAnimatorDelegateTest() {
        screen.SetActive(false);
        view = &screen.AddComponent<IslandUIView>();
        view->islandThemeView = island.AddComponent<IslandThemeView>();
        hud.AddComponent<IslandUIViewAnimatorDelegate>().islandUIView = view;
        // The subject starts at true and hands its current value to a new subscriber, so the first
        // entry of `shown` comes from subscribing and not from an animation.
        watching = view->IslandThemeViewStateChanged().Subscribe(
            [this](bool visible) { shown.push_back(visible); });
    }
    // The callback writes into `shown`, so the subscription ends before the members are destroyed.
    ~IslandUIViewAnimatorDelegateTest() override { watching.Dispose(); }
};

TEST_F(IslandUIViewAnimatorDelegateTest, ClosingHidesHudAndIslandOnlyAtTheEnd) {
    component.SetState(DefaultUIComponentState::Close, true);
    // The closing animation is still running here, and hiding either object now would cut it off.
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_TRUE(island.activeSelf());
    animator.Complete();
    EXPECT_FALSE(hud.activeSelf());
    EXPECT_FALSE(island.activeSelf());
    // The true was received on subscribing; starting an animation over a visible island adds no
    // entry, and the false comes from the completed Close.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(IslandUIViewAnimatorDelegateTest, AnyAnimationShowsHudAndIslandBeforeItStarts) {
    // Both start hidden, so only the delegate can have made them active.
    hud.SetActive(false);
    island.SetActive(false);
    bool islandShownWhenAnimated = false;
    // Sampled inside the animator's own call, which checks the order and not just the final state.
    animator.onSetState = [&] { islandShownWhenAnimated = island.activeSelf(); };
    component.SetState(DefaultUIComponentState::Open, true);
    EXPECT_TRUE(islandShownWhenAnimated);
    EXPECT_TRUE(hud.activeSelf());
    // Discards what Open wrote, so the comparison below sees only the move to Idle.
    TakeJournal();
    animator.Complete();  // Open reached: on to Idle, animated
    EXPECT_EQ(component.state(), DefaultUIComponentState::Idle);
    EXPECT_EQ(TakeJournal(),
              (Mirelo::Testing::Journal{"animator idle/0", "bus UIComponentStateDidChange 1"}));
    animator.Complete();  // Idle reached: nothing more
    EXPECT_TRUE(island.activeSelf());
    // One true from subscribing and one from Open showing the hidden island; the start of Idle
    // finds it visible and adds none.
    EXPECT_EQ(shown, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace Mirelo::IslandScene
