// The mascot's talk bubbles: random lines of a host text, the four styles,
// the theme colours, and the open and close animations on the frame clock.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "home/mascot/mascot_test_fixture.h"
#include "platform/engine/runtime.h"

namespace Mirelo::HomeScene {
namespace {

using Testing::Palette;

// Gives each test one initialised but inactive bubble of either variant. The members are built
// before the constructor body, so both bubbles exist when the first frame runs and Init() is
// called.
struct DialogueTest : Testing::MascotFixture {
    MascotViewDialogueDown& down = MakeBubble<MascotViewDialogueDown>("Down");
    MascotViewDialogueUp& up = MakeBubble<MascotViewDialogueUp>("Up");

    DialogueTest() {
        Frame();
        down.Init();
        up.Init();
        down.SetIsActive(false);
        up.SetIsActive(false);
    }

    // Turns offsets in points into the expected local positions, for example 66 / ppu() for the
    // down bubble.
    float ppu() { return screen().UnscaledPixelPerUnit(); }
    static std::string Text(MascotViewDialogueGeneric& bubble) { return bubble.textDialogue->text(); }
};

// Draws 300 lines per text and checks both which pieces appear and how often.
TEST_F(DialogueTest, ARandomLineIsOneOfTheBlankLineSeparatedPieces) {
    struct Case {
        const char* text;
        std::set<std::string> lines;
    };
    // The second text ends in a blank line, which yields an empty last piece. The third has a
    // single line break, which does not separate pieces.
    const Case cases[] = {
        {"one\n\ntwo\n\nthree", {"one", "two", "three"}},
        {"first\n\n", {"first", ""}},
        {"only one line\nwith a break", {"only one line\nwith a break"}},
    };
    // A fixed seed makes the draws repeatable, so the count check cannot fail by chance from run
    // to run.
    Engine::Runtime::Current().random().InitState(7);
    for (const Case& c : cases) {
        texts["mascot_1_chat"] = c.text;
        std::map<std::string, int> seen;
        for (int i = 0; i < 300; ++i) {
            down.ShowDialogue(DialogueType::Default, "mascot_1_chat", true);
            ++seen[Text(down)];
        }
        std::set<std::string> keys;
        for (const auto& [line, count] : seen) {
            // The lower bound is half of an even share: 50 of 300 for three pieces, 75 for two and
            // 150 for one.
            keys.insert(line);
            // Uniform choice: every piece comes up near its share.
            EXPECT_GT(count, 300 / static_cast<int>(c.lines.size()) / 2) << c.text << " / " << line;
        }
        // Comparing whole sets catches a piece that was never drawn as well as a line that is no
        // piece of the text.
        EXPECT_EQ(keys, c.lines) << c.text;
    }
}

TEST_F(DialogueTest, WithoutAKeyTheTextStaysAndAskingForTheWholeTextKeepsIt) {
    down.textDialogue->SetText("before");
    // No ShowDialogue() has run on this bubble yet, so there is no stored key and the label has to
    // keep its text.
    down.RefreshTextDialog();
    EXPECT_EQ(Text(down), "before");
    texts["mascot_review"] = "a\n\nb";
    down.ShowDialogue(DialogueType::DailyReview, "mascot_review", false);
    EXPECT_EQ(Text(down), "a\n\nb");
    texts["mascot_review"] = "changed";
    // Only the host text has changed, so the new line must come from the stored key and flag.
    down.RefreshTextDialog();
    EXPECT_EQ(Text(down), "changed");
}

TEST_F(DialogueTest, EachStyleSetsColoursButtonAndCorners) {
    // Each theme colour is different, so a style that used the wrong one would not pass unnoticed.
    MascotViewTheme theme{{1, 2, 3, 255}, {4, 5, 6, 255}, {10, 20, 30, 255}, {40, 50, 60, 255}};
    struct Case {
        DialogueType type;
        bool background;
        Engine::Color textColor;
        float maxFont;
        bool interactable;
        bool chat;
        float radius;
    };
    const Case cases[] = {
        {DialogueType::Default, false, Testing::ToColor(theme.DialogDefaultColor), 12, false, true,
         14},
        {DialogueType::Gold, true, Palette("secondary_yellow", "800"), 12, false, false, 14},
        {DialogueType::DailyReview, true, Palette("white_alpha", "1000"), 14, true, false, 26},
        {DialogueType::CaptureIdea, true, Palette("white_alpha", "1000"), 14, true, false, 26},
    };
    // The casts give both bubbles the common base pointer type that the braced list needs.
    for (MascotViewDialogueGeneric* bubble : {static_cast<MascotViewDialogueGeneric*>(&down),
                                              static_cast<MascotViewDialogueGeneric*>(&up)}) {
        // The theme has to be set before the styles, because the plain row expects its text colour
        // from it.
        bubble->OnWinterThemeChanged(theme);
        for (const Case& c : cases) {
            SCOPED_TRACE(bubble->name() + " style " + std::to_string(static_cast<int>(c.type)));
            bubble->SetDialogueType(c.type);
            EXPECT_EQ(bubble->imageDialogueBackground->enabled(), c.background);
            EXPECT_EQ(bubble->imageDialogueArrow->enabled(), c.background);
            EXPECT_EQ(bubble->imageDialogueChatUp->enabled(), c.chat);
            EXPECT_EQ(bubble->imageDialogueChatDown->enabled(), c.chat);
            EXPECT_EQ(bubble->textDialogue->color(), c.textColor);
            EXPECT_EQ(bubble->textDialogue->textComponent()->fontSizeMax(), c.maxFont);
            EXPECT_EQ(bubble->btnDialogue->interactable, c.interactable);
            EXPECT_EQ(bubble->roundedCorners->radius(), c.radius);
        }
    }
    // The plain style is left out here, since its background image is switched off.
    down.SetDialogueType(DialogueType::Gold);
    EXPECT_EQ(down.imageDialogueBackground->color(), Palette("secondary_yellow", "300"));
    down.SetDialogueType(DialogueType::DailyReview);
    EXPECT_EQ(down.imageDialogueBackground->color(), Palette("primary_blue", "600"));
    down.SetDialogueType(DialogueType::CaptureIdea);
    EXPECT_EQ(down.imageDialogueBackground->color(), Testing::ToColor({255, 165, 112, 255}));
}

// Gold keeps its palette text colour through a theme change, while the chat images take the new
// colour although they are disabled in that style.
TEST_F(DialogueTest, TheThemeRecoloursChatImagesAtOnceAndTheTextOnlyInThePlainStyle) {
    const MascotViewTheme winter{{26, 41, 99, 255}, {209, 230, 255, 255}, {255, 255, 255, 204},
                                 {255, 255, 255, 200}};
    down.SetDialogueType(DialogueType::Gold);
    down.OnWinterThemeChanged(winter);
    EXPECT_EQ(down.imageDialogueChatUp->color(), Testing::ToColor(winter.DialogChatColor));
    EXPECT_EQ(down.imageDialogueChatDown->color(), Testing::ToColor(winter.DialogChatColor));
    EXPECT_EQ(down.textDialogue->color(), Palette("secondary_yellow", "800"));

    down.SetDialogueType(DialogueType::Default);
    // Differs from the winter theme in each colour, so the text can match only if the second call
    // reached it.
    const MascotViewTheme other{{0, 0, 0, 255}, {0, 0, 0, 255}, {1, 1, 1, 255}, {9, 9, 9, 255}};
    down.OnWinterThemeChanged(other);
    EXPECT_EQ(down.textDialogue->color(), Testing::ToColor(other.DialogDefaultColor));
}

TEST_F(DialogueTest, TheDownBubbleGrowsWideThenTallAndShrinksAwayWhenClosed) {
    const Engine::Vector3 target = down.TargetScale();
    // With a target of zero the scale checks below would say nothing about growth, so the test
    // stops here.
    ASSERT_GT(target.x, 0);
    down.ShowDialogue(DialogueType::Gold, "mascot_1_finish", true);
    EXPECT_TRUE(down.isActive());
    EXPECT_EQ(down.state, MascotViewDialogueState::Open);
    EXPECT_EQ(down.transform().localScale().x, 0);

    // The extra frame carries the clock past the 0.2 s end of the x tween. The 0.4 s y tween is
    // then only about half way.
    Run(0.2 + kFrame);
    EXPECT_NEAR(down.transform().localScale().x, target.x, 1e-6);
    EXPECT_LT(down.transform().localScale().y, target.y * 0.99f);
    EXPECT_EQ(down.state, MascotViewDialogueState::Open);
    // Brings the total to just over 0.4 s, when the y tween and with it the whole sequence end.
    Run(0.2 + kFrame);
    EXPECT_NEAR(down.transform().localScale().y, target.y, 1e-6);
    EXPECT_EQ(down.state, MascotViewDialogueState::Idle);
    const Engine::Vector3 at = down.transform().localPosition();
    EXPECT_NEAR(at.x, 0, 1e-6);
    EXPECT_NEAR(at.y, 66 / ppu(), 1e-5);

    down.Close();
    EXPECT_EQ(down.state, MascotViewDialogueState::Close);
    // Half of the 0.2 s closing time: already smaller, but still active.
    Run(0.1);
    EXPECT_TRUE(down.isActive());
    EXPECT_LT(down.transform().localScale().x, target.x);
    Run(0.1 + 2 * kFrame);
    EXPECT_FALSE(down.isActive());
    EXPECT_NEAR(down.transform().localScale().x, 0, 1e-6);
}

TEST_F(DialogueTest, TheUpBubbleRisesToItsPlaceAndMovesUpOneUnitWhileClosing) {
    up.ShowDialogue(DialogueType::Default, "mascot_1_chat", true);
    // Half of the 0.2 s move, so the bubble must be strictly between the stage root and its final
    // place.
    Run(0.1);
    const float half = up.transform().localPosition().y;
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 141 / ppu());
    // Now just past 0.4 s, the length of the slowest tween, which decides when the state becomes
    // Idle.
    Run(0.3 + 2 * kFrame);
    EXPECT_EQ(up.state, MascotViewDialogueState::Idle);
    EXPECT_NEAR(up.transform().localPosition().y, 141 / ppu(), 1e-5);

