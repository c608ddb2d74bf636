// The frame loop of the main thread: a fixed physics step, a variable frame
// step, a time scale and the three clocks (scaled, unscaled, real).
//
// One frame runs these phases, in this order:
//   FrameStart       pending scene loads finish, new components start
//   FixedUpdate      once per physics step (0..n times; none at time scale 0)
//   Input            pointer and gesture input
//   Update           per-frame component updates
//   Routines         step-wise routines resumed after Update
//   LateUpdate       late component updates
//   Tweens           tween stepping
//   EndOfFrame       routines waiting for the end of the frame
//   Render           cameras draw (when a renderer is attached)
//   MainThreadQueue  work posted from any thread, drained once per frame
//   Cleanup          destruction of objects marked during the frame
//
// Modules attach hooks to phases. Within a phase hooks run by ascending order
// value, then by the order they were added. A hook added or removed during a
// frame takes effect from the next dispatch of its phase. A hook that throws
// is logged and the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/clock.h"

namespace Engine {

enum class Phase : int {
    FrameStart,
    FixedUpdate,
    Input,
    Update,
    Routines,
    LateUpdate,
    Tweens,
    EndOfFrame,
    Render,
    MainThreadQueue,
    Cleanup,
};
inline constexpr int kPhaseCount = static_cast<int>(Phase::Cleanup) + 1;

const char* PhaseName(Phase phase);

class FrameLoop {
public:
    using Hook = std::function<void()>;

    // Removes its hook when destroyed or reset.
    class HookHandle {
    public:
        HookHandle() = default;
        HookHandle(HookHandle&& o) noexcept : _loop(o._loop), _id(o._id) { o._loop = nullptr; }
        HookHandle& operator=(HookHandle&& o) noexcept;
        HookHandle(const HookHandle&) = delete;
        HookHandle& operator=(const HookHandle&) = delete;
        ~HookHandle() { Reset(); }
        void Reset();

    private:
        friend class FrameLoop;
        HookHandle(FrameLoop* loop, uint64_t id) : _loop(loop), _id(id) {}
        FrameLoop* _loop = nullptr;
        uint64_t _id = 0;
    };

    // The loop takes real time from `clock` (not owned); a SystemClock when null.
    // The constructing thread becomes the main thread.
    explicit FrameLoop(IClock* clock = nullptr);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    [[nodiscard]] HookHandle AddHook(Phase phase, Hook hook, int order = 0);

    // One frame whose unscaled length is the real time since the previous frame.
    void Frame();
    // One frame of the given unscaled length in seconds. A manual clock is moved
    // by the same amount, so real time keeps pace with the frames.
    void Frame(double unscaledDeltaTime);
    void RunFrames(int count, double unscaledDeltaTime);
    // Frames in real time, paced to the target frame rate, while `keepRunning`
    // answers true (asked before each frame).
    void Run(const std::function<bool()>& keepRunning);

    // From any thread. Runs on the main thread at the next MainThreadQueue phase,
    // never at once. Work posted while the queue drains runs at the next frame's
    // drain. Posted work that throws is logged.
    void Post(std::function<void()> work);
    size_t PendingPosts() const;
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    std::thread::id mainThreadId() const { return _mainThread; }

    // Scaled game time. Inside a physics step they read the fixed-step values.
    double time() const { return _inFixedStep ? _fixedTime : _time; }
    double deltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    // Unscaled frame time: runs at time scale 0 too.
    double unscaledTime() const { return _unscaledTime; }
    double unscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Real seconds since the loop was made, from the clock; any thread.
    double realtimeSinceStartup() const { return _clock->Now() - _startRealTime; }

    double fixedTime() const { return _fixedTime; }
    double fixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(double seconds);
    // A frame's scaled step is capped at this many seconds, so a long stall
    // cannot make the physics steps spiral.
    double maximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(double seconds);

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale);

    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Frames started so far; the first frame is 1.
    int64_t frameCount() const { return _frameCount; }
    bool inFixedTimeStep() const { return _inFixedStep; }
    // Physics steps run in the current (or last) frame.
    int fixedStepsThisFrame() const { return _fixedStepsThisFrame; }
    // The phase being dispatched; FrameStart between frames.
    Phase currentPhase() const { return _phase; }
    bool inFrame() const { return _inFrame; }

    IClock& clock() const { return *_clock; }

private:
    struct HookEntry {
        uint64_t id;
        int order;
        std::shared_ptr<Hook> fn;
    };

    void RunPhase(Phase phase);
    void DrainQueue();
    void RemoveHook(uint64_t id);

    IClock* _clock;
    std::unique_ptr<IClock> _ownedClock;
    std::thread::id _mainThread;

    std::vector<HookEntry> _hooks[kPhaseCount];
    uint64_t _nextHookId = 1;

    mutable std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;

    double _startRealTime = 0;
    double _lastRealTime = 0;
    double _time = 0, _deltaTime = 0;
    double _unscaledTime = 0, _unscaledDeltaTime = 0;
    double _fixedTime = 0, _fixedDeltaTime = 0.02;
    double _maximumDeltaTime = 1.0 / 3.0;
    float _timeScale = 1.0f;
    int _targetFrameRate = 60;
    int64_t _frameCount = 0;
    bool _inFixedStep = false;
    bool _inFrame = false;
    int _fixedStepsThisFrame = 0;
    Phase _phase = Phase::FrameStart;
};

}  // namespace Engine
