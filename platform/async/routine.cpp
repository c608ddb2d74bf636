/*
 * Drives a routine one step at a time, whether its body is a coroutine frame or a plain step
 * function. Step resumes the frame, and a nested routine is stepped through its parent's promise
 * until it finishes, after which the parent goes on in the same step. Finish releases the body on
 * every ending, so done() holds from then on.
 */
#include "platform/async/routine.h"

#include <stdexcept>

namespace Async {

namespace {
// pause() returns a reference, so its default answer needs an object that outlives the call.
const Pause kNoPause{NextFrame{}};

// Clears the stepping flag however the step ends.
class SteppingScope {
  public:
    explicit SteppingScope(bool& flag) : _flag(flag) { _flag = true; }
    ~SteppingScope() { _flag = false; }
    SteppingScope(const SteppingScope&) = delete;
    SteppingScope& operator=(const SteppingScope&) = delete;

  private:
    bool& _flag;
};
}  // namespace

Routine::Routine(Routine&& other) noexcept
    : _handle(std::exchange(other._handle, {})),
      _step(std::move(other._step)),
      _finished(std::exchange(other._finished, false)),
      _started(std::exchange(other._started, false)),
      _stepping(std::exchange(other._stepping, false)) {
    other._step = nullptr;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The old state is parked here and its frame destroyed only at the end of this block, when
        // the new state is already in place.
        Routine old(std::move(*this));
        _handle = std::exchange(other._handle, {});
        _step = std::move(other._step);
        other._step = nullptr;
        _finished = std::exchange(other._finished, false);
        _started = std::exchange(other._started, false);
        _stepping = std::exchange(other._stepping, false);
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

Routine Routine::FromStep(StepFunction step) {
    Routine r;
    r._step = std::move(step);
    return r;
}

bool Routine::done() const {
    return _finished || (!_handle && !_step);
}

const Pause& Routine::pause() const {
    if (!_handle || _finished) return kNoPause;
    const auto& p = _handle.promise();
    if (p._nested) return p._nested->pause();
    return p._pause;
}

void Routine::Finish() {
    _finished = true;
    _step = nullptr;
    // The handle is cleared before the frame is destroyed, so destructors running in the frame
    // already see a routine without one.
    if (_handle) std::exchange(_handle, {}).destroy();
}

bool Routine::Step() {
    if (_stepping) throw std::logic_error("Routine::Step: called from inside its own step");
    if (done()) return false;
    SteppingScope scope(_stepping);
    _started = true;

    if (_step) {
        bool more;
        try {
            more = _step();
        } catch (...) {
            Finish();
            throw;
        }
        if (!more) Finish();
        return more;
    }

    auto& p = _handle.promise();
    // With a nested routine present this check is left to the nested Step, since the pause that
    // counts is the innermost one.
    if (!p._nested) {
        if (const auto* wait = std::get_if<WaitForTask>(&p._pause); wait && !wait->IsCompleted())
            return true;
    }
    for (;;) {
        if (p._nested) {
            bool more;
            try {
                more = p._nested->Step();
            } catch (...) {
                // Kept in the promise, where the awaiter rethrows it at the parent's co_yield once
                // the frame is resumed below; the parent may catch it and go on.
                p._nestedError = std::current_exception();
                more = false;
            }
            if (more) return true;
            p._nested.reset();
        }
        p._pause = NextFrame{};
        _handle.resume();
        if (p._error) {
            // Copied out first, because Finish destroys the frame and the promise `p` refers to.
            auto error = p._error;
            Finish();
            std::rethrow_exception(error);
        }
        if (_handle.done()) {
            Finish();
            return false;
        }
        // A nested routine just yielded: its first step belongs to this step.
        if (!p._nested) return true;
    }
}

}  // namespace Async
