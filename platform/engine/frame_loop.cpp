/*
 * Runs the frame: it measures time, calls the hooks of each phase in a fixed order, and fits in as
 * many physics steps as the scaled time allows. Hooks are kept per phase, sorted by order, and
 * removed through move-only style handles that point back at the loop, so the loop must outlive
 * them. Work posted under the queue lock runs late in the frame, before cleanup. Exceptions from
 * hooks and posted work are logged, and the frame goes on.
 */
#include "platform/engine/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/log.h"

namespace Engine {

namespace {
// Floating-point slack when deciding whether another physics step fits.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

const char* PhaseName(Phase phase) {
    // Has no default label, so a compiler can warn when a new phase is left out.
    switch (phase) {
        case Phase::FrameStart: return "FrameStart";
        case Phase::FixedUpdate: return "FixedUpdate";
        case Phase::Input: return "Input";
        case Phase::Update: return "Update";
        case Phase::Routines: return "Routines";
        case Phase::LateUpdate: return "LateUpdate";
        case Phase::Tweens: return "Tweens";
        case Phase::EndOfFrame: return "EndOfFrame";
        case Phase::Render: return "Render";
        case Phase::MainThreadQueue: return "MainThreadQueue";
        case Phase::Cleanup: return "Cleanup";
    }
    return "?";
}

FrameLoop::HookHandle& FrameLoop::HookHandle::operator=(HookHandle&& o) noexcept {
    if (this != &o) {
        // Gives up the hook this handle already owns; clearing the source below leaves just one
        // handle to remove the new one.
        Reset();
        _loop = o._loop;
        _id = o._id;
        o._loop = nullptr;
    }
    return *this;
}

void FrameLoop::HookHandle::Reset() {
    if (_loop) _loop->RemoveHook(_id);
    _loop = nullptr;
}

FrameLoop::FrameLoop(IClock* clock) : _clock(clock), _mainThread(std::this_thread::get_id()) {
    if (!_clock) {
        _ownedClock = std::make_unique<SystemClock>();
        _clock = _ownedClock.get();
    }
    // Starts measuring here, so the first frame covers the time since construction.
    _startRealTime = _lastRealTime = _clock->Now();
    Log::SetMainThread(_mainThread);
}

FrameLoop::~FrameLoop() = default;

FrameLoop::HookHandle FrameLoop::AddHook(Phase phase, Hook hook, int order) {
    if (!hook) throw std::invalid_argument("FrameLoop::AddHook: empty hook");
    auto& list = _hooks[static_cast<int>(phase)];
    uint64_t id = _nextHookId++;
    // Shared, so that a hook removed during its phase stays alive in the copy RunPhase is working
    // through.
    HookEntry entry{id, order, std::make_shared<Hook>(std::move(hook))};
    // upper_bound places the entry after those of equal order, so ties run in the order they were
    // added: a new 0 in a list of 0, 0, 10 goes third.
    auto pos = std::upper_bound(list.begin(), list.end(), order,
                                [](int o, const HookEntry& e) { return o < e.order; });
    list.insert(pos, std::move(entry));
    return HookHandle(this, id);
}

void FrameLoop::RemoveHook(uint64_t id) {
    // Ids are unique across phases, so the first match ends the search; an unknown id changes
    // nothing.
    for (auto& list : _hooks) {
        auto it = std::find_if(list.begin(), list.end(), [id](const HookEntry& e) { return e.id == id; });
        if (it != list.end()) {
            list.erase(it);
            return;
        }
    }
}

void FrameLoop::SetFixedDeltaTime(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0)) throw std::invalid_argument("fixed delta time must be positive");
    _fixedDeltaTime = seconds;
}

void FrameLoop::SetMaximumDeltaTime(double seconds) {
    if (!(seconds > 0)) throw std::invalid_argument("maximum delta time must be positive");
    _maximumDeltaTime = seconds;
}

void FrameLoop::SetTimeScale(float scale) {
    // Zero is allowed and pauses scaled time.
    if (!(scale >= 0) || !std::isfinite(scale)) throw std::invalid_argument("time scale must be >= 0");
    _timeScale = scale;
}

