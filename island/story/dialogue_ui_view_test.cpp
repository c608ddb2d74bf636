// The dialogue screen playing story graphs built in code: bubbles typed on
// the real-time clock and advanced by taps, answers, skin actions against
// the mock server, and story data that cannot be played as written.
#include "island/story/dialogue_ui_view.h"

#include <gtest/gtest.h>

#include "foundation/data/generic_story_node.h"
#include "island/story/dialogue_test_fixture.h"
#include "platform/gfx/sprite.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::IslandScene {
namespace {

using State = DialogueNodeItemView::State;
using StoryEditor::StoryGraph;

// Drives the view, the model and the mock server together through the fixture. Its event lists and
// counters keep growing for the whole test, so a test that plays more than one story clears them
// between runs.
struct DialogueTest : Testing::DialogueFixture {
    // Clicks an answer button of the question bubble through the UI's pointer.
    void Answer(int index) {
        // Index 0 picks the first button and any other value the second, matching the answer index
        // that the story follows.
        ZtTextButton* button = (index == 0 ? question->btnOption1 : question->btnOption2).Get();
        const Engine::Vector2 at =
            UiKit::RectTransform::Of(button->gameObject())->worldRect().center();
        // Press and release land on the same point of the button, so they count as one click; the
        // frame afterwards lets the UI act on it.
        UiKit::EventSystem::Current().PointerDown(0, at);
        UiKit::EventSystem::Current().PointerUp(0, at);
        Frame(0.02);
    }
};

// Two newlines end a page, while a single one stays inside it. In "one\n\n\n\ntwo" two separators
// stand side by side and leave an empty page between them. Empty content still gives one page, so
// a bubble has a page 0 to show.
TEST(DialoguePagesTest, ContentSplitsAtEveryBlankLineKeepingEmptyPages) {
    struct Case {
        std::string content;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"one", {"one"}},
        {"one\n\ntwo", {"one", "two"}},
        {"one\ntwo", {"one\ntwo"}},
        {"one\n\n", {"one", ""}},
        {"one\n\n\n\ntwo", {"one", "", "two"}},
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogueNodeItemView::SplitPages(c.content), c.pages) << c.content;
}

TEST_F(DialogueTest, AStoryWalksItsLinesAndFollowsTheAnswerChosen) {
    // Both answers are played on the same view and model, so the second pass also checks that a
    // finished story leaves nothing behind that hinders the next.
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        ended.clear();
        finished = 0;
        auto graph = NewStory();
        auto& hello = Line(*graph, 1, "hello");
        auto& ask = Ask(*graph, "ask", {"yes", "no"});
        auto& yes = Line(*graph, 1, "said_yes");
        auto& no = Line(*graph, 1, "said_no");
        Connect(hello, "exit", ask);
        // The number in the port name is the answer's index: "exits 0" follows the first button
        // and "exits 1" the second.
        Connect(ask, "exits 0", yes);
        Connect(ask, "exits 1", no);

        int done = 0;
        watching.Add(view->StartStory(graph, true).Subscribe([&](Rx::Unit) { ++done; }));
        Advance(1);
        ASSERT_TRUE(SpeechShown());
        EXPECT_EQ(speech->textSpeaker->text(), "text:cha_1_name");
        ASSERT_NE(speech->imageSpeaker->sprite(), nullptr);
        EXPECT_EQ(speech->imageSpeaker->sprite()->name(), "characters_avatar_1");
        EXPECT_EQ(Content(), "text:hello");

        SayThrough();
        ASSERT_TRUE(QuestionShown());
        EXPECT_FALSE(SpeechShown());
        // At 80 ms a character, the eight characters of "text:ask" are complete after 7 * 0.08 =
        // 0.56 s, well within this second.
        Advance(1);
        EXPECT_EQ(question->textQuestion->text(), "text:ask");
        EXPECT_EQ(question->btnOption1->text(), "text:yes");
        EXPECT_EQ(question->btnOption2->text(), "text:no");

        Answer(answer);
        // Leaves time for the question to close and the chosen line to open before the visibility
        // checks.
        Advance(0.6);
        EXPECT_FALSE(QuestionShown());
        ASSERT_TRUE(SpeechShown());
        Advance(1);
        EXPECT_EQ(Content(), answer == 0 ? "text:said_yes" : "text:said_no");
        EXPECT_TRUE(ended.empty());

        SayThrough();
        // Ids follow the order in which the nodes were added: hello 0, ask 1, yes 2, no 3. The
        // list stays readable after the end, yet the second pass expects {0, 1, 3} alone, so a new
        // start must drop the choices of the story before.
        EXPECT_EQ(model->userChoices(), (std::vector<int>{0, 1, answer == 0 ? 2 : 3}));
        EXPECT_EQ(ended, (std::vector<int>{kStoryGid}));
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(done, 1) << "the screen's stream emits once at the end";
        EXPECT_FALSE(model->isPlaying());
    }
}

