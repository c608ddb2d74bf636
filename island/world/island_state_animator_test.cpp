// The island introduction's state animator on the frame clock: the island
// moving out of the way of a tall description and back, staying put for a
// short one, the wait for the canvas scale, and the completions it reports.
#include "island/world/island_state_animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "island/screens/island_theme_view.h"
#include "platform/anim/animation_event_receiver.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/rect_transform.h"
#include "ui/states/default_ui_component_state.h"

namespace Mirelo::Utility {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One frame of `Run`. Durations in the tests turn into whole frames of this length, so `Run(0.1)`
// is 5 frames and `Run(1.5)` is 75.
constexpr double kDt = 0.02;
constexpr float kCanvasTop = 10;
constexpr float kIslandTop = 2;  // the room above the island is 8

// Takes the clips' end events, as the introduction's state component does.
class Completions : public Engine::Component, public Anim::IAnimationEventReceiver {
  public:
    std::vector<int> values;
    // Names other than the completion event are refused and leave `values` alone, so the authored
    // "SomethingElse" with its 9 could not pass for a completion.
    bool OnAnimationEvent(std::string_view name, int value) override {
        if (name != "OnAnimatorComplete") return false;
        values.push_back(value);
        return true;
    }
};

// Stands in for a scene clip that holds events only. The built clips must move the first event
// from 0.5 s to their own end and drop the second one; the clip test expects exactly one event, at
// 1 s for opening and 0.8 s for closing.
std::shared_ptr<const Anim::AnimationClip> Authored(int rawValue) {
    auto clip = std::make_shared<Anim::AnimationClip>("authored");
    clip->AddEvent({0.5f, "OnAnimatorComplete", rawValue});
    clip->AddEvent({0.7f, "SomethingElse", 9});
    return clip;
}

struct IslandStateAnimatorTest : ::testing::Test {
    // Declared before `runtime`, which keeps its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the runtime.
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    Engine::GameObject* island = nullptr;
    ResponsiveCanvasScaler* islandScaler = nullptr;
    ResponsiveCanvasScaler* introScaler = nullptr;
    IslandStateAnimator* animator = nullptr;
    Anim::Animation* animation = nullptr;
    Completions* completions = nullptr;
    UiKit::CanvasGroup* group = nullptr;
    UiKit::RectTransform* header = nullptr;
    Engine::Transform* textBottom = nullptr;
    // Raw state values that reach the completion handler directly. `completions` collects those
    // that arrive as clip events, and keeping the two apart lets a test tell which way a state was
    // reported.
    std::vector<int> handled;

    IslandStateAnimatorTest() {
        // The island screen with the island in it.
        auto& screen = Engine::GameObject::Create("IslandUIView");
        islandScaler = &Scaler(screen);
        auto& islandRoot = Engine::GameObject::Create("Island", &screen.transform());
        island = &Engine::GameObject::Create("Theme", &islandRoot.transform());
        auto& theme = island->AddComponent<IslandScene::IslandThemeView>();
        auto& top = Engine::GameObject::Create("Top", &island->transform());
        // Local to the island, which starts at height 0, so the marker moves with the island:
        // lowered by 1, it would stand at 1 instead of 2.
        top.transform().SetLocalPosition({0, kIslandTop, 0});
        theme.topPos = &top.transform();

        // The introduction, its animated root at world height 0.
        auto& introView = Engine::GameObject::Create("IslandIntroduceUIView");
        introScaler = &Scaler(introView);
        auto& root = Engine::GameObject::Create("Root", &introView.transform());
        group = &root.AddComponent<UiKit::CanvasGroup>();
        animation = &root.AddComponent<Anim::Animation>();
        // With automatic playing off, a clip runs only when the animator starts it, which the
        // checks on `isPlaying` during the wait depend on.
        animation->playAutomatically = false;
        completions = &root.AddComponent<Completions>();
        animator = &root.AddComponent<IslandStateAnimator>();
        // The names from here down to the header must spell `kRootHeaderPath` as seen from `root`,
        // because the built curve finds its target by that path.
        auto& content = Engine::GameObject::Create("content", &root.transform());
        auto& introductionRoot = Engine::GameObject::Create("introductionRoot", &content.transform());
        header = UiKit::RectTransform::Of(
            Engine::GameObject::Create<UiKit::RectTransform>("root_header",
                                                             &introductionRoot.transform()));
        // Parent and child names again follow the animator's path constants:
        // "islandOpen/islandOpenMov" for opening and "islandClose/islandCloseMov" for closing.
        Engine::Transform& open = Child(root, "islandOpen");
        Engine::Transform& close = Child(root, "islandClose");
        animator->_islandOpen = &open;
        animator->_islandOpenMove = &Child(open.gameObject(), "islandOpenMov");
        animator->_islandClose = &close;
        animator->_islandCloseMove = &Child(close.gameObject(), "islandCloseMov");
        animator->_textTop = &Child(root, "textTop");
        // `Description` measures down from this 5: a height of 9 puts the bottom marker at -4, a
        // height of 4 puts it at 1.
        animator->_textTop->SetPosition({0, 5, 0});
        textBottom = &Child(root, "textBottom");
        animator->_textBottom = textBottom;
        animator->_canvasTop = &Child(root, "canvasTop");
        animator->_canvasTop->SetPosition({0, kCanvasTop, 0});
        animator->_animation = animation;
        animator->_openAnimClips = Authored(1);
        animator->_closeAnimClips = Authored(2);
        animator->SetCompletionHandler([this](int raw) { handled.push_back(raw); });

        Data::IslandData data;
        data.id = 4;
        data.introAnimData = std::make_shared<Data::IslandIntroAnimData>();
        // The curves come in a fixed order: group alpha, header height, marker height. The 7s at
        // the ends of the marker curve are there to be replaced: for a description of 9 the built
        // keys are 0, 3 and 1, with only the inner 3 kept.
        data.introAnimData->openCurves = {Engine::AnimationCurve({{0, 0}, {1, 1}}),
                                          Engine::AnimationCurve({{0, 0}, {1, 100}}),
                                          Engine::AnimationCurve({{0, 7}, {0.5f, 3}, {1, 7}})};
        // Same order as for opening, from the shown values back to 0. The last key at 0.8 s gives
        // the closing clip its length, and so the time of its event.
        data.introAnimData->closeCurves = {Engine::AnimationCurve({{0, 1}, {0.8f, 0}}),
                                           Engine::AnimationCurve({{0, 100}, {0.8f, 0}}),
                                           Engine::AnimationCurve({{0, 7}, {0.8f, 7}})};
        // Runs while neither scaler has reported, so this frame measures nothing and each test
        // still chooses when that happens.
        Frame();
        // The id 4 passed here is what names the clips "open_4" and "close_4".
        animator->Init(data, island);
    }

