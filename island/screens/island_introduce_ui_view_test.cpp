// The island introduction: pushed 0.5 s after it is asked, kept until a tap
// while it is open or 10 s, its caller signalled 0.5 s after the pop, the
// island marked seen at once; an island seen before signals at once and
// shows nothing; the island screen's enter sequence runs it on a first visit.
#include "island/screens/island_introduce_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "island/screens/island_popups_test_fixture.h"
#include "ui/navigation/stack_element_extensions.h"

namespace Mirelo::IslandScene {
namespace {

struct Introduction : Testing::PopupFixture {
    IslandIntroduceUIView& intro() { return *popups.introduce; }
    bool OnTop() {
        auto stack = Navigation::CurrentNavigationStack(
            Navigation::StackElementRef<Navigation::IStackElement>(&intro()));
        return stack && stack->Peek().Get() == static_cast<Navigation::IStackElement*>(&intro());
    }
    bool Seen() { return users().UserStatus().Value()->IsIslandSeen(1); }
    // Shows the introduction of island 1; counts the caller's signals.
    Rx::Disposable Show(int& signals) {
        return intro()
            .Show(*view, *islands().CurrentIsland().Value(), nullptr)
            .Subscribe([&signals](const Rx::Unit&) { ++signals; });
    }
};

TEST_F(Introduction, ATapWhileOpenClosesItAndTheCallerHearsHalfASecondLater) {
    Enter(Record({}));
    MakeUser({}, {});
    int signals = 0;
    auto shown = Show(signals);
    EXPECT_TRUE(view->IsIntroduceShow);
    Frames(3);
    EXPECT_TRUE(Seen()) << "marked at once";
    EXPECT_EQ(Calls("PUT /islands/1/mark_as_seen"), 1u);
    EXPECT_EQ(intro().textTitle->text(), "text:island_1_name");
    EXPECT_EQ(intro().textDescription->text(), "text:island_1_description");

    intro().OnFingerTap();  // before the push: no effect
    RunFor(0.25);
    EXPECT_FALSE(OnTop());
    RunFor(0.5);
    ASSERT_TRUE(OnTop());
    EXPECT_TRUE(intro().isViewOpened());

    intro().OnFingerTap();
    Frames(2);
    EXPECT_FALSE(OnTop()) << "popped at once";
    RunFor(0.25);
    EXPECT_EQ(signals, 0);
    RunFor(0.5);
    EXPECT_EQ(signals, 1);
}

TEST_F(Introduction, UntouchedItStaysItsDurationThenOffersTheReview) {
    Enter(Record({}));
    MakeUser({}, {});
    bridge->Clear();
    int signals = 0;
    auto shown = Show(signals);
    RunFor(10.25);
    EXPECT_TRUE(OnTop()) << "up to 10 s after the push";
    RunFor(0.5);
    EXPECT_FALSE(OnTop());
    EXPECT_EQ(signals, 0);
    RunFor(0.5);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(bridge->Count("scoreApp"), 1u) << "two islands unlocked";
}

TEST_F(Introduction, AnIslandSeenBeforeSignalsAtOnceAndShowsNothing) {
    Enter(Record({}));
    network.clear();
    int signals = 0;
    auto shown = Show(signals);
    EXPECT_EQ(signals, 1);
    EXPECT_FALSE(view->IsIntroduceShow);
    RunFor(1);
    EXPECT_FALSE(OnTop());
    EXPECT_EQ(Calls("PUT /islands/1/mark_as_seen"), 0u);
}

TEST_F(Introduction, TheEnterSequenceOpensTheIslandOnlyAfterAFirstVisitsIntroduction) {
    Enter(Record({}), {}, {}, 1.5);
    EXPECT_TRUE(view->IsIntroduceShow);
    EXPECT_TRUE(OnTop());
    EXPECT_FALSE(view->isReady());
    intro().OnFingerTap();
    RunFor(1.5);
    EXPECT_TRUE(view->isReady());
    EXPECT_TRUE(Seen());
}

}  // namespace
}  // namespace Mirelo::IslandScene
