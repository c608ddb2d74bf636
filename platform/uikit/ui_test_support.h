// Helpers for the UI toolkit's tests: a runtime on a manual clock with a
// fixed screen, UI objects with their rect placed in one call, and handler
// components that record the pointer events they get.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_handlers.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"

namespace UiKit::Testing {

class UiTest : public ::testing::Test {
  protected:
    UiTest() { UiSystem::Current().SetScreenSize(kScreenWidth, kScreenHeight); }

    static constexpr int kScreenWidth = 400;
    static constexpr int kScreenHeight = 800;

    // A UI object under `parent` (a root when null), anchored at the parent's
    // centre, of the given size, at `position` from the anchor.
    static RectTransform& Make(const std::string& name, RectTransform* parent,
                               Engine::Vector2 size = {100, 100},
                               Engine::Vector2 position = {0, 0}) {
        Engine::GameObject& go = Engine::GameObject::Create<RectTransform>(name, parent);
        auto& rt = *RectTransform::Of(go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }

    // An overlay canvas covering the screen.
    static Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        RectTransform& rt = Make(name, nullptr);
        Canvas& canvas = rt.gameObject().AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        canvas.UpdateRootRect();
        return canvas;
    }

    static RectTransform& rectOf(Canvas& canvas) { return *RectTransform::Of(canvas.gameObject()); }

    // An image (a raycast target) at `position` from the parent's centre.
    static Image& MakeImage(const std::string& name, RectTransform& parent,
                            Engine::Vector2 size = {100, 100}, Engine::Vector2 position = {0, 0}) {
        return Make(name, &parent, size, position).gameObject().AddComponent<Image>();
    }

    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    Engine::LogCapture log;
};

// Records pointer events as "<object>:<event>" lines, in a shared log.
struct EventLog {
    std::vector<std::string> lines;
};

class PointerRecorder : public Engine::Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
  public:
    explicit PointerRecorder(EventLog& log) : _log(log) {}
    void OnPointerDown(PointerEventData& e) override { Record("down", e); }
    void OnPointerUp(PointerEventData& e) override { Record("up", e); }
    void OnPointerClick(PointerEventData& e) override { Record("click", e); }

    // The object under the pointer at the last pointer-up.
    std::string lastUpOver;

  private:
    void Record(const char* what, PointerEventData& e) {
        _log.lines.push_back(name() + ":" + what);
        if (std::string(what) == "up")
            lastUpOver = e.currentObject() ? e.currentObject()->name() : "<none>";
    }
    EventLog& _log;
};

}  // namespace UiKit::Testing