    static ResponsiveCanvasScaler& Scaler(Engine::GameObject& go) {
        auto& scaler = go.AddComponent<ResponsiveCanvasScaler>();
        scaler.SetEnabled(false);  // the test reports the scale itself
        return scaler;
    }
    static Engine::Transform& Child(Engine::GameObject& parent, const std::string& name) {
        return Engine::GameObject::Create(name, &parent.transform()).transform();
    }
    // Only raises the flags. The measuring waits for the next physics step, so a test has to run a
    // frame before it reads the clips or the heights.
    void ScaleKnown() {
        islandScaler->isCanvasScalerSetComplete = true;
        introScaler->isCanvasScalerSetComplete = true;
    }
    // The description's height in world units.
    void Description(float height) { textBottom->SetPosition({0, 5 - height, 0}); }
    void Frame() { runtime.loop().Frame(kDt); }
    // Runs `seconds`; the island's lowest and highest height on the way.
    std::pair<float, float> Run(double seconds) {
        // Seeded with the height before the first frame, so the starting position counts towards
        // both extremes.
        float low = IslandY(), high = IslandY();
        // Rounded, not truncated: a quotient that falls just short of a whole number in floating
        // point would otherwise lose a frame.
        for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) {
            Frame();
            low = std::min(low, IslandY());
            high = std::max(high, IslandY());
        }
        return {low, high};
    }
    float IslandY() const { return island->transform().position().y; }
};

// The room is 10 - 2 = 8 and the description 9, so the island has to give way by 1.
TEST_F(IslandStateAnimatorTest, ATallDescriptionMovesTheIslandDownOnOpeningAndBackOnClosing) {
    ScaleKnown();
    Description(9);  // one unit taller than the room above the island
    animator->SetState(DefaultUIComponentState::Open, true);
    // Covers the 0.2 s wait and the 1 s clip, with 0.3 s left over for the completion event and
    // the last placement of the island.
    auto [low, high] = Run(1.5);
    EXPECT_NEAR(IslandY(), -1, 1e-4) << "lowered by the part that does not fit";
    EXPECT_NEAR(high, 0, 1e-4) << "it starts where it was";
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_FLOAT_EQ(header->anchoredPosition().y, 100);
    EXPECT_THAT(completions->values, ElementsAre(1)) << "the authored event, at the clip's end";

    animator->SetState(DefaultUIComponentState::Close, true);
    // Closing has no wait, so 1.2 s is ample for its 0.8 s clip. The run begins with the island at
    // -1, which therefore has to be the lowest height seen.
    std::tie(low, high) = Run(1.2);
    EXPECT_NEAR(IslandY(), 0, 1e-4) << "back at its place";
    EXPECT_NEAR(low, -1, 1e-4);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_THAT(completions->values, ElementsAre(1, 2));
    EXPECT_THAT(handled, IsEmpty()) << "the clips report through their events";
}

