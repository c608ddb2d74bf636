// The text sizer: box sizes from the label's preferred size, when it resizes,
// the font shrink and the rebuilt line breaks.
#include "ui/text/text_sizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text/test_fonts.h"
#include "platform/text/utf16.h"
#include "platform/uikit/ui_test_support.h"
#include "ui/text/thai_font_adjustfier.h"

namespace Mirelo {
namespace {

using Engine::Vector2;
using Mode = TextSizer::Mode;

// Characters at evenly spaced origins, with the origins given for some.
std::vector<TextSizer::LaidOutCharacter> Spaced(std::u16string_view text, float step,
                                                std::vector<float> origins = {}) {
    std::vector<TextSizer::LaidOutCharacter> out;
    // Each UTF-16 code unit becomes one character, so the helper suits text without surrogate
    // pairs. Characters past the end of `origins` fall back to even spacing.
    for (size_t i = 0; i < text.size(); ++i)
        out.push_back({text[i], i < origins.size() ? origins[i] : step * static_cast<float>(i)});
    return out;
}

TEST(TextSizerBreakLines, BreaksByTable) {
    struct Case {
        const char* name;
        std::vector<TextSizer::LaidOutCharacter> characters;
        float width;
        bool wordWrap;
        std::u16string expected;
    };
    // At steps of 10 and width 95, the character at 100 overflows and takes the one at 90 along,
    // leaving nine on the line. The next line is measured from 90, so each full line holds nine,
    // and four of the forty remain.
    const std::u16string word40(40, u'a');
    const std::u16string line9(9, u'a');
    const std::u16string broken40 =
        line9 + u"\n" + line9 + u"\n" + line9 + u"\n" + line9 + u"\n" + std::u16string(4, u'a');
    // In the used-space row the space becomes the first break and the line starts at 30. The
    // overflow at 90 finds no space left, so the 'b' at 80 moves down and five stay. In the row
    // with the Thai base at the overflow, the break is put off at the base and again at its vowel,
    // since a mark follows each; the tone at the end then sends it back to before the base.
    const Case cases[] = {
        // Each overflow moves the last built character to the new line.
        {"no wrap", Spaced(word40, 10), 95, false, broken40},
        // No space on the line: the same breaks, never a space index of -1.
        {"word wrap, one long word", Spaced(word40, 10), 95, true, broken40},
        {"word wrap at spaces", Spaced(u"aaa bbb ccc", 10), 55, true, u"aaa\nbbb\nccc"},
        // A space that became a break no longer counts.
        {"word wrap, used space", Spaced(u"aa bbbbbbbbbbbb", 10), 55, true,
         u"aa\nbbbbb\nbbbbb\nbb"},
        {"the overflowing space breaks", Spaced(u"aaaaaa bb", 10), 55, true, u"aaaaaa\nbb"},
        {"fits", Spaced(u"abc", 10), 100, false, u"abc"},
        {"explicit break starts a line",
         Spaced(u"aaaa\nbbbb", 10, {0, 10, 20, 30, 40, 0, 10, 20, 30}), 45, false, u"aaaa\nbbbb"},
        // A base whose vowel and tone follow at the overflow moves with them.
        {"thai base at the overflow",
         Spaced(u"\u0E01\u0E01\u0E01\u0E01\u0E1B\u0E34\u0E48", 10, {0, 10, 20, 30, 40, 50, 50}), 35,
         false, u"\u0E01\u0E01\u0E01\u0E01\n\u0E1B\u0E34\u0E48"},
        // A base with its marks before the overflow moves whole, marks included.
        {"thai cluster before the overflow",
         Spaced(u"\u0E01\u0E1B\u0E34\u0E48\u0E01", 10, {0, 10, 20, 20, 30}), 25, false,
         u"\u0E01\n\u0E1B\u0E34\u0E48\u0E01"},
        // Narrower than one cluster: one cluster per line, no empty lines.
        {"narrower than a character", Spaced(u"abc", 10), 5, false, u"a\nb\nc"},
    };
    // Both sides are turned into UTF-8 so that a mismatch prints as text.
    for (const Case& c : cases)
        EXPECT_EQ(Text::ToUtf8(TextSizer::BreakLines(c.characters, c.width, c.wordWrap)),
                  Text::ToUtf8(c.expected))
            << c.name;
}

class TextSizerTest : public UiKit::Testing::UiTest {
  protected:
    void SetUp() override {
        font = Text::TestFonts::FreshNotoSans();
        auto thai = Text::TestFonts::Loma();
        // Without both fonts the measurements have no basis, so the tests are skipped instead of
        // failed.
        if (!font || !thai) GTEST_SKIP();
        // Thai characters are looked up in the second font when the first has no glyph for them.
        font->SetFallbackFontAssets({thai});
    }

