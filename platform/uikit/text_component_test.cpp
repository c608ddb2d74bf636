// The text component: its layout, counts, per-character records and sizes.
#include "platform/uikit/text_component.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/text/test_fonts.h"
#include "platform/uikit/content_size_fitter.h"
#include "platform/uikit/layout_rebuilder.h"
#include "platform/uikit/ui_test_support.h"

namespace UiKit {
namespace {

using Engine::Vector2;

// The tests compare texts measured with one real font at size 20, mostly by relations such as
// wider or taller, since exact glyph widths depend on the font.
class TextComponentTest : public Testing::UiTest {
  protected:
    void SetUp() override {
        font = Text::TestFonts::NotoSans();
        // Skipping in SetUp() keeps the test body from running, so the tests may take the font as
        // present.
        if (!font) GTEST_SKIP();
    }

    // The setters only mark the layout dirty; a test must call ForceMeshUpdate() or run a frame
    // before it reads textInfo().
    TextComponent& MakeText(std::u16string_view value, Vector2 size = {400, 200}) {
        RectTransform& rt = Make("Text", &rectOf(canvas), size);
        auto& text = rt.gameObject().AddComponent<TextComponent>();
        text.SetFont(font);
        text.SetFontSize(20);
        text.SetText(value);
        return text;
    }

