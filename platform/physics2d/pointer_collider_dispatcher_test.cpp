/*
 * Runs the dispatcher in a real runtime with box colliders, one frame at a time, and checks the
 * exact order of callbacks. Recorder components append their label and the event to one log shared
 * by the fixture, and Take hands that log over and empties it, so each comparison covers only the
 * events since the last one. Most pointers are fed by hand through Feed; the touch tests push
 * finger events into the touch service and then run frames.
 */
#include "platform/physics2d/pointer_collider_dispatcher.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/event.h"
#include "platform/input/touch.h"
#include "platform/physics2d/box_collider_2d.h"

namespace Physics2D {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Log = std::vector<std::string>;

class Recorder : public Engine::Component, public IPointerColliderHandler {
  public:
    Recorder(std::string label, Log& log) : _label(std::move(label)), _log(&log) {}

    std::function<void(Recorder&)> onDown;

    void OnMouseDown() override {
        Add("Down");
        // Runs after the entry is logged, so "Down" is in the log even when onDown throws or
        // destroys the object.
        if (onDown) onDown(*this);
    }
    void OnMouseDrag() override { Add("Drag"); }
    void OnMouseExit() override { Add("Exit"); }
    void OnMouseUp() override { Add("Up"); }
    void OnMouseUpAsButton() override { Add("Click"); }

  private:
    void Add(const char* what) { _log->push_back(_label + " " + what); }
    std::string _label;
    Log* _log;
};

constexpr Vector2 kA{500, 1000};      // over box A at world (0, 0)
constexpr Vector2 kB{900, 1000};      // over box B at world (2, 0)
// World x is (700 - 500) / 200 = 1, halfway from A to B.
constexpr Vector2 kEmpty{700, 1000};  // between them

// A camera at z = -10 showing 200 pixels per world unit on a 1000 x 2000
// screen: world (x, y) is screen (500 + 200x, 1000 + 200y).
class PointerFixture : public ::testing::Test {
  protected:
    PointerFixture() {
        // The 2000 pixel height shows 10 world units, y from -5 to 5, hence 200 pixels per unit.
        // The 1000 pixel width shows x from -2.5 to 2.5, which keeps box B at x = 2 on the screen.
        dispatcher.SetCamera(
            Input::ScreenCamera::Orthographic({0, 0, -10}, 5, 0, {0, 0, 1000, 2000}));
    }

    // The recorder sits on the same object as the collider, because callbacks go only to
    // components of the object that was hit. A smaller z is nearer to the camera at z = -10.
    GameObject& Target(const std::string& label, Vector2 world, float z = 0,
                       int layer = Layers::Default) {
        GameObject& go = GameObject::Create(label);
        go.transform().SetPosition({world.x, world.y, z});
        go.SetLayer(layer);
        go.AddComponent<BoxCollider2D>();
        go.AddComponent<Recorder>(label, log);
        return go;
    }

    void Frame() { rt.loop().Frame(0.02); }
    void Feed(std::optional<PointerState> state) {
        dispatcher.SetPointer(state);
        Frame();
    }
    Log Take() { return std::exchange(log, {}); }

    // Member order matters: rt takes the address of clock, and Current() throws unless rt already
    // exists.
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    PointerColliderDispatcher& dispatcher = PointerColliderDispatcher::Current();
    Log log;
};

// ---- scripted pointer paths

struct PathCase {
    const char* name;
    std::vector<std::optional<PointerState>> steps;  // one per frame
    Log expected;
};

PointerState Press(Vector2 p) {
    return {p, true, false};
}
PointerState Hover(Vector2 p) {
    return {p, false, false};
}
PointerState PressOverUi(Vector2 p) {
    return {p, true, true};
}
PointerState HoverOverUi(Vector2 p) {
    return {p, false, true};
}
// No pointer on the screen at all, unlike Hover: it ends a press without a click and leaves the
// hovered object.
const std::optional<PointerState> kGone;

class PointerPathTest : public PointerFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PointerPathTest, CallbacksFollowThePointer) {
    Target("A", {0, 0});
    Target("B", {2, 0});
    for (const auto& step : GetParam().steps)
        Feed(step);
    EXPECT_EQ(Take(), GetParam().expected);
}

