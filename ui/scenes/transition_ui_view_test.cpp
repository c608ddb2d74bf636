/*
 * Checks the overlay's reaction to change events published on the fixture's bus. The first test
 * assembles a view by hand with a recording delegate and compares the starts it was told of with a
 * table of timed events. The second builds the real overlay and follows its open state and alpha
 * through one open and one close. Time moves by frames that the tests run themselves, so the
 * throttle windows and fades don't depend on the wall clock.
 */
#include "ui/scenes/transition_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "platform/engine/world.h"
#include "platform/uikit/canvas_group.h"
#include "ui/states/states_test_support.h"
#include "ui/views/views_test_support.h"

namespace Mirelo {
namespace {

using Events::EventName;
using Events::EventNames;

struct TransitionTest : Testing::ViewsFixture {
    void Publish(const EventName& name) { events->Publish(Events::Event{name, {}, {}}); }
};

TEST_F(TransitionTest, LetsThroughTheFirstEventOfEveryHalfSecondPerPair) {
    struct Step {
        const EventName* event;
        // Seconds of frames to run after publishing this event. On the last step they give the
        // event time to reach the view.
        double thenWait;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        float timeScale;
        std::vector<std::string> changes;  // what the root's delegate was told
    };
    // The window is 0.5 s, so events 0.2 s apart fall inside it and events 0.6 s apart don't. In
    // the second case the view is still open when the second event arrives, yet the delegate is
    // told of another start; this is how the test sees that the event passed the throttle.
    const Case cases[] = {
        {"two will-change 0.2 s apart open once",
         {{&EventNames::SceneWillChange, 0.2}, {&EventNames::SceneWillChange, 0.1}},
         1,
         {"willStart open/1"}},
        {"0.6 s apart both open",
         {{&EventNames::SceneWillChange, 0.6}, {&EventNames::SceneWillChange, 0.1}},
         1,
         {"willStart open/1", "willStart open/1"}},
        {"scene and island changes share a window",
         {{&EventNames::IslandWillChange, 0.2}, {&EventNames::SceneWillChange, 0.1}},
         1,
         {"willStart open/1"}},
        {"will and did have windows of their own",
         {{&EventNames::SceneWillChange, 0.2}, {&EventNames::SceneDidChange, 0.1}},
         1,
         {"willStart open/1", "willStart close/2"}},
        {"island did-change closes",
         {{&EventNames::IslandWillChange, 0.2}, {&EventNames::IslandDidChange, 0.1}},
         1,
         {"willStart open/1", "willStart close/2"}},
        {"also while time stands still",
         {{&EventNames::SceneWillChange, 0.2}, {&EventNames::SceneDidChange, 0.1}},
         0,
         {"willStart open/1", "willStart close/2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for every case, since the runtime is shared. With scale 0 a throttle on scaled
        // time would never leave its window.
        runtime.loop().SetTimeScale(c.timeScale);
        Testing::Journal journal;
        auto& go = Engine::World::Current().CreateGameObject("Overlay");
        go.AddComponent<TransitionUIViewModel>(container);
        auto& view = go.AddComponent<TransitionUIView>(container);
        auto& root = Engine::World::Current().CreateGameObject("Root", &go.transform());
        root.AddComponent<UiKit::Canvas>();
        root.AddComponent<Testing::InstantScreenAnimator>();
        root.AddComponent<Testing::RecordingDelegate>(journal);
        view.uiRoot = &root.AddComponent<UIComponent>(container);
        Frame();

        for (const Step& step : c.steps) {
            Publish(*step.event);
            // A wait of 0.2 runs four frames and 0.6 runs twelve. The small slack matters because
            // repeated adding of 0.05 can end just below the target, which would otherwise cost an
            // extra frame.
            for (double t = 0; t + 1e-9 < step.thenWait; t += 0.05)
                Frame(0.05);
        }
        // Other journal entries are left out, so the table lists starts alone.
        std::vector<std::string> starts;
        for (const auto& entry : journal)
            if (entry.starts_with("willStart")) starts.push_back(entry);
        EXPECT_EQ(starts, c.changes);
        // Destroyed at once, so that this view is gone before the next case publishes on the same
        // bus.
        Engine::World::Current().DestroyImmediate(&go);
        Frames(12);  // past every window
    }
}

TEST_F(TransitionTest, TheBuiltOverlayCoversTheScreenAndGoesAway) {
    Engine::Scene& main = Engine::World::Current().CreateScene("Main");
    TransitionUIView& view = TransitionOverlay::Create(main, &container);
    Frame();
    EXPECT_FALSE(view.isViewOpened());

    Publish(EventNames::SceneWillChange);
    Frame();
    // The view counts as open after a single frame, before the alpha is checked; the fade then
    // gets eight frames, 0.4 s, to reach its end.
    EXPECT_TRUE(view.isViewOpened());
    auto* group = view.canvas()->GetComponent<UiKit::CanvasGroup>();
    ASSERT_TRUE(group);
    for (int i = 0; i < 8; ++i)
        Frame(0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 1);

    Publish(EventNames::SceneDidChange);
    for (int i = 0; i < 8; ++i)
        Frame(0.05);
    EXPECT_FALSE(view.isViewOpened());
    EXPECT_FLOAT_EQ(group->alpha(), 0);
}

}  // namespace
}  // namespace Mirelo
