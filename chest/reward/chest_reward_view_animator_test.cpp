// The reveal screen's animations: played by number through its UIComponent,
// so its delegate follows each one: the screen shows before a change starts,
// settles in Idle after Open and NextCard, and is hidden after Close.
#include "chest/reward/chest_reward_view_animator.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "chest/reward/chest_reward_ui_component_state.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/rect_transform.h"
#include "ui/states/states_test_support.h"
#include "ui/states/ui_component.h"

namespace Mirelo::ChestScene {
namespace {

struct ChestRewardViewAnimatorTest : Mirelo::Testing::StatesFixture {
    Engine::GameObject& screen = Make("ChestRewardUIView");
    UiKit::CanvasGroup* group = nullptr;
    UIComponent* component = nullptr;
    ChestRewardViewAnimator* animator = nullptr;

    ChestRewardViewAnimatorTest() {
        screen.AddComponent<UiKit::RectTransform>();
        group = &screen.AddComponent<UiKit::CanvasGroup>();
        component = &screen.AddComponent<UIComponent>(container);
        component->SetStateType<ChestRewardUIComponentState>();
        animator = &screen.AddComponent<ChestRewardViewAnimator>();
        screen.AddComponent<ChestRewardUIAnimatorDelegate>();
        screen.SetActive(false);
    }
    // The state the play gave, if it has ended.
    std::optional<int> PlayAndRun(int state, double seconds) {
        std::optional<int> given;
        Rx::Disposable play = animator->Play(state).Subscribe([&](int s) { given = s; });
        Frames(static_cast<int>(seconds / 0.05) + 1, 0.05);
        play.Dispose();
        return given;
    }
};

TEST_F(ChestRewardViewAnimatorTest, EachStatePlaysThroughTheDelegate) {
    struct Step {
        ChestRewardUIComponentStateRawValue played;
        bool activeAfter;
        float alphaAfter;
        std::vector<int> reached;  // in the order the component reports them
    };
    using R = ChestRewardUIComponentStateRawValue;
    const Step steps[] = {{R::Open, true, 1, {1, 0}},
                          {R::NextCard, true, 1, {3, 0}},
                          {R::Close, false, 0, {2}},
                          {R::Open, true, 1, {1, 0}}};
    for (const Step& step : steps) {
        busEvents.clear();
        const int raw = static_cast<int>(step.played);
        EXPECT_EQ(PlayAndRun(raw, animator->fadeSeconds + 0.1), raw) << raw;
        EXPECT_EQ(screen.activeSelf(), step.activeAfter) << raw;
        EXPECT_FLOAT_EQ(group->alpha(), step.alphaAfter) << raw;
        EXPECT_EQ(PublishedStates(), step.reached) << raw;
    }
    EXPECT_EQ(component->state(), ChestRewardUIComponentState::Idle);
}

TEST_F(ChestRewardViewAnimatorTest, OpeningShowsTheScreenBeforeItFadesIn) {
    std::optional<int> given;
    Rx::Disposable play = animator->Play(1).Subscribe([&](int s) { given = s; });
    EXPECT_TRUE(screen.activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    Frame(0.1);
    EXPECT_FALSE(given);
    // A newer play cuts the fade short: the open never ends.
    std::optional<int> next = PlayAndRun(3, 0.1);
    Frames(10, 0.05);
    EXPECT_FALSE(given);
    EXPECT_EQ(next, 3);
    play.Dispose();
}

TEST_F(ChestRewardViewAnimatorTest, ANumberOutsideTheStatesEndsAtOnceAndChangesNothing) {
    std::optional<int> given;
    Rx::Disposable play = animator->Play(9).Subscribe([&](int s) { given = s; });
    EXPECT_EQ(given, 9);
    EXPECT_FALSE(screen.activeSelf());
    EXPECT_EQ(component->state(), nullptr);
    play.Dispose();
}

}  // namespace
}  // namespace Mirelo::ChestScene