void FrameLoop::RunPhase(Phase phase) {
    _phase = phase;
    // Copy the entry list: hooks may add or remove hooks while they run.
    std::vector<std::shared_ptr<Hook>> hooks;
    const auto& list = _hooks[static_cast<int>(phase)];
    if (list.empty()) return;
    hooks.reserve(list.size());
    for (const auto& e : list) hooks.push_back(e.fn);
    for (const auto& fn : hooks) {
        // Caught for each hook, so one that throws does not keep the later ones from running.
        try {
            (*fn)();
        } catch (...) {
            Log::Exception(std::current_exception(), std::string("Frame phase ") + PhaseName(phase));
        }
    }
}

void FrameLoop::Frame() {
    double now = _clock->Now();
    // A clock that went backwards counts as no time passed.
    _unscaledDeltaTime = std::max(0.0, now - _lastRealTime);
    _lastRealTime = now;
    ++_frameCount;
    _inFrame = true;
    _unscaledTime += _unscaledDeltaTime;
    // The limit applies before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5
    // moves scaled time by 0.2, while unscaled time gains the full 0.5.
    _deltaTime = std::min(_unscaledDeltaTime, _maximumDeltaTime) * _timeScale;
    _time += _deltaTime;

    RunPhase(Phase::FrameStart);

    _fixedStepsThisFrame = 0;
    if (_timeScale > 0) {
        // Enough steps to cover the largest allowed scaled step; a backlog beyond
        // that is dropped rather than caught up.
        int maxSteps = static_cast<int>(std::ceil(_maximumDeltaTime * _timeScale / _fixedDeltaTime)) + 1;
        // The unused remainder carries over: with steps of 0.02 and 0.05 of new time, two steps
        // run and 0.01 waits for the next frame. The slack keeps a step from being lost to
        // rounding.
        while (_fixedTime + _fixedDeltaTime <= _time + kStepEpsilon) {
            if (_fixedStepsThisFrame >= maxSteps) {
                // Drops whole steps but keeps the fraction: at time 7.3 with fixed time 6 and a
                // step of 0.5, the remainder is 0.3 and fixed time becomes 7.
                _fixedTime = _time - std::fmod(_time - _fixedTime, _fixedDeltaTime);
                break;
            }
            // Moves on before the hooks run, so they see the time of the step they are in.
            _fixedTime += _fixedDeltaTime;
            ++_fixedStepsThisFrame;
            _inFixedStep = true;
            RunPhase(Phase::FixedUpdate);
            _inFixedStep = false;
        }
    }

    RunPhase(Phase::Input);
    RunPhase(Phase::Update);
    RunPhase(Phase::Routines);
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::Tweens);
    RunPhase(Phase::EndOfFrame);
    RunPhase(Phase::Render);
    // Set by hand because the posted work runs ahead of this phase's hooks, before RunPhase would
    // set it.
    _phase = Phase::MainThreadQueue;
    DrainQueue();
    RunPhase(Phase::MainThreadQueue);
    RunPhase(Phase::Cleanup);
    _phase = Phase::FrameStart;
    _inFrame = false;
}

void FrameLoop::Frame(double unscaledDeltaTime) {
    if (!(unscaledDeltaTime >= 0) || !std::isfinite(unscaledDeltaTime))
        throw std::invalid_argument("frame length must be a finite number >= 0");
    _clock->Advance(unscaledDeltaTime);
    // The frame is as long as asked, whatever a real clock did meanwhile.
    _lastRealTime = _clock->Now() - unscaledDeltaTime;
    Frame();
}

void FrameLoop::RunFrames(int count, double unscaledDeltaTime) {
    for (int i = 0; i < count; ++i) Frame(unscaledDeltaTime);
}

void FrameLoop::Run(const std::function<bool()>& keepRunning) {
    while (keepRunning()) {
        double start = _clock->Now();
        Frame();
        if (_targetFrameRate > 0) {
            // At a target of 50 a frame has 0.02 seconds, so one that took 0.015 sleeps for 0.005;
            // one that overran does not sleep. A target of zero or less means no limit.
            double wait = 1.0 / _targetFrameRate - (_clock->Now() - start);
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

void FrameLoop::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(_queueMutex);
    _queue.push_back(std::move(work));
}

size_t FrameLoop::PendingPosts() const {
    std::lock_guard lock(_queueMutex);
    return _queue.size();
}

void FrameLoop::DrainQueue() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_queueMutex);
        // Takes the whole queue under the lock and runs it after release, so work may call Post
        // itself; what it adds waits for the next frame, and the loop below cannot go on for ever.
        batch.swap(_queue);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            Log::Exception(std::current_exception(), "Main-thread work");
        }
    }
}

}  // namespace Engine