    std::shared_ptr<Text::FontAsset> font;
    Canvas& canvas = MakeCanvas();
};

TEST_F(TextComponentTest, ForceMeshUpdateLaysOutAtOnceWithCountsAndOrigins) {
    TextComponent& text = MakeText(u"Hello world");
    EXPECT_EQ(text.textInfo().characterCount(), 0) << "nothing is laid out before asked";
    text.ForceMeshUpdate();
    const Text::TextLayout& info = text.textInfo();
    EXPECT_EQ(info.lineCount(), 1);
    ASSERT_EQ(info.characterCount(), 11);
    // The text is aligned left with no margins, so the first character starts at the box's left
    // edge.
    EXPECT_EQ(info.characters[0].origin, 0);
    for (int i = 1; i < 11; ++i)
        EXPECT_GT(info.characters[i].origin, info.characters[i - 1].origin) << i;
    EXPECT_GT(text.renderedHeight(), 0);
    EXPECT_FALSE(text.layoutDirty());
}

TEST_F(TextComponentTest, WrappingModes) {
    TextComponent& text = MakeText(u"one two three four five six", {80, 400});
    text.ForceMeshUpdate();
    const int wrapped = text.textInfo().lineCount();
    EXPECT_GT(wrapped, 2);
    text.SetTextWrappingMode(Text::WrapMode::NoWrap);
    // textInfo() keeps the wrapped layout until this call replaces it.
    text.ForceMeshUpdate();
    EXPECT_EQ(text.textInfo().lineCount(), 1);
    EXPECT_GT(text.renderedHeight() * wrapped, text.renderedHeight() * 2);

    // Trailing white space counts only when kept as typed.
    text.SetText(u"ab   ");
    // Measured with NoWrap, where the three trailing spaces add no width. The preferred size is
    // computed on each call, so no layout has to be forced.
    const float hanging = text.GetPreferredValues().x;
    text.SetTextWrappingMode(Text::WrapMode::NoWrapKeepWhiteSpace);
    EXPECT_GT(text.GetPreferredValues().x, hanging);
}

TEST_F(TextComponentTest, PreferredValuesAddMarginsAndWrapAtTheGivenWidth) {
    TextComponent& text = MakeText(u"one two three four");
    const Vector2 single = text.GetPreferredValues();
    // Left and right add 10 + 20 = 30 to the width, top and bottom 5 + 15 = 20 to the height.
    text.SetMargin({10, 5, 20, 15});
    const Vector2 margined = text.GetPreferredValues();
    EXPECT_NEAR(margined.x, single.x + 30, 1e-3f);
    EXPECT_NEAR(margined.y, single.y + 20, 1e-3f);
    // The 30 pays for the side margins and leaves the text half of its single-line width, which
    // forces it to wrap.
    const Vector2 narrow = text.GetPreferredValues(single.x / 2 + 30, 1000);
    EXPECT_LT(narrow.x, single.x);
    EXPECT_GT(narrow.y, margined.y);
    // The layout element answers: unwrapped width, height at the rect's width.
    EXPECT_NEAR(text.preferredWidth(), margined.x, 1e-3f);
    // The rect is 400 wide, enough for this text on one line, so the wrapped height equals the
    // unwrapped one.
    EXPECT_NEAR(text.preferredHeight(), margined.y, 1e-3f);
}

TEST_F(TextComponentTest, RichTextSizeAndBoldTags) {
    // The opening tags take 9 and 3 code units, so the 7 stands at index 12 of the source. The
    // parsed text keeps five characters, of which number 2 is the slash.
    TextComponent& text = MakeText(u"<size=14><b>7</b></size> <size=12>/ 5</size>");
    text.ForceMeshUpdate();
    const Text::TextLayout& info = text.textInfo();
    EXPECT_EQ(info.parsedText, u"7 / 5");
    ASSERT_EQ(info.characterCount(), 5);
    EXPECT_EQ(info.characters[0].pointSize, 14);
    EXPECT_TRUE(info.characters[0].bold);
    EXPECT_EQ(info.characters[2].pointSize, 12);
    EXPECT_FALSE(info.characters[2].bold);
    // Records index the source text, tags included.
    EXPECT_EQ(info.characters[0].index, 12);
    // With rich text off the tags are ordinary characters, so there is one record for each code
    // unit of the source.
    text.SetRichText(false);
    text.ForceMeshUpdate();
    EXPECT_EQ(text.textInfo().characterCount(), int(text.text().size()));
}

TEST_F(TextComponentTest, AutoSizeStaysWithinTheMaximum) {
    // Two letters fit the box even at the largest size, so the maximum is what limits them.
    TextComponent& shortText = MakeText(u"Hi", {300, 100});
    shortText.SetEnableAutoSizing(true);
    shortText.SetFontSizeMin(8);
    shortText.SetFontSizeMax(40);
    shortText.ForceMeshUpdate();
    EXPECT_EQ(shortText.layoutFontSize(), 40);

    TextComponent& longText =
        MakeText(u"A much longer sentence that cannot fit at forty units", {300, 100});
    longText.SetEnableAutoSizing(true);
    longText.SetFontSizeMin(8);
    longText.SetFontSizeMax(40);
    longText.ForceMeshUpdate();
    EXPECT_LT(longText.layoutFontSize(), 40);
    EXPECT_GE(longText.layoutFontSize(), 8);
    // The size found must also make the wrapped lines fit the box's height of 100.
    EXPECT_LE(longText.renderedHeight(), 100);
    EXPECT_EQ(longText.fontSize(), 20) << "the set size is kept";
}

TEST_F(TextComponentTest, SpacingWidensAndHeightensTheText) {
    // The line break matters: line spacing shows only between lines.
    TextComponent& text = MakeText(u"spacing\nlines");
    const Vector2 plain = text.GetPreferredValues();
    // Spacing is in hundredths of the font size, so 50 at size 20 is 10 units.
    text.SetCharacterSpacing(50);
    EXPECT_GT(text.GetPreferredValues().x, plain.x);
    // Set back to 0 so that the next comparison shows the effect of line spacing alone.
    text.SetCharacterSpacing(0);
    text.SetLineSpacing(100);
    EXPECT_NEAR(text.GetPreferredValues().x, plain.x, 1e-3f);
    EXPECT_GT(text.GetPreferredValues().y, plain.y);
}

TEST_F(TextComponentTest, RightToLeftLinesStartAtTheRight) {
    TextComponent& text = MakeText(u"abc");
    text.SetIsRightToLeftText(true);
    // The direction and the alignment are separate settings; aligned to the right, the first
    // character's far side meets the edge of the 400 wide box.
    text.SetAlignment(TextAlignment::TopRight);
    text.ForceMeshUpdate();
    const auto& chars = text.textInfo().characters;
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_GT(chars[0].origin, chars[2].origin);
    EXPECT_NEAR(chars[0].xAdvance(), 400, 0.5f);
}

TEST_F(TextComponentTest, CodeUnitsIndexTheText) {
    // The middle character lies outside the basic plane and takes two UTF-16 code units, so three
    // records cover four units and the b has index 3.
    TextComponent& text = MakeText(u"a\U0001F600b");
    text.ForceMeshUpdate();
    const auto& chars = text.textInfo().characters;
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[1].index, 1);
    EXPECT_EQ(chars[1].length, 2);
    EXPECT_EQ(chars[2].index, 3);
    // The literal is split because a hex escape takes every hex digit after it, and the b would be
    // read as part of the last one.
    EXPECT_EQ(text.textUtf8(),
              "a\xF0\x9F\x98\x80"
              "b");
}

TEST_F(TextComponentTest, DirtyTextsAreLaidOutByTheNextFrame) {
    TextComponent& text = MakeText(u"first");
    runtime.loop().Frame(0.016);
    EXPECT_EQ(text.textInfo().characterCount(), 5);
    text.SetText(u"second line");
    // Setting the text does not lay it out; the component waits in the queue for the next frame.
    EXPECT_TRUE(text.layoutDirty());
    runtime.loop().Frame(0.016);
    EXPECT_EQ(text.textInfo().characterCount(), 11);
}

TEST_F(TextComponentTest, AFitterSizesTheRectToTheText) {
    TextComponent& text = MakeText(u"one two three four five six seven", {120, 10});
    auto& fitter = text.gameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The fitter must resize the rect first, as the layout forced below takes the rect's height as
    // its box.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*text.rectTransform());
    EXPECT_NEAR(text.rectTransform()->rect().height, text.GetPreferredValues(120, 1e6f).y, 1e-3f);
    text.ForceMeshUpdate();
    EXPECT_GT(text.textInfo().lineCount(), 1);
    EXPECT_FALSE(text.textInfo().overflowsHeight);
}

// NaN, a negative size and zero are each refused with one error, which makes three, and the size
// of 20 from MakeText() stays.
TEST_F(TextComponentTest, BadSizesAreRefusedAndLogged) {
    TextComponent& text = MakeText(u"x");
    text.SetFontSize(std::numeric_limits<float>::quiet_NaN());
    text.SetFontSize(-3);
    text.SetFontSizeMax(0);
    EXPECT_EQ(text.fontSize(), 20);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "font size refused"));
}

}  // namespace
}  // namespace UiKit