TEST_F(DialogueTest, TapsCompleteATypingPageThenTypeTheNextAndCloseAfterTheLast) {
    // Splits into three pages, "abcd", "xy" and an empty one, which gives page indexes 0 to 2.
    texts["pages"] = "abcd\n\nxy\n\n";
    auto graph = NewStory();
    Line(*graph, 1, "pages");
    model->StartStory(graph, false);
    Frame(0.02);
    // One character at once, one more every 80 ms of real time.
    EXPECT_EQ(Content(), "a");
    EXPECT_EQ(speech->dialogueState, State::Typing);
    // About 0.12 s have now passed: the second character came at 0.08 s and the third is due only
    // at 0.16 s.
    Advance(0.1);
    EXPECT_EQ(Content(), "ab");

    Tap();
    EXPECT_EQ(Content(), "abcd");
    EXPECT_EQ(speech->dialogueState, State::Idle);
    Tap();
    EXPECT_EQ(speech->currentPageIndex(), 0) << "a second tap within 0.2 s counts for nothing";

    // Takes the next tap past the 0.2 s window; without this wait it would be dropped like the one
    // before.
    Advance(0.2);
    Tap();
    EXPECT_EQ(speech->currentPageIndex(), 1);
    EXPECT_EQ(Content(), "x");
    // Serves two ends: "y" appears after 0.08 s, and the tap window is over before the next tap.
    Advance(0.2);
    EXPECT_EQ(Content(), "xy");
    EXPECT_EQ(speech->dialogueState, State::Idle);

    // The blank line at the end leaves an empty page, typed at once.
    Tap();
    EXPECT_EQ(speech->currentPageIndex(), 2);
    EXPECT_EQ(Content(), "");
    EXPECT_EQ(speech->dialogueState, State::Idle);
    Advance(0.2);
    Tap();
    EXPECT_EQ(speech->dialogueState, State::Empty);
    // The Close animation takes 0.25 s; the story moves on 0.2 s after it.
    Advance(0.36);
    // The close and the pause need 0.25 + 0.2 = 0.45 s. At 0.36 s the animation is over but the
    // pause is not; the next step reaches 0.56 s.
    EXPECT_TRUE(ended.empty());
    Advance(0.2);
    EXPECT_EQ(ended, (std::vector<int>{kStoryGid}));
    EXPECT_FALSE(SpeechShown());
    EXPECT_EQ(finished, 0) << "a story not synced raises no finish event";
}

