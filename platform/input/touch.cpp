/*
 * Turns drained raw events into fingers with per-frame state, and tells listeners about them.
 * Update runs once per loop frame: it removes fingers lifted in the frame before, resets the flags
 * of the rest, applies deferred and new events, then records snapshots and classifies lifts.
 * Listeners are called last, when all fingers are up to date. A lifted finger thus stays visible
 * for the one frame that reports it, and a new press of its id has to wait for the next.
 */
#include "platform/input/touch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/input/gesture.h"

namespace Input {

using Engine::Vector2;

namespace {

// Frame steps are summed in floating point, so a press of exactly the tap
// threshold must not fail on rounding.
constexpr double kTimeSlack = 1e-6;

void Warn(const std::string& message) {
    Engine::Log::Warning("[Input] " + message);
}

// A refused value leaves the field as it was, so one bad setting does not hold back the others in
// SetSettings.
bool ValidNonNegative(float value, float& field, const char* name) {
    if (std::isfinite(value) && value >= 0) {
        field = value;
        return true;
    }
    Warn(std::string("setting ") + name + " = " + std::to_string(value) + " refused; keeping " +
         std::to_string(field));
    return false;
}

// Zero is refused too: ScalingFactor divides by the default DPI, and a reference DPI of 0 would
// shrink all scaled movement to nothing.
bool ValidPositive(float value, float& field, const char* name) {
    if (std::isfinite(value) && value > 0) {
        field = value;
        return true;
    }
    Warn(std::string("setting ") + name + " = " + std::to_string(value) + " refused; keeping " +
         std::to_string(field));
    return false;
}

float WheelFactor(float wheel, float sensitivity, bool ratio) {
    if (wheel == 0 || sensitivity == 0) return 1.0f;
    bool zoomIn = wheel > 0;
    return (zoomIn == ratio) ? 1.0f - sensitivity : 1.0f + sensitivity;
}

}  // namespace

Touch::Touch(Engine::Runtime& runtime) : _loop(runtime.loop()) {
    // The lambda holds a bare this, so the hook must be gone before the object is.
    _hook = _loop.AddHook(Engine::Phase::Input, [this] { Update(); });
}

Touch::~Touch() = default;

Touch& Touch::Current() {
    return Engine::Runtime::Current().Service<Touch>();
}

void Touch::SetSettings(const TouchSettings& s) {
    ValidNonNegative(s.tapThreshold, _settings.tapThreshold, "tapThreshold");
    ValidNonNegative(s.swipeThreshold, _settings.swipeThreshold, "swipeThreshold");
    ValidNonNegative(s.multiTapInterval, _settings.multiTapInterval, "multiTapInterval");
    ValidNonNegative(s.multiTapDistance, _settings.multiTapDistance, "multiTapDistance");
    ValidNonNegative(s.heldThreshold, _settings.heldThreshold, "heldThreshold");
    ValidPositive(s.referenceDpi, _settings.referenceDpi, "referenceDpi");
    ValidPositive(s.defaultDpi, _settings.defaultDpi, "defaultDpi");
    ValidNonNegative(s.snapshotDuration, _settings.snapshotDuration, "snapshotDuration");
    _settings.useMouse = s.useMouse;
}

void Touch::SetReferenceDpi(float referenceDpi) {
    ValidPositive(referenceDpi, _settings.referenceDpi, "referenceDpi");
}

// Converts pixels to pixels at the reference DPI, so thresholds mean the same physical length on
// different screens. With a reference of 200 and a 400 DPI screen the factor is 0.5, and a 100 px
// drag counts as 50.
float Touch::ScalingFactor() const {
    float dpi = _source.screen().dpi;
    if (!(dpi > 0)) dpi = _settings.defaultDpi;
    return _settings.referenceDpi / dpi;
}

// The pointers are borrowed. Update destroys lifted fingers, so a list must not be kept across
// frames. Fingers lifted in the current frame are still included.
FingerList Touch::GetFingers(bool ignoreIfStartedOverGui, bool ignoreIfOverGui) const {
    FingerList out;
    out.reserve(_fingers.size());
    for (const auto& f : _fingers) {
        if (ignoreIfStartedOverGui && f->StartedOverGui()) continue;
        if (ignoreIfOverGui && f->IsOverGui()) continue;
        out.push_back(f.get());
    }
    return out;
}

const Finger* Touch::FindFinger(int index) const {
    for (const auto& f : _fingers)
        if (f->index() == index) return f.get();
    return nullptr;
}

Finger* Touch::FindMutable(int index) {
    for (auto& f : _fingers)
        if (f->index() == index) return f.get();
    return nullptr;
}

Subscription Touch::SetOverGuiTest(OverGuiTest test) {
    // The generation ties a subscription to the test it was made for. If test A is replaced by
    // test B, ending A's subscription finds a newer number and leaves B in place. The weak pointer
    // lets a subscription end after this object is gone.
    uint64_t generation = ++_guiTest->generation;
    _guiTest->test = std::move(test);
    std::weak_ptr<GuiTest> weak = _guiTest;
    return Subscription([weak, generation] {
        auto state = weak.lock();
        if (state && state->generation == generation) state->test = nullptr;
    });
}

bool Touch::PointOverGui(Vector2 screenPoint) const {
    // A copy: the test may replace itself while it runs.
    OverGuiTest test = _guiTest->test;
    if (!test) return false;
    // A test that throws counts as not over the UI, and the frame goes on.
    try {
        return test(screenPoint);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[Input] over-UI test");
        return false;
    }
}

bool Touch::GetKeyDown(char key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

float Touch::GetPinchScale(const FingerList& fingers, float wheelSensitivity) const {
    return Gesture::GetPinchScale(fingers) * WheelFactor(_wheelDelta, wheelSensitivity, false);
}

float Touch::GetPinchRatio(const FingerList& fingers, float wheelSensitivity) const {
    return Gesture::GetPinchRatio(fingers) * WheelFactor(_wheelDelta, wheelSensitivity, true);
}

Finger& Touch::AddFinger(int index, Vector2 position) {
    auto finger = std::make_unique<Finger>();
    finger->_index = index;
    finger->_set = true;
    finger->_down = true;
    // With all three positions equal, a new finger's delta is zero unless it also moves within
    // this frame.
    finger->_screenPosition = finger->_lastScreenPosition = finger->_startScreenPosition = position;
    finger->_startedOverGui = PointOverGui(position);
    finger->_snapshots.push_back({0.0f, position});
    // The fingers are held by pointer, so references to them survive growth of the vector.
    _fingers.push_back(std::move(finger));
    return *_fingers.back();
}

// Applies events in order, and sets aside a press whose id was already lifted in this frame. For
// Ended, Began, Moved, Ended of one id, the first Ended lifts the finger and the other three wait.
// The next Update removes the old finger first, so they play out as a new one, down and up in the
// same frame.
void Touch::ApplyEvents(std::vector<TouchEvent> events) {
    std::vector<TouchEvent> deferred;
    std::unordered_set<int> deferredIds;
    // The mouse turned off while held: its release would never come.
    if (!_settings.useMouse) {
        if (Finger* mouse = FindMutable(InputSource::kMouseFingerId); mouse && mouse->_set) {
            // Marked as both up and cancelled: OnFingerUp still runs, but Classify reports neither
            // tap nor swipe.
            mouse->_set = false;
            mouse->_up = mouse->_cancelled = true;
        }
    }
    for (const TouchEvent& e : events) {
        if (e.fingerId == InputSource::kMouseFingerId && !_settings.useMouse) continue;
        // Once one event of an id waits, the rest of that id wait behind it.
        if (deferredIds.count(e.fingerId)) {
            deferred.push_back(e);
            continue;
        }
        Finger* f = FindMutable(e.fingerId);
        switch (e.phase) {
            case TouchPhase::Began:
                if (!f) {
                    AddFinger(e.fingerId, e.position);
                } else if (f->_set) {
                    Warn("touch " + std::to_string(e.fingerId) +
                         " began while down; taken as a move");
                    f->_screenPosition = e.position;
                } else {
                    // Lifted this frame already: the new press starts next frame.
                    deferred.push_back(e);
                    deferredIds.insert(e.fingerId);
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!f) {
                    Warn("touch " + std::to_string(e.fingerId) +
                         " moved before it began; taken as a new finger");
                    AddFinger(e.fingerId, e.position);
                } else if (f->_set) {
                    f->_screenPosition = e.position;
                } else {
                    Warn("touch " + std::to_string(e.fingerId) + " moved after it ended; dropped");
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (f && f->_set) {
                    // The lift has a position of its own, so the last bit of movement still counts
                    // for the delta and the swipe test.
                    f->_screenPosition = e.position;
                    f->_set = false;
                    f->_up = true;
                    f->_cancelled = e.phase == TouchPhase::Cancelled;
                } else {
                    Warn("touch " + std::to_string(e.fingerId) + " " + TouchPhaseName(e.phase) +
                         " without being down; dropped");
                }
                break;
        }
    }
    _deferred = std::move(deferred);
}

// Returns the number of this tap in its series. Expired records go first, then the latest one
// within reach is renewed. With an interval of 0.3 s, taps at 0, 0.2 and 0.45 on one spot count 1,
// 2, 3, as each is timed from the one before. A tap out of reach starts its own record, so two
// spots keep separate counts.
int Touch::CountTap(Vector2 position, double now, float scalingFactor) {
    double interval = _settings.multiTapInterval + kTimeSlack;
    std::erase_if(_recentTaps, [&](const RecentTap& r) { return now - r.time > interval; });
    RecentTap* previous = nullptr;
    for (auto& r : _recentTaps) {
        float distance = Vector2::Distance(r.position, position) * scalingFactor;
        if (distance <= _settings.multiTapDistance && (!previous || r.time >= previous->time))
            previous = &r;
    }
    if (previous) {
        previous->position = position;
        previous->time = now;
        return ++previous->count;
    }
    _recentTaps.push_back({position, now, 1});
    return 1;
}

void Touch::Classify(Finger& f, double now) {
    if (!f._up || f._cancelled) return;
    // Movement over the tap window only: a slow drag that ends in a flick is
    // still a swipe, and a finger that rested before lifting is not.
    Vector2 recent = f.GetSnapshotScreenDelta(_settings.tapThreshold) * f._scalingFactor;
    f._swipe = recent.magnitude() >= _settings.swipeThreshold;
    // A swipe excludes a tap. A finger held longer than the threshold and lifted without recent
    // movement is neither.
    f._tap = !f._swipe && f._age <= double(_settings.tapThreshold) + kTimeSlack;
    if (f._tap) f._tapCount = CountTap(f._screenPosition, now, f._scalingFactor);
}

void Touch::Update() {
    double dt = _loop.unscaledDeltaTime();
    double now = _loop.unscaledTime();

    // Must come before the events are applied, or a deferred press would find the lifted finger of
    // its id and be put off again.
    std::erase_if(_fingers, [](const std::unique_ptr<Finger>& f) { return !f->_set; });
    for (auto& f : _fingers) {
        f->_lastSet = f->_set;
        // Copied before this frame's events change the position, so that last and current differ
        // by the movement of this frame.
        f->_lastScreenPosition = f->_screenPosition;
        f->_down = f->_up = f->_cancelled = f->_tap = f->_swipe = false;
        f->_age += dt;
    }

    InputSource::Drained drained = _source.Drain();
    _wheelDelta = _settings.useMouse ? drained.wheel : 0.0f;
    _keysDown = std::move(drained.keysDown);
    // Deferred events are older than the drained ones and go first, which keeps the order within
    // an id. A moved-from vector has unspecified contents, hence the clear.
    std::vector<TouchEvent> events = std::move(_deferred);
    _deferred.clear();
    events.insert(events.end(), drained.touches.begin(), drained.touches.end());
    ApplyEvents(std::move(events));

    float scaling = ScalingFactor();
    std::vector<Finger*> becameOld;
    for (auto& fp : _fingers) {
        Finger& f = *fp;
        f._scalingFactor = scaling;
        f._isOverGui = PointOverGui(f._screenPosition);
        f._snapshots.push_back({f.age(), f._screenPosition});
        // Keep one record older than the kept span, so queries at its edge
        // still interpolate.
        float keepFrom = f.age() - _settings.snapshotDuration;
        // With a span of 1 s and records at ages 0, 0.4, 0.9 and 1.5, keepFrom is 0.5: only the
        // record at 0 goes, and 0.4 stays as the older neighbour. The newest record is never
        // dropped.
        size_t drop = 0;
        while (drop + 1 < f._snapshots.size() && f._snapshots[drop + 1].age <= keepFrom)
            ++drop;
        if (drop > 0) f._snapshots.erase(f._snapshots.begin(), f._snapshots.begin() + long(drop));
        // _old stays set, so OnFingerOld is raised once per finger, and not for one lifted before
        // the threshold.
        if (f._set && !f._old && f._age + kTimeSlack >= _settings.heldThreshold) {
            f._old = true;
            becameOld.push_back(&f);
        }
        // Needs the scaling factor and the snapshot stored above, since the swipe test reads both.
        Classify(f, now);
    }

    // The separate loops fix the order across fingers: all downs, then updates, olds and lifts. A
    // finger pressed and lifted within one frame still gets its down before its up.
    for (auto& f : _fingers)
        if (f->_down) OnFingerDown.Invoke(*f, "[Input] OnFingerDown");
    for (auto& f : _fingers)
        OnFingerUpdate.Invoke(*f, "[Input] OnFingerUpdate");
    for (Finger* f : becameOld)
        OnFingerOld.Invoke(*f, "[Input] OnFingerOld");
    for (auto& f : _fingers) {
        if (!f->_up) continue;
        // Tap or swipe comes before up, so OnFingerUp is the last call made for a finger.
        if (f->_tap) OnFingerTap.Invoke(*f, "[Input] OnFingerTap");
        if (f->_swipe) OnFingerSwipe.Invoke(*f, "[Input] OnFingerSwipe");
        OnFingerUp.Invoke(*f, "[Input] OnFingerUp");
    }
}

}  // namespace Input
