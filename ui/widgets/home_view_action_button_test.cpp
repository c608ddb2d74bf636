/*
 * Checks the colours that two home buttons give their parts for each style, and the text of the
 * second one. Each test builds a button on fixture objects, wires its references by hand as a
 * scene would, then walks a table of styles on that same button. Because the button is reused, a
 * row also proves that a style replaces the colours left by the row before it.
 */
#include "ui/widgets/home_view_action_button.h"

#include <gtest/gtest.h>

#include "ui/screen/color_scheme.h"
#include "ui/widgets/switch_home_state_button.h"
#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

using HomeButtonsTest = Testing::WidgetsFixture;

TEST_F(HomeButtonsTest, ActionButtonStylesGoldOrElseNormal) {
    auto& button = MakeRect("Action").gameObject().AddComponent<HomeViewActionButton>();
    auto& background = MakeImage("Background");
    auto& icon = MakeImage("Icon");
    button.imageBackground = background;
    button.imageIcon = icon;
    using Style = HomeViewActionButton::ButtonStyle;
    struct Case {
        Style style;
        Gfx::Color32 background, icon;
    };
    // The last row casts 7 to the style type and expects the colours of Normal, so a number from
    // outside the known styles must still give a complete look.
    const Case cases[] = {
        {Style::Gold, ColorScheme::SECONDARY_YELLOW_30, {0, 0, 0, 153}},
        {Style::Normal, {255, 255, 255, 204}, {0, 0, 0, 128}},
        {static_cast<Style>(7), {255, 255, 255, 204}, {0, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        button.SetStyle(c.style);
        EXPECT_EQ(background.color(), ColorScheme::ToColor(c.background)) << int(c.style);
        EXPECT_EQ(icon.color(), ColorScheme::ToColor(c.icon)) << int(c.style);
    }
    // The cast style has to fall back quietly: an error logged for it would fail here.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(HomeButtonsTest, SwitchButtonStylesItsIconsAndLabelTogether) {
    auto& button = MakeRect("Switch").gameObject().AddComponent<SwitchHomeStateButton>();
    auto& background = MakeImage("Background");
    auto& left = MakeImage("Left");
    auto& right = MakeImage("Right");
    auto& label = MakeRect("Label").gameObject().AddComponent<UiKit::TextComponent>();
    button.imageBackground = background;
    button.imageLeftIcon = left;
    button.imageRightIcon = right;
    button.textCenterText = label;
    using Style = SwitchHomeStateButton::ButtonStyle;
    struct Case {
        Style style;
        Gfx::Color32 background, foreground;
    };
    // Normal shares its background with the action button but has its own foreground; -1 tests the
    // fallback from below the range.
    const Case cases[] = {
        {Style::Gold, ColorScheme::SECONDARY_YELLOW_30, {0, 0, 0, 153}},
        {Style::Normal, {255, 255, 255, 204}, ColorScheme::SUNRISE_PRIMARY_DEEP},
        {static_cast<Style>(-1), {255, 255, 255, 204}, ColorScheme::SUNRISE_PRIMARY_DEEP},
    };
    for (const Case& c : cases) {
        button.SetStyle(c.style);
        EXPECT_EQ(background.color(), ColorScheme::ToColor(c.background));
        // One foreground is expected on both icons and the label, so a part that SetStyle missed
        // would keep its earlier colour and fail.
        for (Engine::Color color : {left.color(), label.color(), right.color()})
            EXPECT_EQ(color, ColorScheme::ToColor(c.foreground)) << int(c.style);
    }
    button.SetText("Water");
    EXPECT_EQ(button.text(), "Water");
    EXPECT_EQ(label.textUtf8(), "Water");
}

}  // namespace
}  // namespace Mirelo
