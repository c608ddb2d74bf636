// ZtTextButton: its label, and the icon and label order by text direction.
#include "ui/text/zt_text_button.h"

#include <gtest/gtest.h>

#include "platform/uikit/image.h"
#include "ui/text/zt_text_test_support.h"

namespace Mirelo {
namespace {

// Builds the button with its icon and label as siblings, the arrangement UpdateRTLLayout needs to
// reorder them. MakeButton fills the two pointers, so the index helpers may be called only after
// it.
struct ZtTextButtonTest : Testing::TextFixture {
    // A button with an icon child and a label child, in that order.
    ZtTextButton& MakeButton() {
        UiKit::RectTransform& rt = MakeRect("Button", canvas, {200, 60});
        icon = &MakeRect("Icon", &rt, {40, 40}).gameObject().AddComponent<UiKit::Image>();
        label = &MakeText("button_ok", {120, 40}, &rt);
        auto& button = rt.gameObject().AddComponent<ZtTextButton>(container);
        // The icon is assigned directly but the label is not, which leaves the label to be found
        // by the search among the children.
        button._iconImage = icon;
        return button;
    }

    int IconIndex() const { return icon->transform().GetSiblingIndex(); }
    int LabelIndex() const { return label->transform().GetSiblingIndex(); }

    UiKit::Image* icon = nullptr;
    ZtText* label = nullptr;
};

TEST_F(ZtTextButtonTest, TheLabelIsFoundBelowTheButtonAndCarriesItsText) {
    ZtTextButton& button = MakeButton();
    Frame();
    EXPECT_EQ(button.text(), "text:button_ok") << "found on first use";
    EXPECT_EQ(button.textComponent(), label);
    // The key goes through the button to the label, and the fixture's host answers a key without a
    // set text with "text:" and the key.
    button.SetTextByKey("common_btn_ok");
    EXPECT_EQ(label->textKey, "common_btn_ok");
    EXPECT_EQ(button.text(), "text:common_btn_ok");
    button.SetText("Go");
    EXPECT_EQ(label->text(), "Go");
    button.SetTextColor(Engine::Color::red());
    EXPECT_EQ(label->textComponent()->color(), Engine::Color::red());
}

TEST_F(ZtTextButtonTest, IconAndLabelTakeTheOrderOfTheTextDirection) {
    localization().UpdateCurrentLanguageCode("ar");
    ZtTextButton& button = MakeButton();
    button.isRTLUpdateLayout = true;
    // Nothing has moved yet although the language is already Arabic; the layout hook first runs
    // within a frame.
    ASSERT_LT(IconIndex(), LabelIndex());
    Frame();
    Frame();
    // The base runs the hook at start and again for the replayed flag.
    EXPECT_GT(IconIndex(), LabelIndex()) << "swapped in a right-to-left language";
    button.UpdateRTLLayout();
    EXPECT_GT(IconIndex(), LabelIndex()) << "a repeated call keeps the order";

    localization().UpdateCurrentLanguageCode("en");
    Frame();
    // The recorded scene order has the icon first, so left to right wants true while the present
    // order is false, and the two swap back.
    EXPECT_LT(IconIndex(), LabelIndex()) << "the scene's order again";
}

// Both cases run in Hebrew with icon and label under one parent, so the setting and then the
// missing icon are what hold the order.
TEST_F(ZtTextButtonTest, WithoutTheSettingOrAnIconNothingMoves) {
    localization().UpdateCurrentLanguageCode("he");
    ZtTextButton& button = MakeButton();
    Frame();
    EXPECT_LT(IconIndex(), LabelIndex()) << "isRTLUpdateLayout off";
    button.isRTLUpdateLayout = true;
    // This clears the button's reference only; the fixture's own pointer still reads the icon's
    // index.
    button._iconImage = nullptr;
    button.UpdateRTLLayout();
    EXPECT_LT(IconIndex(), LabelIndex()) << "no icon";
}

}  // namespace
}  // namespace Mirelo