TEST_F(IslandStateAnimatorTest, ADescriptionThatFitsLeavesTheIslandInPlaceWhileTheClipsPlay) {
    ScaleKnown();
    // 4 is less than the room of 8. The island must not move at all here, so the heights are
    // compared without the tolerance used for the tall description.
    Description(4);
    animator->SetState(DefaultUIComponentState::Open, true);
    auto [low, high] = Run(1.5);
    EXPECT_FLOAT_EQ(low, 0);
    EXPECT_FLOAT_EQ(high, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "the fade still plays";
    EXPECT_FLOAT_EQ(header->anchoredPosition().y, 100);
    animator->SetState(DefaultUIComponentState::Close, true);
    std::tie(low, high) = Run(1.2);
    EXPECT_FLOAT_EQ(low, 0);
    EXPECT_FLOAT_EQ(high, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
}

TEST_F(IslandStateAnimatorTest, OpeningWaitsForBothCanvasScalesThenShowsTheFirstFrameAndPlaysLater) {
    Description(9);
    // Neither the first value of the opening fade, 0, nor its last, 1, so an unchanged 0.5 proves
    // that no frame of the clip has been applied.
    group->SetAlpha(0.5f);
    animator->SetState(DefaultUIComponentState::Open, true);
    islandScaler->isCanvasScalerSetComplete = true;
    // Five times the opening delay: if the clip is still not playing, the missing scale is what
    // holds it back.
    Run(1);
    EXPECT_FALSE(animator->isInitFinish()) << "the introduction's scale is not known yet";
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);

    introScaler->isCanvasScalerSetComplete = true;
    Run(0.1);
    EXPECT_TRUE(animator->isInitFinish());
    EXPECT_FLOAT_EQ(group->alpha(), 0) << "the clip's first frame";
    EXPECT_FALSE(animation->isPlaying()) << "still inside the 0.2 s wait";
    // Together with the 0.1 s above this makes 0.26 s since the second scale was reported, past
    // the 0.2 s wait but well inside the 1 s clip.
    Run(0.16);
    EXPECT_TRUE(animation->IsPlaying("open_4"));
}

TEST_F(IslandStateAnimatorTest, TheBuiltClipsCarryTheAuthoredEventAtTheirEnd) {
    ScaleKnown();
    Description(9);
    // One frame is enough, and no state is set: the clips are built with the measurement, not on
    // the first opening.
    Frame();
    ASSERT_TRUE(animator->openAnim());
    EXPECT_EQ(animator->openAnim()->name, "open_4");
    EXPECT_FLOAT_EQ(animator->openAnim()->length(), 1);
    ASSERT_EQ(animator->openAnim()->events().size(), 1u);
    EXPECT_EQ(animator->openAnim()->events()[0],
              (Anim::AnimationEvent{1, "OnAnimatorComplete", 1}));
    const Engine::AnimationCurve* move =
        animator->openAnim()->FindCurve("islandOpen/islandOpenMov", "m_LocalPosition.y");
    ASSERT_TRUE(move);
    EXPECT_FLOAT_EQ((*move)[0].value, 0);
    EXPECT_FLOAT_EQ((*move)[move->length() - 1].value, 1) << "the open marker's local offset";
    EXPECT_FLOAT_EQ((*move)[1].value, 3) << "inner keys as authored";
    ASSERT_TRUE(animator->closeAnim());
    EXPECT_EQ(animator->closeAnim()->name, "close_4");
    EXPECT_FLOAT_EQ(animator->closeAnim()->events().at(0).time, 0.8f);
}

TEST_F(IslandStateAnimatorTest, OtherStatesAndAnEarlyCloseCompleteAtOnce) {
    animator->SetState(DefaultUIComponentState::Idle, true);
    // The handler gets the raw value of the state: 0 for Idle here, 2 for Close below.
    EXPECT_THAT(handled, ElementsAre(0));
    EXPECT_EQ(animator->GetState(), DefaultUIComponentState::Idle);
    // Closed before anything was measured: there is no clip to wait for.
    animator->SetState(DefaultUIComponentState::Close, true);
    EXPECT_THAT(handled, ElementsAre(0, 2));
    animator->SetState(DefaultUIComponentState::Open, true);
    EXPECT_THAT(handled, ElementsAre(0, 2)) << "opening reports through its clip";
}

TEST_F(IslandStateAnimatorTest, DisablingMeasuresAgainAtTheNextShowing) {
    ScaleKnown();
    Description(9);
    animator->SetState(DefaultUIComponentState::Open, true);
    Run(1.5);
    animator->SetEnabled(false);
    // Checked without a frame in between, so the measurement has to be dropped by the disabling
    // itself.
    EXPECT_FALSE(animator->isInitFinish());
    // Put back at 0 so that its top marker stands at 2 again and the expected room is 10 - 2 = 8,
    // wherever the earlier opening left the island.
    island->transform().SetPosition({0, 0, 0});
    Description(4);
    animator->SetEnabled(true);
    // The scalers' flags are still raised from the first showing, so a single frame measures
    // again; the new height of 4 cannot be confused with the old 9.
    Frame();
    EXPECT_TRUE(animator->isInitFinish());
    EXPECT_FLOAT_EQ(animator->textHeight(), 4);
    EXPECT_FLOAT_EQ(animator->canvasAllowHeight(), kCanvasTop - kIslandTop);
}

}  // namespace
}  // namespace Mirelo::Utility
