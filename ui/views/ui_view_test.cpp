/*
 * Drives UIView and its page-tracking subclass through screens built by the fixture, checking what
 * opening, closing, focus and language changes do. Screen wakes each view after configuring it, so
 * Awake has already run when a test gets its reference. The language code crosses to the main
 * thread and reaches a view only when a Frame runs, whereas UpdateUI inside Open runs at once.
 * That is why some tests run a frame and zero the counter before the call they measure.
 */
#include "ui/views/ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "ui/views/page_event_tracking_ui_view.h"
#include "ui/views/views_test_support.h"

namespace Mirelo::Utility {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScreenModel : public UIViewModel {
  public:
    using UIViewModel::UIViewModel;
};

class TestScreen : public UIView<ScreenModel> {
  public:
    int updates = 0;
    void UpdateUI() override { ++updates; }
};

class TrackedScreen : public PageEventTrackingUIView<ScreenModel> {
  public:
    std::string pageName() const override { return "island_building"; }
};

struct UIViewTest : Testing::ViewsFixture {
    // Gives "none" for a root whose state was never set, which tells a view that was hidden or
    // left alone from one that went through SetState. The view must have a uiRoot.
    static std::string StateOf(TestScreen& view) {
        const auto& state = view.uiRoot->state();
        return state ? state->name() : "none";
    }
};

TEST_F(UIViewTest, OpensAndClosesThroughItsRootAndFocus) {
    enum class Op { Open, Close, Become, ResignCovered, ResignPopped };
    struct Case {
        const char* name;
        bool startOpen;
        Op op;
        bool openAfter;
        int updates;             // UpdateUI calls made by the operation
        const char* stateAfter;  // uiRoot's last state once the change has completed
    };
    // Rows ending in "none" show that the operation never reached uiRoot: its focus guard found
    // the view already as wanted, or the view was only covered.
    const Case cases[] = {
        {"open a closed view", false, Op::Open, true, 1, "idle"},
        {"close an open view", true, Op::Close, false, 0, "close"},
        {"focus opens a closed view", false, Op::Become, true, 1, "idle"},
        {"focus leaves an open view alone", true, Op::Become, true, 0, "none"},
        {"being covered never closes", true, Op::ResignCovered, true, 0, "none"},
        {"being popped closes", true, Op::ResignPopped, false, 0, "close"},
        {"popping a closed view does nothing", false, Op::ResignPopped, false, 0, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh screen, so no state or count carries over from the row before.
        TestScreen& view = Screen<TestScreen, ScreenModel>(c.name, c.startOpen);
        Frame();  // the replayed language code arrives
        // A screen that starts open has just counted one update from the replay; zeroing leaves
        // only the operation's own calls.
        view.updates = 0;
        switch (c.op) {
            case Op::Open:
                view.Open();
                break;
            case Op::Close:
                view.Close();
                break;
            case Op::Become:
                view.BecomeFocusedElement();
                break;
            case Op::ResignCovered:
                view.ResignFocus(false);
                break;
            case Op::ResignPopped:
                view.ResignFocus(true);
                break;
        }
        // Checked before any further frame, so an update has to come from within the call itself.
        EXPECT_EQ(view.updates, c.updates);
        // The instant animator ends a change at the next tween update; after these frames an
        // opened root is expected to have moved on to "idle", while a closed one stays at "close".
        Frame();
        Frame();
        EXPECT_EQ(view.isViewOpened(), c.openAfter);
        EXPECT_EQ(StateOf(view), c.stateAfter);
        EXPECT_TRUE(view.CanBePopped());
    }
}

TEST_F(UIViewTest, WithoutRootOpenOnlyUpdatesAndCloseDoesNothing) {
    // The root is removed before waking, but its child object with the canvas stays active, so the
    // view still counts as open.
    TestScreen& view =
        Screen<TestScreen, ScreenModel>("bare", true, [](TestScreen& v) { v.uiRoot = nullptr; });
    Frame();
    view.updates = 0;
    view.Open();
    view.Close();
    Frame();
    EXPECT_EQ(view.updates, 1);
    // Close had no root to pass the state to, so nothing deactivated the canvas.
    EXPECT_TRUE(view.isViewOpened());
}

TEST_F(UIViewTest, FollowsTheHostsLanguageOnlyWhileOpen) {
    TestScreen& open = Screen<TestScreen, ScreenModel>("open", true);
    TestScreen& closed = Screen<TestScreen, ScreenModel>("closed", false);
    EXPECT_EQ(open.updates, 0);  // the replayed code waits for the main thread
    Frame();
    EXPECT_EQ(open.updates, 1);
    EXPECT_EQ(closed.updates, 0);

    // The call comes from the host's thread, so neither counter can move until the next frame
    // delivers the code.
    OnHostThread([&] { api.Call("setLanguageCode", std::string("ar")); });
    Frame();
    EXPECT_EQ(open.updates, 2);
    EXPECT_EQ(closed.updates, 0);
    closed.Open();  // rewrites its texts before animating
    EXPECT_EQ(closed.updates, 1);

    // Gone with the view.
    Engine::World::Current().DestroyImmediate(&open.gameObject());
    // The destroyed view's counter can no longer be read, so this only checks that a later code is
    // delivered without touching it.
    OnHostThread([&] { api.Call("setLanguageCode", std::string("th")); });
    Frame();
}

TEST_F(UIViewTest, CloseOnAwakeHidesAnOpenViewAtOnce) {
    // The flag has to be set in the configure step: Awake reads it once, when the screen's object
    // is activated.
    TestScreen& view = Screen<TestScreen, ScreenModel>(
        "hidden", true, [](TestScreen& v) { v.closeOnAwake = true; });
    EXPECT_FALSE(view.isViewOpened());
    // CloseImmediately deactivates the canvas's object directly, so the root never receives a
    // state.
    EXPECT_EQ(StateOf(view), "none");
    Frame();
    // The replayed code arrives in this frame, finds the view closed and is ignored.
    EXPECT_EQ(view.updates, 0);

    TestScreen& already = Screen<TestScreen, ScreenModel>(
        "closed", false, [](TestScreen& v) { v.closeOnAwake = true; });
    EXPECT_FALSE(already.isViewOpened());
}

TEST_F(UIViewTest, PageEventsAreLoggedOnEveryOpenAndClose) {
    // The provider is shared beyond this test and captures the fixture, so it is replaced with an
    // empty one at the end.
    Events::AnalyticsEventExtension::SetDefaultStoreProvider([this] { return events; });
    std::vector<std::string> logged;
    auto subscription =
        Events::EventStoreReactiveExtensions::SubscribeEvent(*events,
                                                             Events::EventNames::AnalyticsLogEvent)
            .Subscribe([&](const Events::Event& e) {
                const auto* event = e.args.at(0).As<Events::AnalyticsEvent>();
                // A failed assertion here leaves only the callback; the test goes on, and the
                // missing entry then fails the final comparison too.
                ASSERT_TRUE(event);
                logged.push_back(event->name + " " +
                                 event->parameters.at("page_name").get<std::string>());
            });

    auto& view = Screen<TrackedScreen, ScreenModel>("tracked", false);
    view.BecomeFocusedElement();
    Frame();
    view.ResignFocus(true);
    Frame();
    // Without a root nothing is animated, yet Open must still log, which gives the third entry.
    view.uiRoot = nullptr;
    view.Open();
    EXPECT_THAT(logged, ElementsAre("page_view island_building", "page_close island_building",
                                    "page_view island_building"));
    subscription.Dispose();
    Events::AnalyticsEventExtension::SetDefaultStoreProvider({});
}

}  // namespace
}  // namespace Mirelo::Utility
