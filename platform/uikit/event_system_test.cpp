// Pointer events: capture by the pressed object, clicks, bubbling and drags.
#include "platform/uikit/event_system.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/uikit/canvas_group.h"
#include "platform/uikit/ui_test_support.h"

namespace UiKit {
namespace {

using Engine::Vector2;
using Lines = std::vector<std::string>;
using Testing::PointerRecorder;

// Writes its callbacks into the log the PointerRecorders also use, so a test can check the order
// of drag lines against down and up lines.
class DragRecorder : public Engine::Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    explicit DragRecorder(Testing::EventLog& log) : _log(log) {}
    void OnBeginDrag(PointerEventData&) override { _log.lines.push_back(name() + ":begin"); }
    void OnDrag(PointerEventData&) override { _log.lines.push_back(name() + ":drag"); }
    void OnEndDrag(PointerEventData&) override { _log.lines.push_back(name() + ":end"); }

  private:
    Testing::EventLog& _log;
};

// Destroys its own object when pressed.
class SelfDestroyer : public Engine::Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler {
  public:
    void OnPointerDown(PointerEventData&) override {
        // The object goes away while its down is still being delivered, so nothing after this call
        // may use the component.
        Engine::Object::DestroyImmediate(&gameObject());
    }
    void OnPointerUp(PointerEventData&) override { ++ups; }
    int ups = 0;
};

// Has no down handler, so a press can only be captured through the fallback to the nearest click
// handler. It keeps the pointer id of each click.
class ClickOnly : public Engine::Component, public IPointerClickHandler {
  public:
    void OnPointerClick(PointerEventData& e) override { clicks.push_back(e.pointerId); }
    std::vector<int> clicks;
};

class EventSystemTest : public Testing::UiTest {
  protected:
    // Screen points: the button over (150..250, 370..430), its label inside
    // it over (200..240, 390..410), another button at (200, 600), a plain image at (200, 200).
    EventSystemTest() {
        // Offsets count from the canvas centre, which lies at screen point (200, 400). The label's
        // offset of 20 puts its centre at x = 220, and at 40 wide it covers 200..240.
        RectTransform& canvas = rectOf(MakeCanvas());
        Image& b = MakeImage("Button", canvas, {100, 60});
        button = &b.gameObject().AddComponent<PointerRecorder>(events);
        label = &MakeImage("Label", *b.rectTransform(), {40, 20}, {20, 0}).gameObject();
        other = &MakeImage("Other", canvas, {100, 60}, {0, 200})
                     .gameObject()
                     .AddComponent<PointerRecorder>(events);
        // Has no handler on itself or on the canvas above it, so a press here hits something but
        // captures nothing.
        MakeImage("Plain", canvas, {100, 60}, {0, -200});
    }

    // A move is sent before the up even when both points are equal. Without a drag handler above
    // the pressed object, a long move does not cost the press its click.
    void Tap(Vector2 down, Vector2 up, int id = 0) {
        system.PointerDown(id, down);
        system.PointerMove(id, up);
        system.PointerUp(id, up);
    }

