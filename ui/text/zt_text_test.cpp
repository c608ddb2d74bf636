// ZtText: texts by key from the host, Thai adjustment, right-to-left direction
// and alignment, character spacing by language, fades; the height resizer.
#include "ui/text/zt_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text/utf16.h"
#include "platform/uikit/canvas_group.h"
#include "ui/text/text_height_resizer.h"
#include "ui/text/thai_font_adjustfier.h"
#include "ui/text/zt_text_test_support.h"

namespace Mirelo {
namespace {

using UiKit::TextAlignment;

// Each test here needs both fonts and is skipped when either is missing.
struct ZtTextTest : Testing::TextFixture {
    void SetUp() override {
        if (!Text::TestFonts::NotoSans() || !Text::TestFonts::Loma()) GTEST_SKIP();
    }
};

// Covers the three ways a text arrives: from Start, from SetText and from SetTextByKey.
TEST_F(ZtTextTest, StartShowsTheKeysTextAsItComesAndLaterTextsAreAdjusted) {
    texts["greeting"] = Text::ToUtf8(u"\u0E1B\u0E48");
    ZtText& text = MakeText("greeting");
    Frame();
    UiKit::TextComponent& renderer = *text.textComponent();
    EXPECT_EQ(renderer.text(), u"\u0E1B\u0E48") << "the start text is not adjusted";
    ASSERT_TRUE(renderer.font());
    EXPECT_EQ(renderer.font()->faceInfo().path, Text::TestFonts::NotoSansPath());

    // Feeds the renderer's own unadjusted text back through SetText, so the same two characters
    // now take the adjusted path and the tone mark becomes U+F705.
    text.SetText(text.text());
    EXPECT_EQ(renderer.text(), u"\u0E1B\uF705");
    EXPECT_FALSE(renderer.layoutDirty()) << "laid out at once";

    text.SetTextByKey("other");
    EXPECT_EQ(text.textKey, "other");
    EXPECT_EQ(text.text(), "text:other");
    // SetText asks the host for nothing, so only the start key and the later key are listed.
    EXPECT_EQ(TextKeys(), (std::vector<std::string>{"greeting", "other"}));
}

// The right, centred and justified rows check that alignments other than left ones pass through
// unchanged.
TEST_F(ZtTextTest, LeftAlignmentsAreMirroredInARightToLeftLanguage) {
    struct Case {
        TextAlignment alignment, shown;
    };
    const Case cases[] = {
        {TextAlignment::MiddleLeft, TextAlignment::MiddleRight},
        {TextAlignment::TopLeft, TextAlignment::TopRight},
        {TextAlignment::BottomLeft, TextAlignment::BottomRight},
        {TextAlignment::MiddleCenter, TextAlignment::MiddleCenter},
        {TextAlignment::TopRight, TextAlignment::TopRight},
        {TextAlignment::BottomJustified, TextAlignment::BottomJustified},
    };
    // Set before the texts are made, so the direction is already right to left when each one
    // starts.
    localization().UpdateCurrentLanguageCode("ar-SA");
    for (const Case& c : cases) {
        // A new text for each row keeps one row's mirrored alignment from reaching the next.
        ZtText& text = MakeText("k");
        text.textComponent()->SetAlignment(c.alignment);
        Frame();
        EXPECT_TRUE(text.textComponent()->isRightToLeftText());
        EXPECT_EQ(text.textComponent()->alignment(), c.shown) << static_cast<int>(c.alignment);
    }
}

// Changes the language under a running text, so the updates come through the subscription made in
// Start. Each change is followed by a frame in which the main-thread delivery happens.
TEST_F(ZtTextTest, TheDirectionFollowsTheLanguageAndTheMirrorIsOneWay) {
    localization().UpdateCurrentLanguageCode("en");
    ZtText& text = MakeText("k");
    Frame();
    UiKit::TextComponent& renderer = *text.textComponent();
    EXPECT_FALSE(renderer.isRightToLeftText());
    EXPECT_EQ(renderer.alignment(), TextAlignment::MiddleLeft);

    localization().UpdateCurrentLanguageCode("he");
    Frame();
    EXPECT_TRUE(renderer.isRightToLeftText());
    EXPECT_EQ(renderer.alignment(), TextAlignment::MiddleRight);

    localization().UpdateCurrentLanguageCode("en");
    Frame();
    EXPECT_FALSE(renderer.isRightToLeftText());
    // Going back to English clears the direction flag, and UpdateRTLLayout mirrors only while that
    // flag is set, so the right alignment remains.
    EXPECT_EQ(renderer.alignment(), TextAlignment::MiddleRight);
}

// Both flags are set on purpose. isInputUpdateRTL keeps UpdateRTLLayout from taking the direction
// from Arabic, and isNotReversible keeps UpdateTextEveryChange from judging the Hebrew text, so
// the characters are not reordered either.
TEST_F(ZtTextTest, NotReversibleIsNeverRightToLeft) {
    localization().UpdateCurrentLanguageCode("ar");
    ZtText& text = MakeText("k");
    text.isNotReversible = true;
    text.isInputUpdateRTL = true;
    Frame();
    text.SetText(Text::ToUtf8(u"\u05D0\u05D1 12"));
    EXPECT_FALSE(text.textComponent()->isRightToLeftText());
    EXPECT_EQ(text.textComponent()->text(), u"\u05D0\u05D1 12") << "stored as given";
    EXPECT_EQ(text.textComponent()->alignment(), TextAlignment::MiddleLeft);
}

// Sends a left-to-right and then a right-to-left text through one renderer while the language is
// Arabic, then changes the language to show that it has no say.
TEST_F(ZtTextTest, WithInputDirectionEachTextsFirstCharacterDecides) {
    localization().UpdateCurrentLanguageCode("ar");
    ZtText& text = MakeText("k");
    text.isInputUpdateRTL = true;
    Frame();
    UiKit::TextComponent& renderer = *text.textComponent();
    EXPECT_FALSE(renderer.isRightToLeftText()) << "not from the language";

    text.SetText("Hello 12");
    EXPECT_FALSE(renderer.isRightToLeftText());
    EXPECT_EQ(renderer.text(), u"Hello 12");

    text.SetText(Text::ToUtf8(u"\u05D0\u05D1 12"));
    EXPECT_TRUE(renderer.isRightToLeftText());
    // The Hebrew letters keep their order, while the stretch " 12" is turned round to "21 ".
    EXPECT_EQ(renderer.text(), u"\u05D0\u05D121 ") << "the left-to-right stretch is reversed";
    EXPECT_EQ(renderer.alignment(), TextAlignment::MiddleRight);

    localization().UpdateCurrentLanguageCode("en");
    // The language's flag is now false and the renderer's is true, so the handler does call
    // UpdateRTLLayout, which leaves the direction alone in this mode.
    Frame();
    EXPECT_TRUE(renderer.isRightToLeftText()) << "the language does not decide";
}

// Follows one spacing of 5 from the renderer into the stored default, through Thai, and back out
// of the default.
TEST_F(ZtTextTest, ThaiResetsTheCharacterSpacingAndOtherLanguagesRestoreIt) {
    ZtText& text = MakeText("k");
    // Must come before the first frame, because Start reads the spacing as the default.
    text.textComponent()->SetCharacterSpacing(5);
    Frame();
    UiKit::TextComponent& renderer = *text.textComponent();
    EXPECT_EQ(text.defaultCharacterSpacing(), 5);
    EXPECT_EQ(renderer.characterSpacing(), 5);
    EXPECT_EQ(text.ThaiResizeTextWrappingMode(), Text::WrapMode::WordWrap);

    localization().UpdateCurrentLanguageCode("th");
    Frame();
    EXPECT_EQ(renderer.characterSpacing(), 0);
    EXPECT_EQ(text.ThaiResizeTextWrappingMode(), Text::WrapMode::NoWrapKeepWhiteSpace);

    localization().UpdateCurrentLanguageCode("en");
    Frame();
    // The renderer held 0 under Thai, so the 5 can come only from the stored default.
    EXPECT_EQ(renderer.characterSpacing(), 5);
}

// The canvas group is added before the first frame, so Start finds it and applies initialAlpha.
// The two fades then run in turn on that group.
TEST_F(ZtTextTest, FadesRunOnTheCanvasGroupAndFadeOutDeactivatesAfterItsCallback) {
    ZtText& text = MakeText("k");
    auto& group = text.gameObject().AddComponent<UiKit::CanvasGroup>();
    text.initialAlpha = 0;
    Frame();
    EXPECT_EQ(group.alpha(), 0);

    int fadedIn = 0;
    text.FadeIn([&] { ++fadedIn; });
    Frame(0.1);
    Frame(0.1);
    // Two frames of 0.1 s are two thirds of the 0.3 s fade, so the alpha is about 0.667 and the
    // callback has not run.
    EXPECT_NEAR(group.alpha(), 0.2f / 0.3f, 1e-3f) << "linear over 0.3 s";
    EXPECT_EQ(fadedIn, 0);
    // The total of 0.4 s passes the end of the fade; the alpha stops at 1 and the callback runs
    // once.
    Frame(0.2);
    EXPECT_EQ(group.alpha(), 1);
    EXPECT_EQ(fadedIn, 1);

    bool activeInCallback = false;
    // The active state is recorded inside the callback, since afterwards the object is inactive in
    // any case.
    text.FadeOut([&] { activeInCallback = text.gameObject().activeSelf(); });
    for (int i = 0; i < 5; ++i)
        Frame(0.1);
    EXPECT_EQ(group.alpha(), 0);
    EXPECT_TRUE(activeInCallback);
    EXPECT_FALSE(text.gameObject().activeSelf());
}

// The second row checks the upper bound: a box 500 high would allow 500 / 120 x 40, about 167, but
// the size stays at the default of 40.
TEST_F(ZtTextTest, ResizerShrinksAWrappedTextToTheBoxHeight) {
    struct Case {
        float boxHeight;
        float fontSize;
    };
    // Three lines at 40, spacings 0: 90 / (1 x 40 x 3) x 40 = 30.
    const Case cases[] = {{90, 30}, {500, 40}};
    for (const Case& c : cases) {
        ZtText& text = MakeText("k", {300, c.boxHeight});
        auto& resizer = text.gameObject().AddComponent<TextHeightResizer>();
        // The two refer to each other: the resizer reads its text through currentZtText, and the
        // text notifies the resizer through textHeightResizer.
        resizer.currentZtText = &text;
        resizer.defaultFontSize = 40;
        text.textHeightResizer = &resizer;
        Frame();
        text.SetText("one\ntwo\nthree");
        // SetText only marks the resizer as needing an update; the size changes in the next frame.
        EXPECT_TRUE(resizer.isNeedUpdate());
        Frame();
        EXPECT_FALSE(resizer.isNeedUpdate());
        EXPECT_NEAR(text.textComponent()->fontSize(), c.fontSize, 1e-3f) << c.boxHeight;
    }
}

// The notice arrives while the resizer has no text to work on and must survive until it gets one.
// Only the limit of 0 shrinks the font, yet line breaks are expected for all three limits.
TEST_F(ZtTextTest, ResizerWaitsForItsTextAndBreaksUnwrappedText) {
    const std::u16string thai =
        u"\u0E27\u0E31\u0E19\u0E19\u0E35\u0E49\u0E40\u0E23\u0E32\u0E08\u0E30\u0E44\u0E1B\u0E17"
        u"\u0E30\u0E40\u0E25\u0E01\u0E31\u0E19\u0E17\u0E35\u0E48\u0E40\u0E01\u0E32\u0E30";
    struct Case {
        float limit;
        bool shrinks;
    };
    for (const Case& c : {Case{0, true}, Case{500, false}, Case{-1, false}}) {
        ZtText& text = MakeText("k", {100, 200});
        // Set directly on the renderer, so the text stays unwrapped without a change of language.
        text.textComponent()->SetTextWrappingMode(Text::WrapMode::NoWrapKeepWhiteSpace);
        auto& resizer = text.gameObject().AddComponent<TextHeightResizer>();
        resizer.defaultFontSize = 40;
        resizer.isAddBreakLineWithoutWrap = true;
        resizer.flexibleHeightLimit = c.limit;
        text.textHeightResizer = &resizer;
        Frame();
        text.SetText(Text::ToUtf8(thai));
        Frame();
        // A frame has passed since the notice, and it is still held because currentZtText is
        // empty.
        EXPECT_TRUE(resizer.isNeedUpdate()) << "pending without its text";
        resizer.currentZtText = &text;
        Frame();
        EXPECT_FALSE(resizer.isNeedUpdate());

        UiKit::TextComponent& renderer = *text.textComponent();
        // The box's area is shared out among the characters, and the side of each one's square is
        // the size: 100 x 200 / 27 is about 741, whose root is about 27.2. The factor of 40
        // cancels out.
        const float expected =
            c.shrinks ? 40 * std::sqrt(100.0f * 200 / static_cast<float>(thai.size())) / 40 : 40;
        EXPECT_NEAR(renderer.fontSize(), expected, 1e-3f) << c.limit;
        std::u16string joined = renderer.text();
        // With the breaks removed, the rest must equal the adjusted text, which shows that no
        // character was lost or moved.
        std::erase(joined, u'\n');
        EXPECT_EQ(joined, Utility::ThaiFontAdjustfier::Adjust(thai)) << "only breaks are added";
        EXPECT_NE(renderer.text().find(u'\n'), std::u16string::npos) << c.limit;
    }
}

// Calls the line breaking directly with made-up character origins, so it needs no font, renderer
// or frame.
TEST(TextHeightResizerBreakLines, BreaksBeforeTheCharacterAppendedLast) {
    using C = TextHeightResizer::LaidOutCharacter;
    // Origins 0..150 by 30 in a box 100 wide: the break goes before the
    // character at 90 and the next line is measured from 120.
    const std::vector<C> six = {{U'a', 0},  {U'b', 30},  {U'c', 60},
                                {U'd', 90}, {U'e', 120}, {U'f', 150}};
    EXPECT_EQ(TextHeightResizer::BreakLines(six, 100), u"abc\ndef");
    const std::vector<C> narrow = {{U'a', 0}, {U'b', 10}, {U'c', 20}};
    EXPECT_EQ(TextHeightResizer::BreakLines(narrow, 5), u"a\nb\nc") << "no empty line";
    // A break already in the input starts a new line whose origins begin at 0 again. The last
    // character at 10 fits in 15, so no further break is added.
    const std::vector<C> fed = {{U'a', 0}, {U'\n', 10}, {U'b', 0}, {U'c', 10}};
    EXPECT_EQ(TextHeightResizer::BreakLines(fed, 15), u"a\nbc");
    EXPECT_EQ(TextHeightResizer::BreakLines({}, 100), u"");
}

}  // namespace
}  // namespace Mirelo