// In the drag onto another object, frame 3 sends A its Drag before its Exit, since hover is
// handled last. Frame 4 still drags A while B silently becomes the hovered object, frame 5
// releases over B and so gives A an Up without a Click, and frame 6 sends B its Exit. In the press
// on nothing, Press(kA) in frame 2 is a held press and not a new one, so A is only hovered.
INSTANTIATE_TEST_SUITE_P(
    Paths, PointerPathTest,
    ::testing::Values(
        PathCase{"click", {Press(kA), Hover(kA), kGone}, {"A Down", "A Click", "A Up", "A Exit"}},
        PathCase{"drag off onto another and release there",
                 {Press(kA), Press(kA), Press(kEmpty), Press(kB), Hover(kB), kGone},
                 {"A Down", "A Drag", "A Drag", "A Exit", "A Drag", "A Up", "B Exit"}},
        PathCase{"drag off and back is still a click",
                 {Press(kA), Press(kEmpty), Press(kA), Hover(kA)},
                 {"A Down", "A Drag", "A Exit", "A Drag", "A Click", "A Up"}},
        PathCase{"a press on nothing captures nothing",
                 {Press(kEmpty), Press(kA), Hover(kA), kGone},
                 {"A Exit"}},
        PathCase{"hovering off exits without a press", {Hover(kA), Hover(kEmpty)}, {"A Exit"}},
        PathCase{"a press over the UI reaches nothing",
                 {PressOverUi(kA), PressOverUi(kA), HoverOverUi(kA), Hover(kA), HoverOverUi(kA)},
                 {"A Exit"}},
        PathCase{"a pointer lost while pressed ends without a click",
                 {Press(kA), kGone},
                 {"A Down", "A Up", "A Exit"}},
        PathCase{"a release over the UI is no click",
                 {Press(kA), HoverOverUi(kA)},
                 {"A Down", "A Up", "A Exit"}}),
    [](const auto& info) {
        // Test names may not contain spaces, so each character that is not a letter or digit
        // becomes an underscore. The cast is needed because isalnum is undefined for negative char
        // values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// ---- who is told

TEST_F(PointerFixture, OnlyEnabledHandlersOnTheCollidersObjectAreTold) {
    GameObject& a = Target("A", {0, 0});
    a.AddComponent<Recorder>("A disabled", log).SetEnabled(false);
    a.AddComponent<Recorder>("A second", log);
    // The child has a recorder but no collider, and a hit on the parent is not passed down to it.
    GameObject& child = GameObject::Create("child", &a.transform());
    child.AddComponent<Recorder>("child", log);

    Feed(Press(kA));
    Feed(Hover(kA));
    // One event reaches all the handlers before the next begins, so both Clicks come before the
    // first Up.
    EXPECT_EQ(Take(),
              (Log{"A Down", "A second Down", "A Click", "A second Click", "A Up", "A second Up"}));
}

TEST_F(PointerFixture, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    GameObject& a = Target("A", {0, 0});
    a.GetComponent<Recorder>()->onDown = [](Recorder&) { throw std::runtime_error("boom"); };
    a.AddComponent<Recorder>("A second", log);
    Engine::LogCapture capture;

    Feed(Press(kA));
    EXPECT_EQ(Take(), (Log{"A Down", "A second Down"}));
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_TRUE(capture.Contains("OnMouseDown"));
}

TEST_F(PointerFixture, NearestColliderTakesThePressAndIgnoreRaycastDoesNotBlock) {
    Target("in front, ignored", {0, 0}, -2, Layers::IgnoreRaycast);
    Target("middle", {0, 0}, 0);
    Target("behind", {0, 0}, 2);

    Feed(Press(kA));
    EXPECT_EQ(Take(), Log{"middle Down"});
    EXPECT_EQ(dispatcher.pressedObject()->name(), "middle");
    Feed(Hover(kA));

    // Now only the front object can be hit. The new press goes to it while "middle" is still the
    // hovered object, so "middle Exit" follows the Down.
    dispatcher.SetLayerMask(LayerMask::MaskOfLayer(Layers::IgnoreRaycast));
    Feed(Press(kA));
    EXPECT_EQ(Take(), (Log{"middle Click", "middle Up", "in front, ignored Down", "middle Exit"}));
}

// ---- things changing under the pointer

TEST_F(PointerFixture, AColliderSwitchedOffUnderThePressExitsAndEndsWithoutAClick) {
    GameObject& a = Target("A", {0, 0});
    Feed(Press(kA));
    // Only the collider is off; the recorder stays enabled and so still gets the Drag, Exit and
    // Up. With nothing hit at the release there is no Click.
    a.GetComponent<BoxCollider2D>()->SetEnabled(false);
    Feed(Press(kA));
    Feed(Hover(kA));
    EXPECT_EQ(Take(), (Log{"A Down", "A Drag", "A Exit", "A Up"}));
}

TEST_F(PointerFixture, AnObjectDestroyedByItsPressGetsNothingMore) {
    GameObject& a = Target("A", {0, 0});
    a.GetComponent<Recorder>()->onDown = [](Recorder& r) {
        Engine::World::Current().Destroy(&r.gameObject());
    };
    // For a living object these four frames would give Down, Drag, Click, Up and Exit. Once it is
    // destroyed the dispatcher's references read null, and only the Down remains.
    Feed(Press(kA));
    Feed(Press(kA));
    Feed(Hover(kA));
    Feed(kGone);
    EXPECT_EQ(Take(), Log{"A Down"});
    EXPECT_EQ(dispatcher.pressedObject(), nullptr);
    EXPECT_EQ(dispatcher.hoveredObject(), nullptr);
}

TEST_F(PointerFixture, WithoutACameraNothingIsHitButACapturedPressStillEnds) {
    Target("A", {0, 0});
    Feed(Press(kA));
    dispatcher.ClearCamera();
    Feed(Press(kA));
    Feed(Hover(kA));
    // A new press with no camera has no hit, so it captures nothing and adds no entry.
    Feed(Press(kA));
    EXPECT_EQ(Take(), (Log{"A Down", "A Drag", "A Exit", "A Up"}));
}

TEST_F(PointerFixture, ACameraSourceThatThrowsIsLoggedAndRemoved) {
    Target("A", {0, 0});
    Feed(Press(kA));
    Engine::LogCapture capture;
    int asked = 0;
    dispatcher.SetCamera([&]() -> std::optional<Input::ScreenCamera> {
        ++asked;
        throw std::runtime_error("camera gone");
    });
    Feed(Press(kA));
    Feed(Hover(kA));
    // The first frame removes the source, so the second has nothing to ask.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(dispatcher.hasCamera());
    EXPECT_TRUE(capture.Contains(Engine::LogType::Exception, "camera gone"));
    EXPECT_EQ(Take(), (Log{"A Down", "A Drag", "A Exit", "A Up"}));
}

TEST_F(PointerFixture, ACameraSourceWithNoCameraHitsNothing) {
    Target("A", {0, 0});
    dispatcher.SetCamera([]() -> std::optional<Input::ScreenCamera> { return std::nullopt; });
    Feed(Press(kA));
    Feed(Hover(kA));
    EXPECT_TRUE(Take().empty());
}

// ---- touch input

class PointerTouchTest : public PointerFixture {
  protected:
    // The same size as the camera's screen rectangle, so kA and kB lie over the same boxes for
    // fingers as for the hand-fed pointer.
    PointerTouchTest() { touch.source().SetScreen({1000, 2000, 200}); }
    void Push(int id, Input::TouchPhase phase, Vector2 p) {
        touch.source().PushTouch(id, phase, p);
    }

    // Creates the touch service, which the dispatcher only looks up. The dispatcher was made
    // earlier, but the hook orders, 0 and 100, still run the touch service first in each frame.
    Input::Touch& touch = Input::Touch::Current();
};

TEST_F(PointerTouchTest, FollowsTheFirstFingerDownUntilItIsReleased) {
    Target("A", {0, 0});
    Target("B", {2, 0});
    ASSERT_TRUE(dispatcher.usesTouchInput());

    Push(1, Input::TouchPhase::Began, kA);
    Frame();
    Push(2, Input::TouchPhase::Began, kB);  // a second finger is not the pointer
    Frame();
    Push(1, Input::TouchPhase::Ended, kA);
    Frame();
    Frame();  // finger 1 is gone; finger 2 went down earlier, so it is not taken up
    EXPECT_EQ(Take(), (Log{"A Down", "A Drag", "A Click", "A Up", "A Exit"}));

    Push(2, Input::TouchPhase::Ended, kB);
    Push(3, Input::TouchPhase::Began, kB);
    Push(3, Input::TouchPhase::Ended, kB);  // down and up between two frames
    // Finger 3 arrives as down but no longer held, so a single step sends the Down and then the
    // Click and Up. The hit is still B, so there is no Exit yet.
    Frame();
    EXPECT_EQ(Take(), (Log{"B Down", "B Click", "B Up"}));
}

TEST_F(PointerTouchTest, FingersOverTheUiReachNothing) {
    Target("A", {0, 0});
    Input::Subscription overUi = touch.SetOverGuiTest([](Vector2) { return true; });
    Push(1, Input::TouchPhase::Began, kA);
    Frame();
    Push(1, Input::TouchPhase::Ended, kA);
    Frame();
    EXPECT_TRUE(Take().empty());

    // The over-UI test still answers true; only the dispatcher stops heeding it. Finger 1 was
    // released above, so finger 2 can be taken up.
    dispatcher.SetIgnoreOverUi(false);
    Push(2, Input::TouchPhase::Began, kA);
    Frame();
    EXPECT_EQ(Take(), Log{"A Down"});
}

TEST_F(PointerTouchTest, HandFedPointerReplacesTheFingersUntilTouchInputIsBack) {
    Target("A", {0, 0});
    // Switches to the hand-fed pointer, which stays at kEmpty during the next Frame, so finger 1
    // going down on A is not seen.
    Feed(Hover(kEmpty));
    Push(1, Input::TouchPhase::Began, kA);
    Frame();
    EXPECT_TRUE(Take().empty());

    dispatcher.UseTouchInput();
    // Finger 1 was never followed, so its release sends nothing, while finger 2 goes down in this
    // frame and becomes the pointer.
    Push(1, Input::TouchPhase::Ended, kA);
    Push(2, Input::TouchPhase::Began, kA);
    Frame();
    EXPECT_EQ(Take(), Log{"A Down"});
}

}  // namespace
}  // namespace Physics2D