    // A sized label on its own object, under the canvas.
    TextSizer& Make(std::u16string_view value, Vector2 size = {200, 100}) {
        // The qualifier is needed because this overload hides the base class's Make. `label` then
        // points at the latest label made, which is the one Size() measures.
        UiKit::RectTransform& rt = UiTest::Make("Sized", &rectOf(canvas), size);
        label = &rt.gameObject().AddComponent<UiKit::TextComponent>();
        label->SetFont(font);
        label->SetFontSize(12);
        label->SetText(value);
        return rt.gameObject().AddComponent<TextSizer>();
    }

    Vector2 Size() const { return UiKit::RectTransform::Of(label->gameObject())->rect().size(); }
    void Frame() { runtime.loop().Frame(1.0 / 60); }

    std::shared_ptr<Text::FontAsset> font;
    // Initialised during construction, so the canvas exists before SetUp and before a label is
    // placed on it.
    UiKit::Canvas& canvas = MakeCanvas();
    UiKit::TextComponent* label = nullptr;
};

TEST_F(TextSizerTest, TheBoxIsThePreferredSizeClampedPerAxisPlusPadding) {
    struct Case {
        const char* name;
        const char16_t* text;
        Text::WrapMode wrap;
        Vector2 minSize;
        bool clampedWidth;  // expected width is the limit rather than the text
        bool clampedHeight;
    };
    const Case cases[] = {
        {"short text takes the minimum width",
         u"Hi",
         Text::WrapMode::WordWrap,
         {100, 0},
         true,
         false},
        {"long unwrapped text takes the maximum width",
         u"a long line of text that never wraps at all, longer than three hundred",
         Text::WrapMode::NoWrap,
         {100, 0},
         true,
         false},
        {"a tall minimum height", u"Hi", Text::WrapMode::WordWrap, {0, 80}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextSizer& sizer = Make(c.text);
        label->SetTextWrappingMode(c.wrap);
        sizer.minSize = c.minSize;
        sizer.maxSize = {300, 500};
        sizer.padding = {20, 10};
        // Equal to the size the label was made with, so the breaking step does not change the font
        // between the measurement below and the check.
        sizer.defaultFontSize = 12;
        // Measured with the same limits the sizer passes, 300 and 500, and before it has run, so
        // the expectation does not come from the result.
        const Vector2 preferred = label->GetPreferredValues(300, 500);
        // The first frame finds the parts and the second resizes.
        Frame();
        Frame();
        // A clamped width is the minimum when the text is narrower than 100 and otherwise the
        // maximum. "Hi" gives 100, and 120 with its padding.
        const float width = c.clampedWidth ? (preferred.x < 100 ? 100.0f : 300.0f) : preferred.x;
        const float height = c.clampedHeight ? 80.0f : preferred.y;
        EXPECT_NEAR(Size().x, width + 20, 1e-3f);
        EXPECT_NEAR(Size().y, height + 10, 1e-3f);
        // The old label is removed and a frame run before the next row makes its own.
        Engine::GameObject::Destroy(label->gameObject());
        Frame();
    }
}

// The height is not controlled, so both vertical limits are 60 - 10 = 50, although minSize.y is 0.
// The width is the minimum of 100 plus 20.
TEST_F(TextSizerTest, HorizontalOnlyLeavesTheHeightAndBoundsItByTheOwnHeight) {
    TextSizer& sizer = Make(u"Hi", {200, 60});
    sizer.controlAxes = Mode::Horizontal;
    sizer.padding = {20, 10};
    sizer.minSize = {100, 0};
    Frame();
    Frame();
    EXPECT_NEAR(Size().x, 120, 1e-3f);
    EXPECT_NEAR(Size().y, 60, 1e-3f);
    EXPECT_NEAR(sizer.MinY(), 50, 1e-3f);
    EXPECT_NEAR(sizer.MaxY(), 50, 1e-3f);
    EXPECT_NEAR(sizer.MinX(), 100, 1e-3f);
}

TEST_F(TextSizerTest, IdleUntilTextOrRefreshThenResizesOnce) {
    TextSizer& sizer = Make(u"Hi");
    sizer.minSize = {100, 0};
    Frame();
    Frame();
    // The later steps compare against this width, so the test ends here if it is wrong.
    ASSERT_NEAR(Size().x, 100, 1e-3f);

    sizer.minSize = {150, 0};  // a setting alone is not seen
    Frame();
    EXPECT_NEAR(Size().x, 100, 1e-3f);
    EXPECT_EQ(label->text(), u"Hi") << "not rebuilt";

    sizer.Refresh();
    // One frame is enough now, because the parts were found earlier.
    Frame();
    EXPECT_NEAR(Size().x, 150, 1e-3f);

    // With no minimum the width follows the text; the new text is what triggers this resize, as
    // the setting is not compared.
    sizer.minSize = {0, 0};
    label->SetText(u"Hello");
    Frame();
    EXPECT_NEAR(Size().x, label->GetPreferredValues(1000, INFINITY).x, 1e-3f);
}

TEST_F(TextSizerTest, TheFontShrinksSoTheTextFillsItsLines) {
    // 50 characters in 100 x 24 at 12 with two lines of target height 24.
    TextSizer& sizer = Make(u"abcdefghij abcdefghij abcdefghij abcdefghij abcdef", {100, 24});
    // With no axis controlled the rect keeps its 100 x 24, and the height just reaches the target
    // of 12 + 12, which is enough for the font to shrink.
    sizer.controlAxes = Mode::None;
    sizer.maxLineCount = 2;
    sizer.defaultFontSize = 12;
    // A size other than the default shows that the result is computed from defaultFontSize and not
    // from the label's present size.
    label->SetFontSize(30);
    Frame();
    Frame();
    EXPECT_NEAR(label->fontSize(), 12 * std::sqrt(100.0f * 24 / 50) / 12, 1e-3f);
}

TEST_F(TextSizerTest, UnwrappedThaiIsBrokenOnceAndNoLineStartsWithAMark) {
    const std::u16string thai =
        u"\u0E1B\u0E35\u0E48\u0E19\u0E35\u0E49\u0E40\u0E23\u0E32\u0E08\u0E30\u0E2A\u0E23\u0E49"
        u"\u0E32\u0E07\u0E1A\u0E49\u0E32\u0E19\u0E2B\u0E25\u0E31\u0E07\u0E43\u0E2B\u0E21\u0E48"
        u"\u0E17\u0E35\u0E48\u0E2A\u0E27\u0E22\u0E07\u0E32\u0E21\u0E17\u0E35\u0E48\u0E2A\u0E38"
        u"\u0E14\u0E1A\u0E19\u0E40\u0E01\u0E32\u0E30\u0E19\u0E35\u0E49";
    TextSizer& sizer = Make(thai, {80, 400});
    // The target height is then the box's own 400. For these 52 characters sqrt(80 * 400 / 52) is
    // about 24.8, above 12, so the font is not shrunk and the text has to be broken to fit 80.
    sizer.controlAxes = Mode::None;
    label->SetTextWrappingMode(Text::WrapMode::NoWrapKeepWhiteSpace);
    Frame();
    Frame();
    const std::u16string broken = label->text();
    // Without a break the checks below would pass while proving nothing.
    ASSERT_NE(broken.find(u'\n'), std::u16string::npos);
    std::u16string withoutBreaks = broken;
    std::erase(withoutBreaks, u'\n');
    EXPECT_EQ(withoutBreaks, thai) << "only line breaks are added";
    // Starts at 1 because each step looks at the unit before it.
    for (size_t i = 1; i < broken.size(); ++i) {
        const bool startsLine = broken[i - 1] == u'\n';
        EXPECT_FALSE(startsLine && Utility::ThaiFontAdjustfier::IsVowel(broken[i])) << i;
    }
    // Every line fits the box, measured from its first character.
    label->ForceMeshUpdate();
    // The breaker compares where characters begin, not where they end, so the last one on a line
    // may reach past the width; the 20 allows for that.
    for (const Text::LineInfo& line : label->textInfo().lines)
        EXPECT_LE(line.width, 80 + 20) << "within about a character of the box";

    // The added breaks count as a text change, so the sizer runs again here; the text must come
    // through that pass unaltered.
    Frame();
    Frame();
    EXPECT_EQ(label->text(), broken) << "its own output is not broken again";
}

TEST_F(TextSizerTest, ResizableTextSizesItsLabelsContainer) {
    UiKit::RectTransform& rt = UiTest::Make("Resizable", &rectOf(canvas));
    auto& text = rt.gameObject().AddComponent<UiKit::TextComponent>();
    // Checked first, so that the later true can be credited to the component. No frame runs in
    // between: adding it is enough to enable it.
    EXPECT_FALSE(text.autoSizeTextContainer());
    rt.gameObject().AddComponent<ResizableText>();
    EXPECT_TRUE(text.autoSizeTextContainer());
}

}  // namespace
}  // namespace Mirelo