TEST_F(DialogueTest, ASkinActionStoresTheChoicesThenAddsTheSkinAndGoesOnASecondLater) {
    auto graph = NewStory();
    auto& before = Line(*graph, 1, "before");
    auto& grant = Grant(*graph, 2, 1);
    auto& after = Line(*graph, 1, "after");
    Connect(before, "exit", grant);
    Connect(grant, "exit", after);
    // Started without syncing, as the tutorial does: the choices are stored all the same.
    model->StartStory(graph, false);
    Advance(0.5);
    // One tap may only complete the typing and another close the bubble, so taps repeat until it
    // is gone. The 0.26 s gap keeps each of them outside the 0.2 s tap window, and the limit of
    // ten stops a stuck bubble from hanging the test.
    for (int i = 0; i < 10 && SpeechShown(); ++i) {
        Tap();
        Advance(0.26);
    }
    // Steps by single frames so that the loop ends in the frame that adds the skin. The one-second
    // wait measured below starts there; a coarse step would blur it. The limit is 100 frames, or 2
    // s.
    for (int i = 0; i < 100 && skins.empty(); ++i)
        Frame(0.02);

    ASSERT_EQ(server.data().storyLineProgresses().size(), 1u);
    // Before is 0, the skin action 1 and after 2. The id of the next node is already in the
    // payload although that node has not been shown yet.
    EXPECT_EQ(server.data().storyLineProgresses()[0].payload, "[0,1,2]");
    EXPECT_EQ(skins, (std::vector<std::string>{"2/1"}));
    EXPECT_EQ(model->choosedSkinIdInStory(), 1);
    // 0.9 s is short of the one-second wait, and the 0.2 s that follow bring the total to 1.1 s,
    // just past it.
    Advance(0.9);
    EXPECT_FALSE(SpeechShown());
    Advance(0.2);
    ASSERT_TRUE(SpeechShown()) << "one second after the answer";
    Advance(1);
    EXPECT_EQ(Content(), "text:after");

    SayThrough();
    EXPECT_EQ(ended, (std::vector<int>{kStoryGid}));
    // The same three ids as in the payload: posting node 2 ahead of time did not record it, so
    // showing it later adds it just once.
    EXPECT_EQ(model->userChoices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(finished, 0);
}

TEST_F(DialogueTest, AFailedSkinActionShowsTheNoInternetDialogAndResetsTheStory) {
    offline = true;
    auto graph = NewStory();
    auto& before = Line(*graph, 1, "before");
    auto& grant = Grant(*graph, 2, 1);
    Connect(before, "exit", grant);
    Connect(grant, "exit", Line(*graph, 1, "after"));
    model->StartStory(graph, true);
    Advance(0.5);
    SayThrough();
    // Longer than the one-second wait after an answer, so a story that went on in spite of the
    // failure would show its next line by now.
    Advance(2);

    ASSERT_EQ(dialogs.size(), 1u);
    // The three texts carry the "text:" prefix of localized strings, while the image id is passed
    // on as it is.
    EXPECT_EQ(dialogs[0].value("title", ""), "text:dialog_network_inavailable");
    EXPECT_EQ(dialogs[0].value("content", ""), "text:dialog_network_inavailable_content");
    EXPECT_EQ(dialogs[0].value("btnText", ""), "text:common_btn_ok");
    EXPECT_EQ(dialogs[0].value("imageResId", ""), "dialog_no_internet");
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(skins.empty());
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(SpeechShown());
}

TEST_F(DialogueTest, AStoryThatEndsOnItsSkinActionEndsAfterTheSkinIsAdded) {
    auto graph = NewStory();
    auto& before = Line(*graph, 1, "before");
    // The skin action's exit leads nowhere, so there is no next id to append and the payload stays
    // [0,1].
    Connect(before, "exit", Grant(*graph, 2, 2));
    model->StartStory(graph, true);
    Advance(0.5);
    SayThrough();
    // Covers the one-second wait after the server's answer, so the end of the story falls within
    // this step.
    Advance(1.2);
    ASSERT_EQ(server.data().storyLineProgresses().size(), 1u);
    EXPECT_EQ(server.data().storyLineProgresses()[0].payload, "[0,1]")
        << "the last node is sent once";
    EXPECT_EQ(skins, (std::vector<std::string>{"2/2"}));
    EXPECT_EQ(ended, (std::vector<int>{kStoryGid}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(model->isPlaying());
}

TEST_F(DialogueTest, StoryDataThatCannotBePlayedIsLoggedAndEndsTheStoryWithoutACrash) {
    struct Case {
        const char* name;
        std::function<void(StoryGraph&)> build;
        const char* logged;
    };
    const Case cases[] = {
        {"no start node",
         [this](StoryGraph& g) {
             Line(g, 1, "never");
             // No node of this graph has the id 7, so the walk has nowhere to begin.
             g.SetRootNode(7);
         },
         "has no start node"},
        {"a node of no known kind",
         [this](StoryGraph& g) {
             auto& line = Line(g, 1, "hello");
             auto& unknown = g.AddNode<StoryEditor::GenericStoryNode>();
             unknown.AddDynamicInput("enter");
             Connect(line, "exit", unknown);
         },
         "is of no kind the screen shows"},
        {"a question with one answer",
         [this](StoryGraph& g) {
             auto& line = Line(g, 1, "hello");
             Connect(line, "exit", Ask(g, "ask", {"only"}));
         },
         "fewer than two answers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended.clear();
        finished = 0;
        // Each case must log its own error; entries left from the case before could hide a missing
        // one.
        log.Clear();
        auto graph = NewStory();
        c.build(*graph);
        int done = 0;
        // In the first case the end is announced during the start itself, and this subscriber must
        // still receive it.
        watching.Add(view->StartStory(graph, true).Subscribe([&](Rx::Unit) { ++done; }));
        Advance(0.5);
        // In the first case the story is already over here. The other two need this step to leave
        // their opening line and reach the node that cannot be shown.
        SayThrough();
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.logged));
        EXPECT_EQ(ended, (std::vector<int>{kStoryGid}));
        EXPECT_EQ(done, 1) << "whoever waits for the story is released";
        EXPECT_FALSE(model->isPlaying());
        EXPECT_FALSE(SpeechShown());
        EXPECT_FALSE(QuestionShown());
    }
}

TEST_F(DialogueTest, ALineWithoutASpeakerShowsWithoutNameAndAvatar) {
    auto graph = NewStory();
    // Speaker 0 stands for a line that nobody speaks.
    Line(*graph, 0, "narrator");
    model->StartStory(graph, false);
    Advance(1.2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "has no speaker"));
    ASSERT_TRUE(SpeechShown());
    EXPECT_EQ(Content(), "text:narrator");
    EXPECT_EQ(speech->textSpeaker->text(), "");
    EXPECT_FALSE(speech->imageSpeaker->enabled());
    SayThrough();
    EXPECT_EQ(ended, (std::vector<int>{kStoryGid}));
}

TEST_F(DialogueTest, AStoryStartedWhileAnotherPlaysIsRefusedAndTheFirstGoesOn) {
    // Different gids let the final check tell which of the two stories ended.
    auto first = NewStory(1);
    Line(*first, 1, "first");
    auto second = NewStory(2);
    Line(*second, 1, "second");
    model->StartStory(first, false);
    model->StartStory(second, false);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Warning, "story not get null, please check story data"));
    EXPECT_EQ(model->storyGraph(), first);
    Advance(1);
    EXPECT_EQ(Content(), "text:first");
    SayThrough();
    // Only gid 1 is announced: the refused story is dropped, not queued to follow the first.
    EXPECT_EQ(ended, (std::vector<int>{1}));
}

TEST_F(DialogueTest, ARightToLeftBubbleIsMirroredOnceAndTheNextKeepsThatLayout) {
    auto* name = UiKit::RectTransform::Of(speech->textSpeaker->gameObject());
    // Position and width are read before the language changes, because mirroring overwrites the
    // position.
    const float x = name->anchoredPosition().x;
    const float width = name->rect().width;
    container.GetObject<LocalizationManager>()->UpdateCurrentLanguageCode("ar");
    auto graph = NewStory();
    auto& one = Line(*graph, 1, "one");
    Connect(one, "exit", Line(*graph, 1, "two"));
    model->StartStory(graph, false);
    Advance(1);
    EXPECT_TRUE(speech->isRTLLayoutApplied());
    // With x = 10 and a width of 100, the mirrored position would be -110.
    EXPECT_FLOAT_EQ(name->anchoredPosition().x, -(x + width));
    SayThrough();
    ASSERT_TRUE(SpeechShown());
    // Mirroring twice would undo itself: from -110 with a width of 100, the same formula gives
    // -(-110 + 100) = 10, the starting position.
    EXPECT_FLOAT_EQ(name->anchoredPosition().x, -(x + width)) << "not mirrored back";
}

}  // namespace
}  // namespace Mirelo::IslandScene
