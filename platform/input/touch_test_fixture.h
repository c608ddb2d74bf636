// Test support: a runtime on a manual clock with its touch service, a screen
// whose DPI makes the scaling factor 1, and helpers that script finger paths
// frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/input/touch.h"

namespace Input::Testing {

class TouchFixture : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.02;

    TouchFixture() {
        touch.source().SetScreen({1000, 2000, 200.0f});
        TouchSettings s;
        s.referenceDpi = 200.0f;
        touch.SetSettings(s);
    }

    void Frame(double dt = kDt) { rt.loop().Frame(dt); }
    void Frames(int count, double dt = kDt) { rt.loop().RunFrames(count, dt); }

    void Down(int id, Engine::Vector2 p) { touch.source().PushTouch(id, TouchPhase::Began, p); }
    void Move(int id, Engine::Vector2 p) { touch.source().PushTouch(id, TouchPhase::Moved, p); }
    void Up(int id, Engine::Vector2 p) { touch.source().PushTouch(id, TouchPhase::Ended, p); }

    // Down at `from`, `frames` frames moving evenly to `to`, released there on
    // the last of them; returns the finger's state on its release frame.
    Finger Stroke(int id, Engine::Vector2 from, Engine::Vector2 to, int frames) {
        Finger released;
        auto sub = touch.OnFingerUp.Subscribe([&](const Finger& f) {
            if (f.index() == id) released = f;
        });
        Down(id, from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            Engine::Vector2 p = Engine::Vector2::LerpUnclamped(from, to, float(i) / float(frames));
            if (i == frames)
                Up(id, p);
            else
                Move(id, p);
            Frame();
        }
        return released;
    }

    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    Touch& touch = Touch::Current();
};

// Every finger event as "Name:index", in firing order.
class EventLog {
  public:
    explicit EventLog(Touch& touch) {
        Add(touch.OnFingerDown, "Down");
        Add(touch.OnFingerUpdate, "Update");
        Add(touch.OnFingerOld, "Old");
        Add(touch.OnFingerTap, "Tap");
        Add(touch.OnFingerSwipe, "Swipe");
        Add(touch.OnFingerUp, "Up");
    }
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
    std::vector<std::string> entries;

  private:
    void Add(Event<Finger>& event, const char* name) {
        _subs.push_back(event.Subscribe([this, name](const Finger& f) {
            entries.push_back(std::string(name) + ":" + std::to_string(f.index()));
        }));
    }
    std::vector<Subscription> _subs;
};

}  // namespace Input::Testing