    EventSystem& system = EventSystem::Current();
    // Members are initialised before the constructor body runs, so the recorders made there can
    // take a reference to this log.
    Testing::EventLog events;
    PointerRecorder* button;
    Engine::GameObject* label;
    PointerRecorder* other;
};

TEST_F(EventSystemTest, ReleaseDecidesTheClickAndThePressedObjectGetsTheUp) {
    struct Case {
        const char* name;
        Vector2 down, up;
        Lines expected;
        std::string upOver;
    };
    const Case cases[] = {
        {"press and release on the button",
         {170, 400},
         {175, 405},
         {"Button:down", "Button:up", "Button:click"},
         "Button"},
        {"release over the button's child",
         {170, 400},
         {220, 400},
         {"Button:down", "Button:up", "Button:click"},
         "Label"},
        {"press on the child bubbles to the button",
         {220, 400},
         {170, 400},
         {"Button:down", "Button:up", "Button:click"},
         "Button"},
        {"release over another button",
         {170, 400},
         {200, 600},
         {"Button:down", "Button:up"},
         "Other"},
        {"release over a plain image",
         {170, 400},
         {200, 200},
         {"Button:down", "Button:up"},
         "Plain"},
        {"release over nothing", {170, 400}, {10, 10}, {"Button:down", "Button:up"}, "<none>"},
        {"press on nothing", {10, 10}, {200, 400}, {}, ""},
        {"press on a plain image", {200, 200}, {200, 400}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.lines.clear();
        // The fixture is shared by all cases. Without this, a press that captures nothing would
        // still show the name left by the case before it.
        button->lastUpOver.clear();
        Tap(c.down, c.up);
        EXPECT_EQ(events.lines, c.expected);
        EXPECT_EQ(button->lastUpOver, c.upOver);
        EXPECT_FALSE(system.IsPointerDown(0));
    }
}

TEST_F(EventSystemTest, LeavingAndComingBackBeforeTheReleaseStillClicks) {
    system.PointerDown(0, {200, 400});
    // This is 200 pixels from the press, far past the threshold of 10, but no drag handler takes
    // the pointer. Only the place of the release decides the click.
    system.PointerMove(0, {200, 600});
    system.PointerMove(0, {200, 400});
    system.PointerUp(0, {200, 400});
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(EventSystemTest, PointersAreCapturedIndependently) {
    system.PointerDown(1, {200, 400});
    system.PointerDown(2, {200, 600});
    // Both pointers are released over the other button. Pointer 1 was captured by the first
    // button, which gets the up but no click; pointer 2 ends where it began and clicks.
    system.PointerUp(1, {200, 600});
    system.PointerUp(2, {200, 600});
    EXPECT_EQ(events.lines,
              (Lines{"Button:down", "Other:down", "Button:up", "Other:up", "Other:click"}));
}

TEST_F(EventSystemTest, ACancelledPointerGetsItsUpButNoClick) {
    system.PointerDown(0, {200, 400});
    system.PointerCancel(0);
    // The cancel has already ended the pointer, so this up must add neither a second up nor a
    // click.
    system.PointerUp(0, {200, 400});
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Button:up"}));
}

TEST_F(EventSystemTest, ANonInteractableGroupTakesThePressButDeliversNothing) {
    // The group sits on the button itself. The same tap is sent with interactable off and then on,
    // so the flag alone accounts for the difference.
    auto& group = button->gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap({200, 400}, {200, 400});
    EXPECT_EQ(events.lines, Lines{});
    group.SetInteractable(true);
    Tap({200, 400}, {200, 400});
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(EventSystemTest, DisabledHandlersAreSkippedAndDeliveryBubblesOn) {
    auto& own = label->AddComponent<PointerRecorder>(events);
    // The press still hits the label, but with its recorder disabled the nearest enabled handler
    // is the one on the button.
    own.SetEnabled(false);
    Tap({220, 400}, {220, 400});
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Button:up", "Button:click"}));
    events.lines.clear();
    own.SetEnabled(true);
    Tap({220, 400}, {220, 400});
    EXPECT_EQ(events.lines, (Lines{"Label:down", "Label:up", "Label:click"}));
}

TEST_F(EventSystemTest, AClickHandlerWithoutADownHandlerIsClicked) {
    auto& cell =
        MakeImage("Cell",
                  *RectTransform::Of(button->gameObject().transform().parent()->gameObject()),
                  {20, 20}, {150, 0})
            .gameObject()
            .AddComponent<ClickOnly>();
    // The cell is centred 150 right of the canvas centre, so it covers 340..360, clear of the
    // button that ends at 250. The unusual id shows that the click carries the pointer's own
    // number.
    Tap({350, 400}, {352, 400}, 7);
    EXPECT_EQ(cell.clicks, std::vector<int>{7});
}

TEST_F(EventSystemTest, AHandlerMayDestroyItsObject) {
    auto& doomed = MakeImage("Doomed", *RectTransform::Of(*label), {10, 10}).gameObject();
    doomed.AddComponent<SelfDestroyer>();
    // The doomed image lies in the middle of the label, so it is hit first and its handler
    // destroys it during this call. The move and the up that follow must cope with a pressed
    // object that no longer exists.
    system.PointerDown(0, {220, 400});
    system.PointerMove(0, {221, 400});
    system.PointerUp(0, {221, 400});
    EXPECT_FALSE(system.IsPointerDown(0));
    // The label (and the button) answer normally afterwards.
    Tap({220, 400}, {220, 400});
    // The log was not cleared after the first press, so this also shows that the button received
    // nothing from it.
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(EventSystemTest, ADragTakesThePointerFromThePressedObject) {
    // A scroll view behind the buttons: its drag handler sits on their parent.
    auto& parent = button->gameObject().transform().parent()->gameObject();
    parent.AddComponent<DragRecorder>(events);
    system.PointerDown(0, {200, 400});
    system.PointerMove(0, {200, 405});  // below the threshold
    system.PointerMove(0, {200, 420});
    system.PointerMove(0, {200, 440});
    system.PointerUp(0, {200, 400});
    // The move of 5 pixels stays under the threshold of 10. The move to 20 pixels starts the drag,
    // takes the pointer from the button with an up, and sends the first drag; the next move sends
    // the second. The release is back over the button, yet there is no click.
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Canvas:begin", "Button:up", "Canvas:drag",
                                   "Canvas:drag", "Canvas:end"}));
}

TEST_F(EventSystemTest, PositionsThatAreNotFiniteAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    system.PointerDown(0, {nan, 1});
    EXPECT_FALSE(system.IsPointerDown(0));
    system.PointerDown(0, {200, 400});
    system.PointerMove(0, {nan, nan});
    system.PointerUp(0, {200, nan});
    // The refused up must leave the pointer down, so that the valid up below can still finish the
    // press with a click.
    EXPECT_TRUE(system.IsPointerDown(0));
    system.PointerUp(0, {200, 400});
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Button:up", "Button:click"}));
    // One error each for the refused down, move and up.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
}

TEST_F(EventSystemTest, AnUpWithoutADownDoesNothing) {
    system.PointerUp(3, {200, 400});
    system.PointerMove(3, {200, 400});
    EXPECT_EQ(events.lines, Lines{});
}

}  // namespace
}  // namespace UiKit
