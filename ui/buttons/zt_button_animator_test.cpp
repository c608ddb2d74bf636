/*
 * Drives real presses and releases through the fixture and reads the resulting scale, alpha and
 * published states frame by frame. The time scale is zero throughout, so a tween that moves at all
 * proves that it runs on unscaled time. Published numbers are raw state values: 0 enabled, 1
 * disabled, 2 hovered.
 */
#include "ui/buttons/zt_button_animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/transform.h"
#include "platform/uikit/canvas_group.h"
#include "ui/buttons/zt_button_test_support.h"

namespace Mirelo {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using Testing::RecordingDelegate;
using Testing::SoundButton;

// The references are initialised in declaration order, so the object must stay above the
// components added to it.
struct ZtButtonAnimatorTest : Testing::ButtonFixture {
    Engine::GameObject& go = MakeButtonObject();
    UiKit::CanvasGroup& group = go.AddComponent<UiKit::CanvasGroup>();
    SoundButton& button = go.AddComponent<SoundButton>(container, journal);
    ZtButtonAnimator& animator = go.AddComponent<ZtButtonAnimator>();

    ZtButtonAnimatorTest() {
        go.AddComponent<RecordingDelegate>(journal);
        animator.setting = std::make_shared<ButtonAnimationSetting>(
            ButtonAnimationSetting{.pressedScale = 0.8f, .pressedAlpha = 0.5f, .duration = 0.3f});
        Frame(0.01);
        runtime.loop().SetTimeScale(0);  // button tweens run on unscaled time
    }

    float scale() const { return go.transform().localScale().x; }
};

TEST_F(ZtButtonAnimatorTest, PressScalesAndFadesToThePressedLookOverTheDuration) {
    Press(kOnButton);
    // 0.15 of 0.3 seconds is half way: scale 1 to 0.8 reads 0.9, alpha 1 to 0.5 reads 0.75.
    // Nothing is published until the sequence completes.
    Frames(3, 0.05);
    EXPECT_THAT(scale(), FloatNear(0.9f, 1e-4));
    EXPECT_THAT(group.alpha(), FloatNear(0.75f, 1e-4));
    EXPECT_THAT(PublishedStates(), IsEmpty());
    Frames(3, 0.05);
    EXPECT_THAT(scale(), FloatNear(0.8f, 1e-4));
    EXPECT_THAT(go.transform().localScale().y, FloatNear(0.8f, 1e-4));
    EXPECT_THAT(group.alpha(), FloatNear(0.5f, 1e-4));
    EXPECT_THAT(PublishedStates(), ElementsAre(2));
}

TEST_F(ZtButtonAnimatorTest, ReleaseDuringThePressAnimatesBackFromWhereItStopped) {
    Press(kOnButton);
    Frames(1, 0.15);
    Release(kOnButton);
    Frames(1, 0.15);  // half of the way back from 0.9
    EXPECT_THAT(scale(), FloatNear(0.95f, 1e-4));
    // With the 0.15 already spent this makes 0.35 seconds, past the 0.3 the way back takes.
    Frames(2, 0.1);
    EXPECT_THAT(scale(), FloatNear(1, 1e-4));
    EXPECT_THAT(group.alpha(), FloatNear(1, 1e-4));
    EXPECT_THAT(PublishedStates(), ElementsAre(0));  // the press never completed
}

// InQuad at half of one second gives 0.5 * 0.5 = 0.25, so both values have gone a quarter of the
// way from 1 to 0.
TEST_F(ZtButtonAnimatorTest, SettingsEaseShapesTheWholeSequence) {
    animator.setting = std::make_shared<ButtonAnimationSetting>(ButtonAnimationSetting{
        .pressedScale = 0, .pressedAlpha = 0, .ease = Tween::Ease::InQuad, .duration = 1});
    Press(kOnButton);
    Frames(1, 0.5);
    EXPECT_THAT(scale(), FloatNear(0.75f, 1e-4));
    EXPECT_THAT(group.alpha(), FloatNear(0.75f, 1e-4));
}

// A change without tweens must still complete and publish, here within a single short frame, and
// must leave scale and alpha alone.
TEST_F(ZtButtonAnimatorTest, DisabledAndMissingSettingGiveEmptyChangesThatCompleteNextUpdate) {
    button.SetState(ZtButtonState::Disabled, true);
    Frame(0.01);
    EXPECT_THAT(PublishedStates(), ElementsAre(1));
    animator.setting = nullptr;
    Press(kOnButton);
    Frame(0.01);
    EXPECT_THAT(PublishedStates(), ElementsAre(1, 2));
    EXPECT_THAT(scale(), FloatNear(1, 1e-6));
    EXPECT_THAT(group.alpha(), FloatNear(1, 1e-6));
}

TEST_F(ZtButtonAnimatorTest, WithoutCanvasGroupOnlyScales) {
    Engine::Object::DestroyImmediate(group);
    Press(kOnButton);
    Frames(2, 0.2);
    EXPECT_THAT(scale(), FloatNear(0.8f, 1e-4));
    EXPECT_THAT(PublishedStates(), ElementsAre(2));
}

}  // namespace
}  // namespace Mirelo
