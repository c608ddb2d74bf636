// The mascot's state machine: the choice rules, the random and new-year
// picks, and re-evaluation on every change of its four inputs.
#include "home/mascot/mascot_view_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "home/mascot/mascot_test_fixture.h"
#include "platform/engine/runtime.h"

namespace Mirelo::HomeScene {
namespace {

using Status = TaskStore::Status;
using S = MascotViewStatePtr;

// The model is a component on its own object, so its Start waits for the first Frame. Tests that
// call CreateMascotViewState without running a frame exercise the choice alone, with the from
// state and the inputs passed in by hand.
struct MascotViewModelTest : Testing::MascotFixture {
    MascotViewModel& model =
        Engine::GameObject::Create("Mascot").AddComponent<MascotViewModel>(container);

    S State() { return model.CurrentMascotViewState().Value(); }
    // The arguments after the list are the same in each call, so HostTasks(0) after HostTasks(2)
    // empties a session that held tasks, which counts as a clean day and not as an empty list.
    void HostTasks(int count) {
        std::vector<Task> tasks;
        for (int i = 0; i < count; ++i) {
            Task task;
            task.id = i + 1;
            tasks.push_back(task);
        }
        client().SetTasks(tasks, false, 1);
        Frame();
    }
};

TEST_F(MascotViewModelTest, TheFirstMatchingRuleDecidesTheState) {
    const S none = MascotViewState::None();
    const S finish = MascotViewState::TopNormalFinish();
    const S topChat = MascotViewState::TopNormalChat();
    const S empty = MascotViewState::TopNormalEmpty();
    // This is another object than TopNormalChat, so a chooser that recognised chat by identity
    // alone would miss it.
    const S dressedChat = std::make_shared<const State::NewYearState>(MascotViewState::TopNormalChat());
    struct Case {
        const char* name;
        S from;
        Status status;
        bool tutorial, review, idea;
        S expected;
    };
    // The upper rows leave the lower-ranking flags on, so they pin the order of the rules as well
    // as their results: tutorial beats review, and review beats the idea. Expected values compare
    // as pointers, which works because the plain states are shared instances.
    const Case cases[] = {
        {"tutorial over everything", none, Status::CLEAN, true, true, true,
         MascotViewState::Tutorial()},
        {"review with tasks left", none, Status::SOMETHING, false, true, true,
         MascotViewState::BottomDailyReview()},
        {"review with nothing left", none, Status::EMPTY, false, true, true,
         MascotViewState::TopDailyReview()},
        {"review after a clean day", none, Status::CLEAN, false, true, false,
         MascotViewState::TopDailyReview()},
        {"idea asked on an empty list", none, Status::EMPTY, false, false, true,
         MascotViewState::CaptureIdea()},
        {"idea asked on a clean day", finish, Status::CLEAN, false, false, true,
         MascotViewState::CaptureIdea()},
        {"clean day first says finish", none, Status::CLEAN, false, false, false, finish},
        {"clean day after empty says finish", empty, Status::CLEAN, false, false, false, finish},
        {"finish gives way to chat", finish, Status::CLEAN, false, false, false, topChat},
        {"top chat stays chat", topChat, Status::CLEAN, false, false, false, topChat},
        {"new-year chat counts as chat", dressedChat, Status::CLEAN, false, false, false, topChat},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.CreateMascotViewState(c.from, c.status, c.tutorial, c.review, c.idea),
                  c.expected)
            << c.name;
}

// The idea flag is raised only for SOMETHING, where it must be ignored; raised on an empty list it
// would give CaptureIdea instead of the two lines.
TEST_F(MascotViewModelTest, OpenListsPickBetweenTwoLinesAndNeverInviteAnIdea) {
    struct Case {
        Status status;
        std::set<S> expected;
    };
    const Case cases[] = {
        {Status::EMPTY, {MascotViewState::TopNormalChat(), MascotViewState::TopNormalEmpty()}},
        {Status::SOMETHING,
         {MascotViewState::BottomNormalChat(), MascotViewState::BottomNormalEncourage()}},
    };
    // A fixed seed makes the draws repeatable. With even odds, 100 draws would miss one of the two
    // lines with a chance of about 2 in 2^100.
    Engine::Runtime::Current().random().InitState(3);
    for (const Case& c : cases) {
        std::set<S> seen;
        for (int i = 0; i < 100; ++i)
            seen.insert(model.CreateMascotViewState(MascotViewState::None(), c.status, false, false,
                                                    c.status == Status::SOMETHING));
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.status);
    }
}

TEST_F(MascotViewModelTest, TheWinterThemeDressesAboutHalfOfTheDecoratableStates) {
    // CurrentThemeStyle is written as a theme passes through this observable, so the subscription
    // has to be in place before the host switches to winter.
    auto sub = model.OnThemeChanged().Subscribe();
    client().SetWinterTheme(true);
    ASSERT_EQ(model.CurrentThemeStyle, MascotViewModel::ThemeStyle::Winter);
    Engine::Runtime::Current().random().InitState(11);
    int dressed = 0;
    std::set<S> distinct;
    for (int i = 0; i < 400; ++i) {
        S state = model.CreateMascotViewState(MascotViewState::None(), Status::SOMETHING, false,
                                              false, false);
        if (state->talkOption() != TalkOption::NewYear) continue;
        ++dressed;
        distinct.insert(state);
        EXPECT_EQ(state->position(), Position::Down);
    }
    // Even odds over 400 draws give a mean of 200 with a standard deviation of 10, so the bounds
    // lie six deviations to either side.
    EXPECT_GT(dressed, 140);
    EXPECT_LT(dressed, 260);
    // Each dressed state must be a new object. The set keeps them all alive, so no address can be
    // reused and pass for a duplicate.
    EXPECT_EQ(distinct.size(), static_cast<size_t>(dressed));
    // Not decoratable: the finished-day line and the idea invitation.
    for (int i = 0; i < 50; ++i) {
        // Each draw starts from None, because starting from the finish state would give chat.
        EXPECT_EQ(model.CreateMascotViewState(MascotViewState::None(), Status::CLEAN, false, false,
                                              false),
                  S(MascotViewState::TopNormalFinish()));
        EXPECT_EQ(model.CreateMascotViewState(MascotViewState::None(), Status::EMPTY, false, false,
                                              true),
                  S(MascotViewState::CaptureIdea()));
    }
    sub.Dispose();
}

TEST_F(MascotViewModelTest, EveryChangeOfAnInputIsEvaluatedOnTheMainThread) {
    Frame();  // Start
    Frame();
    // An empty list picks one of two lines at random, so the test checks the position they share
    // and not the object.
    const Position emptyPosition = State()->position();
    EXPECT_EQ(emptyPosition, Position::Up);

    HostTasks(2);
    EXPECT_EQ(State()->position(), Position::Down);

    client().SetMascotTutorialMode(true);
    Frame();
    Frame();
    EXPECT_EQ(State(), S(MascotViewState::Tutorial()));

    client().SetMascotTutorialMode(false);
    Frame();
    Frame();
    HostTasks(0);  // the same session emptied: a clean day
    EXPECT_EQ(State(), S(MascotViewState::TopNormalFinish()));
}

TEST_F(MascotViewModelTest, BecomingTheIdeaInvitationIsLoggedOnce) {
    auto logged = ListenAnalytics();
    Frame();
    client().SetIsCaptureIdeaRequired(true);
    Frame();
    Frame();
    ASSERT_EQ(State(), S(MascotViewState::CaptureIdea()));
    // Choosing again yields the same shared CaptureIdea instance, which is no change, so the log
    // below must still hold a single entry.
    EXPECT_FALSE(model.UpdateMascotViewStateIfNeeded());
    EXPECT_EQ(*logged, (std::vector<std::string>{"component_show component_name=text_capture_idea"}));
}

TEST_F(MascotViewModelTest, UpdatingOnDemandTellsWhetherTheStateChanged) {
    Frame();
    Frame();
    client().SetMascotTutorialMode(true);
    Frame();
    Frame();
    EXPECT_FALSE(model.UpdateMascotViewStateIfNeeded());
    client().SetMascotTutorialMode(false);
    // A task has to be held before the list is emptied, or the day would be empty and not clean.
    HostTasks(1);
    HostTasks(0);
    ASSERT_EQ(State(), S(MascotViewState::TopNormalFinish()));
    // No input has changed here; the current state alone moves the choice from finish to chat.
    // Asked once more, chat stays chat and the answer is false.
    EXPECT_TRUE(model.UpdateMascotViewStateIfNeeded());
    EXPECT_EQ(State(), S(MascotViewState::TopNormalChat()));
    EXPECT_FALSE(model.UpdateMascotViewStateIfNeeded());
}

}  // namespace
}  // namespace Mirelo::HomeScene
