// One source after another: the engine of Concat, Catch over a list and
// Retry. The next source is subscribed once the current one has been left;
// sources that end inside their own subscription are run from a loop, not by
// recursion.
#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "platform/rx/detail/sink.h"

namespace Rx::Detail {

// Names the ending that moves on to the next source. The other ending goes downstream and finishes
// the whole sequence.
enum class SequenceMode { NextOnCompleted, NextOnError };

// Run subscribes an Inner to each source in turn, and the Inner calls Run again when its source
// ends in the way the mode continues on. The mutex guards the running flags, the generation and
// the last error; it is never held while a source, _next or the downstream is called, so those may
// call back in.
template <class T>
class SequenceSink final : public Emitter<T, SerialState>,
                           public std::enable_shared_from_this<SequenceSink<T>> {
  public:
    // Gives the next source, or nothing when the list is used up.
    using Next = std::function<std::optional<Observable<T>>()>;

    SequenceSink(Observer<T> downstream, SequenceMode mode, Next next)
        : Emitter<T, SerialState>(std::move(downstream)), _mode(mode), _next(std::move(next)) {}

    // Only one call loops at a time. A source that ends inside SubscribeRaw calls Run again, which
    // just sets _again and returns; the outer loop then takes the next source, so a long list of
    // such sources does not deepen the stack.
    void Run() {
        {
            std::lock_guard lock(_mutex);
            if (_running) {
                _again = true;
                return;
            }
            _running = true;
        }
        for (;;) {
            if (this->IsStopped()) break;
            // The previous source is left before the next one is subscribed.
            this->control()->Set(Disposable());
            std::optional<Observable<T>> source;
            try {
                source = _next();
            } catch (...) {
                this->ForwardError(std::current_exception());
                break;
            }
            // The list is used up. With NextOnError the last source's error is passed on, and an
            // empty list completes. With NextOnCompleted no error can be stored here, since an
            // error ends the sequence before Run is called again.
            if (!source) {
                Error last;
                {
                    std::lock_guard lock(_mutex);
                    last = _lastError;
                }
                if (last)
                    this->ForwardError(last);
                else
                    this->ForwardCompleted();
                break;
            }
            uint64_t generation;
            {
                std::lock_guard lock(_mutex);
                // The first source gets 1, its end moves the count to 2, and the second source
                // gets 3. A late event from the first still carries 1 and is dropped.
                generation = ++_generation;
            }
            auto inner = std::make_shared<Inner>(this->shared_from_this(), generation);
            // _running is still set here, so a source ending on another thread cannot start its
            // successor before this Set, which would otherwise replace the newer control.
            this->control()->Set(source->SubscribeRaw(Observer<T>(inner)));
            std::lock_guard lock(_mutex);
            // _again is read and _running cleared under one lock. An end arriving between two
            // separate steps would set _again with no loop left to see it.
            if (!_again) {
                _running = false;
                return;
            }
            _again = false;
        }
        std::lock_guard lock(_mutex);
        _running = false;
    }

  private:
    class Inner final : public IObserver<T> {
      public:
        Inner(std::shared_ptr<SequenceSink> parent, uint64_t generation)
            : _parent(std::move(parent)), _generation(generation) {}
        void OnNext(const T& value) override {
            if (_parent->IsCurrent(_generation)) _parent->ForwardNext(value);
        }
        void OnError(const Error& error) override {
            // Claims the end first, so a second end event from the same source does nothing.
            if (!_parent->EndCurrent(_generation, error)) return;
            if (_parent->_mode == SequenceMode::NextOnError)
                _parent->Run();
            else
                _parent->ForwardError(error);
        }
        void OnCompleted() override {
            if (!_parent->EndCurrent(_generation, nullptr)) return;
            if (_parent->_mode == SequenceMode::NextOnCompleted)
                _parent->Run();
            else
                _parent->ForwardCompleted();
        }

      private:
        // A strong reference: the subscribed source keeps the sink alive through its Inner, as the
        // control handed downstream does not own the sink.
        std::shared_ptr<SequenceSink> _parent;
        uint64_t _generation;
    };

    bool IsCurrent(uint64_t generation) {
        std::lock_guard lock(_mutex);
        return generation == _generation;
    }
    // Marks the current source ended; false for a stale source.
    bool EndCurrent(uint64_t generation, const Error& error) {
        std::lock_guard lock(_mutex);
        if (generation != _generation) return false;
        if (error) _lastError = error;
        // A new generation starts when Run subscribes the next source.
        ++_generation;
        return true;
    }

    SequenceMode _mode;
    Next _next;
    std::mutex _mutex;
    bool _running = false;
    bool _again = false;
    uint64_t _generation = 0;
    Error _lastError;
};

// makeNext is called once per subscription, so each subscriber walks the sources from the start
// with its own state.
template <class T>
Observable<T> MakeSequence(SequenceMode mode,
                           std::function<typename SequenceSink<T>::Next()> makeNext) {
    return Observable<T>([mode, makeNext = std::move(makeNext)](const Observer<T>& observer) {
        auto sink = std::make_shared<SequenceSink<T>>(observer, mode, makeNext());
        Disposable control = sink->Control();
        sink->Run();
        return control;
    });
}

template <class T>
Observable<T> SequenceOf(SequenceMode mode, std::vector<Observable<T>> sources) {
    auto shared = std::make_shared<const std::vector<Observable<T>>>(std::move(sources));
    return MakeSequence<T>(mode, [shared]() -> typename SequenceSink<T>::Next {
        // The list is shared and constant, while the index belongs to this closure alone: two
        // subscribers both begin at index 0.
        return [shared, index = size_t(0)]() mutable -> std::optional<Observable<T>> {
            if (index >= shared->size()) return std::nullopt;
            return (*shared)[index++];
        };
    });
}

}  // namespace Rx::Detail