    up.Close();
    Run(0.1);
    EXPECT_TRUE(up.isActive());
    const float y = up.transform().localPosition().y;
    // Compares distances to 1 and not heights, so it holds whether the open position lies above or
    // below one unit.
    EXPECT_LT(std::abs(y - 1), std::abs(141 / ppu() - 1));
    Run(0.1 + 2 * kFrame);
    EXPECT_FALSE(up.isActive());
    EXPECT_NEAR(up.transform().localPosition().y, 1, 1e-5);
    EXPECT_NEAR(up.transform().localScale().x, 0, 1e-6);
}

// The second opening comes 0.1 s into the 0.2 s closing. The last run goes well beyond the moment
// when the old tween would have ended and deactivated the bubble.
TEST_F(DialogueTest, OpeningAgainStopsAClosingBubble) {
    down.ShowDialogue(DialogueType::Default, "mascot_1_chat", true);
    Run(0.5);
    down.Close();
    Run(0.1);
    down.ShowDialogue(DialogueType::Default, "mascot_1_chat", true);
    Run(0.5);
    EXPECT_TRUE(down.isActive());
    EXPECT_EQ(down.state, MascotViewDialogueState::Idle);
    EXPECT_NEAR(down.transform().localScale().y, down.TargetScale().y, 1e-6);
}

// The frames have to run before the rectangles are read, because the fitting happens in the
// bubble's update.
TEST_F(DialogueTest, AnOpenBubbleFitsItsRectangleAroundItsText) {
    down.ShowDialogue(DialogueType::Gold, "mascot_1_finish", true);
    up.ShowDialogue(DialogueType::DailyReview, "mascot_review", true);
    Run(0.5);
    const Engine::Rect downText = down.textRT->rect();
    EXPECT_EQ(down.dialogueRT->sizeDelta(),
              (Engine::Vector2{downText.width + 24, downText.height + 24}));
    const Engine::Rect upText = up.textRT->rect();
    // The paddings are those of the actionable up style, 36 across and 24 down, and 8 is the
    // arrow's height.
    EXPECT_EQ(up.dialogueRT->sizeDelta(),
              (Engine::Vector2{upText.width + 36, 8 + upText.height + 24}));
    // The actionable up bubble is at least 45 % of the screen wide, less padding.
    EXPECT_EQ(up.textSizer->minSize.x, 1080.0f / 3 * 0.45f - 36);
    // 360 points * 0.6 - 36 = 180.
    EXPECT_EQ(up.textSizer->maxSize.x, 1080.0f / 3 * 0.6f - 36);
    // The gold line is not actionable, so the full 144 points are allowed with no padding taken
    // off.
    EXPECT_EQ(down.textSizer->maxSize.x, 1080.0f / 3 * 0.4f);
}

}  // namespace
}  // namespace Mirelo::HomeScene
