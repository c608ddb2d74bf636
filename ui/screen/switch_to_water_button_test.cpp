// The sunrise buttons: their states, the centre label, and the animators'
// instant recolouring and unscaled scale and fade tweens.
#include "ui/screen/switch_to_water_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/transform.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/text_component.h"
#include "ui/screen/color_scheme.h"
#include "ui/screen/switch_to_water_button_animator.h"
#include "ui/text/zt_text_test_support.h"

namespace Mirelo {
namespace {

using State = SwitchToWaterButtonState;

// Compares colours as bytes, so small float errors don't matter. Each channel is scaled by 255 and
// rounded, with halves going away from zero: 0.1, 0.2, 0.3 and 1 become 26, 51, 77 and 255.
Gfx::Color32 Bytes(Engine::Color c) {
    auto byte = [](float v) { return uint8_t(std::lround(v * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The members are built in the order they are declared, and each initialiser uses references from
// the lines above it: rect gives go, and the icons and label are children of rect. Moving a line
// up past one it depends on would read an unset reference.
struct SunriseButtonTest : Testing::TextFixture {
    UiKit::RectTransform& rect = MakeRect("Button", canvas, {100, 60});
    Engine::GameObject& go = rect.gameObject();
    UiKit::CanvasGroup& group = go.AddComponent<UiKit::CanvasGroup>();
    UiKit::Image& background = go.AddComponent<UiKit::Image>();
    UiKit::Image& left =
        MakeRect("Left", &rect, {20, 20}, {-40, 0}).gameObject().AddComponent<UiKit::Image>();
    UiKit::Image& right =
        MakeRect("Right", &rect, {20, 20}, {40, 0}).gameObject().AddComponent<UiKit::Image>();
    ZtText& label = MakeLabel();
    SwitchToWaterButton& button = go.AddComponent<SwitchToWaterButton>(container);
    SwitchToWaterButtonAnimator& animator = go.AddComponent<SwitchToWaterButtonAnimator>();

    SunriseButtonTest() {
        button.imageBackground = &background;
        button.imageLeftIcon = &left;
        button.imageRightIcon = &right;
        button.textCenterText = &label;
        animator.setting = std::make_shared<ButtonAnimationSetting>(
            ButtonAnimationSetting{.pressedScale = 0.8f, .pressedAlpha = 0.5f, .duration = 0.2f});
        Frame(0.01);
        // At time scale 0 a tween on scaled time would never move, so the scale and alpha checks
        // in the tests also prove which clock the animator uses.
        runtime.loop().SetTimeScale(0);  // the tweens run on unscaled time
    }

    ZtText& MakeLabel() {
        Engine::GameObject& text = MakeRect("Label", &rect, {60, 30}).gameObject();
        text.AddComponent<UiKit::TextComponent>();
        auto& zt = text.AddComponent<ZtText>(container);
        zt.autoSetTextByKey = false;
        return zt;
    }

    float scale() const { return go.transform().localScale().x; }
};

// The colours are read before a frame has run, which shows that they don't wait for the tween.
// Scale and alpha are then read halfway through the 0.2 second duration: scale from 0.5 to 1
// stands at 0.75, alpha from 0.2 to 1 at 0.6.
TEST_F(SunriseButtonTest, GoldenAndEnabledRecolourAtOnceAndAnimateBackToRest) {
    struct Case {
        std::shared_ptr<const State> state;
        Gfx::Color32 background, content;
    };
    // The alphas are tenths in byte form: 153 is 0.6 x 255 and 204 is 0.8 x 255.
    const Case cases[] = {
        {State::Golden, {255, 225, 148, 255}, {0, 0, 0, 153}},
        {State::Enabled, {255, 255, 255, 204}, {102, 141, 178, 255}},
    };
    for (const Case& c : cases) {
        // Both values are pushed away from rest on every pass. The previous pass ends at 1, so
        // without this the second case would have nothing to animate.
        go.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        group.SetAlpha(0.2f);
        button.SetState(c.state, true);
        EXPECT_EQ(Bytes(background.color()), c.background) << c.state->name();
        EXPECT_EQ(Bytes(left.color()), c.content) << c.state->name();
        EXPECT_EQ(Bytes(right.color()), c.content) << c.state->name();
        EXPECT_EQ(Bytes(label.color()), c.content) << c.state->name();
        Frame(0.1);
        EXPECT_NEAR(scale(), 0.75f, 1e-4) << c.state->name();
        EXPECT_NEAR(group.alpha(), 0.6f, 1e-4) << c.state->name();
        Frame(0.1);
        // The three frames add up to 0.3 seconds, beyond the 0.2 second duration, so rounding in
        // the frame times can't leave the tween just short of its end.
        Frame(0.1);
        EXPECT_NEAR(scale(), 1, 1e-4);
        EXPECT_NEAR(group.alpha(), 1, 1e-4);
    }
}

// Goes through pointer events instead of SetState, so it also covers the button's own choice of
// state on press and release.
TEST_F(SunriseButtonTest, PressShowsThePressedLookWithoutRecolouringAndReleaseGoesBackToEnabled) {
    // A colour that neither look uses. If it is still there after the press, Hovered did not
    // recolour the button.
    background.SetColor(Engine::Color(0.1f, 0.2f, 0.3f, 1));
    UiKit::EventSystem::Current().PointerDown(0, {200, 400});
    EXPECT_EQ(button.state(), State::Hovered);
    Frame(0.2);
    Frame(0.05);
    EXPECT_NEAR(scale(), 0.8f, 1e-4);
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-4);
    EXPECT_EQ(Bytes(background.color()), (Gfx::Color32{26, 51, 77, 255}));

    UiKit::EventSystem::Current().PointerUp(0, {200, 400});
    EXPECT_EQ(button.state(), State::Enabled);
    // Read without running a frame after the release: the Enabled colours are already in place
    // while the scale and alpha still have to travel back.
    EXPECT_EQ(Bytes(background.color()), ColorScheme::WHITE_ALPHA(8));
}

// The setting is dropped before the first change, so each of the four states is entered without
// one. The hand-set background has to survive them all, and the scale has to stay at its initial
// 1.
TEST_F(SunriseButtonTest, WithoutASettingNoStateRecoloursOrMovesTheButton) {
    animator.setting.reset();
    background.SetColor(Engine::Color(0.1f, 0.2f, 0.3f, 1));
    for (const auto& state : {State::Golden, State::Enabled, State::Hovered, State::Disabled}) {
        button.SetState(state, true);
        Frame(0.01);
        EXPECT_EQ(Bytes(background.color()), (Gfx::Color32{26, 51, 77, 255})) << state->name();
        EXPECT_FLOAT_EQ(scale(), 1);
    }
}

TEST_F(SunriseButtonTest, TheLabelTextIsTheCentreTextsText) {
    button.SetText("Water");
    EXPECT_EQ(label.text(), "Water");
    EXPECT_EQ(button.text(), "Water");
    // Clears only the button's reference; the label object itself stays. From here text() has no
    // label to read and gives an empty string.
    button.textCenterText.Reset();
    EXPECT_EQ(button.text(), "");
    // Has no expectation after it: the call only has to return normally with no label to write to.
    button.SetText("ignored");
}

TEST_F(SunriseButtonTest, TreasureButtonPaintsItsTwoImages) {
    UiKit::RectTransform& chest = MakeRect("Treasure", canvas, {80, 80}, {0, -200});
    auto& bg = chest.gameObject().AddComponent<UiKit::Image>();
    auto& icon = MakeRect("Icon", &chest, {30, 30}).gameObject().AddComponent<UiKit::Image>();
    auto& treasure = chest.gameObject().AddComponent<TreasureButton>(container);
    treasure.imageBackground = &bg;
    treasure.imageIcon = &icon;
    auto& treasureAnimator = chest.gameObject().AddComponent<TreasureButtonAnimator>();
    treasureAnimator.setting = std::make_shared<ButtonAnimationSetting>();
    Frame(0.01);
    // Passes false for animated and checks the colours straight away, so recolouring is shown not
    // to depend on the animated flag or on a frame.
    treasure.SetState(State::Golden, false);
    EXPECT_EQ(Bytes(bg.color()), ColorScheme::SECONDARY_YELLOW_30);
    EXPECT_EQ(Bytes(icon.color()), ColorScheme::BLACK_ALPHA(6));
    treasure.SetState(State::Enabled, false);
    EXPECT_EQ(Bytes(bg.color()), ColorScheme::WHITE_ALPHA(8));
    EXPECT_EQ(Bytes(icon.color()), ColorScheme::SUNRISE_PRIMARY_DEEP);
    EXPECT_EQ(treasure.GetHoveredState(), State::Hovered);
    EXPECT_EQ(treasure.GetDefaultState(), State::Enabled);
}

}  // namespace
}  // namespace Mirelo
