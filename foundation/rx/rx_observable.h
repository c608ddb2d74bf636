// RxObservable: the module's own stream operators on top of the platform's
// reactive streams: a stream over one tween, a retry with a condition and a
// fixed number of attempts, a bounded flat-map with an overflow strategy, two
// zips of unit streams, a logging tap and a switch-like subscription.
//
//   auto sent = RxObservable::Retry<NetworkUnavailableError>(request, 3, ShouldRetry);
//   auto handled = RxObservable::SelectMany(clicks, 1, BufferStrategy::IgnoreNewest, Handle);
//
// The operators add no locking of their own (the bounded buffer aside) and
// run on the threads their sources emit on; FromTween and StructuredTween
// are for the main thread, where tweens live.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/global/type_name.h"
#include "foundation/rx/buffer_strategy.h"
#include "foundation/rx/debug_concerns.h"
#include "foundation/rx/select_many_buffer.h"
#include "platform/engine/log.h"
#include "platform/rx/observable.h"
#include "platform/tween/tween.h"

namespace Mirelo::Utility::Rx {

namespace Detail {
template <class T>
std::string DebugText(const T& value) {
    if constexpr (requires(std::ostream & os) { os << value; }) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        return TypeName<T>();
    }
}
}  // namespace Detail

class RxObservable {
  public:
    RxObservable() = delete;

    using Sink = std::function<void(const std::string&)>;

    // A wrapper that reports once how the tween ended: onEnd(true) after a run
    // to the end, onEnd(false) after a kill before it. A tween that is not
    // alive gets onEnd(false) at once and comes back unchanged; otherwise the
    // result is a self-killing sequence holding the tween (itself set to kill
    // itself once complete).
    static Tween::TweenHandle StructuredTween(Tween::TweenHandle tween,
                                              std::function<void(bool)> onEnd);

    // Per subscription: one unit value when the tween runs to its end, then
    // completion; completion alone when it is killed first or was not alive.
    // Disposing kills the tween (without completing it) and emits nothing.
    static ::Rx::Observable<::Rx::Unit> FromTween(const Tween::TweenHandle& tween);

    // Subscribes the source at most `count` times in all (0 or less: completes
    // without subscribing). An error that is not a TError is always retried; a
    // TError only while condition(error) answers true. A rejected TError is
    // fatal: the remaining attempts fail at once with it, and it is the error
    // passed on; otherwise the last attempt's error is. Values of failed
    // attempts stay delivered. The fatal slot belongs to the returned stream,
    // shared by all its subscriptions. A condition that throws counts as a
    // rejection (the throw is logged).
    template <class TError, class T, class F>
    static ::Rx::Observable<T> Retry(const ::Rx::Observable<T>& source, int count, F condition);

    // A flat-map with at most maxConcurrent selector streams subscribed at
    // once (values below 1 count as 1). Unlimited: every value waits its turn
    // in arrival order. DropOldest and IgnoreNewest: the values pass through
    // one SelectManyBuffer of size maxConcurrent made here and shared by every
    // subscription of the result; each admitted value runs the oldest waiting
    // entry when its turn comes, or completes empty when none waits. A
    // selector stream's error ends the result; so does a selector that throws,
    // and either way its buffer entry is freed first.
    template <class T, class F>
    static auto SelectMany(const ::Rx::Observable<T>& source, int maxConcurrent,
                           BufferStrategy strategy, F selector)
        -> ::Rx::Observable<::Rx::Detail::InnerOf<::Rx::Detail::SelectedStream<F, const T&>>>;

    // One unit value per pair of values of a and b.
    static ::Rx::Observable<::Rx::Unit> ZipUnit(const ::Rx::Observable<::Rx::Unit>& a,
                                                const ::Rx::Observable<::Rx::Unit>& b);
    // One unit value per complete set of n-th values of every stream.
    static ::Rx::Observable<::Rx::Unit> ZipUnit(
        const std::vector<::Rx::Observable<::Rx::Unit>>& sources);

    // Writes the chosen events to `sink` (the engine log when empty) as
    // "<prefix> receives event OnNext <value>", "... OnSubscribe",
    // "... OnCompleted", "... OnError <error>", "... OnTerminate" and
    // "... OnCancel"; without a prefix the label is "receives event". Values
    // are written with operator<< (the type name when there is none) and
    // pass unchanged.
    template <class T>
    static ::Rx::Observable<T> Debug(const ::Rx::Observable<T>& source, const std::string& prefix,
                                     DebugConcerns concerns = DebugConcerns::Default,
                                     Sink sink = nullptr);

    // Subscribes the source at once; each value disposes the inner
    // subscription made for the previous one, then subscribes selector(value)
    // without handlers (its errors are logged). Returns the source's
    // subscription; disposing it leaves the last inner subscription running.
    // A selector that throws is logged and skipped.
    template <class T, class F>
    static ::Rx::Disposable SelectManyOnce(const ::Rx::Observable<T>& source, F selector);
};

// ---- templates

template <class TError, class T, class F>
::Rx::Observable<T> RxObservable::Retry(const ::Rx::Observable<T>& source, int count, F condition) {
    struct FatalSlot {
        std::mutex mutex;
        ::Rx::Error error;
    };
    auto slot = std::make_shared<FatalSlot>();
    std::function<bool(const TError&)> accepts = std::move(condition);
    auto attempt = ::Rx::Defer([source, slot, accepts]() -> ::Rx::Observable<T> {
        ::Rx::Error fatal;
        {
            std::lock_guard lock(slot->mutex);
            fatal = slot->error;
        }
        if (fatal) return ::Rx::Throw<T>(fatal);
        return source.DoOnError([slot, accepts](const ::Rx::Error& error) {
            bool rejected = false;
            try {
                std::rethrow_exception(error);
            } catch (const TError& typed) {
                try {
                    rejected = !accepts || !accepts(typed);
                } catch (...) {
                    Engine::Log::Exception(std::current_exception(),
                                           "[RxObservable :] Retry condition");
                    rejected = true;
                }
            } catch (...) {
            }
            if (!rejected) return;
            std::lock_guard lock(slot->mutex);
            slot->error = error;
        });
    });
    std::vector<::Rx::Observable<T>> attempts(count > 0 ? static_cast<size_t>(count) : 0, attempt);
    return ::Rx::Catch(std::move(attempts));
}

template <class T, class F>
auto RxObservable::SelectMany(const ::Rx::Observable<T>& source, int maxConcurrent,
                              BufferStrategy strategy, F selector)
    -> ::Rx::Observable<::Rx::Detail::InnerOf<::Rx::Detail::SelectedStream<F, const T&>>> {
    using R = ::Rx::Detail::InnerOf<::Rx::Detail::SelectedStream<F, const T&>>;
    using Selector = std::function<::Rx::Observable<R>(const T&)>;
    Selector select = std::move(selector);
    if (maxConcurrent < 1) maxConcurrent = 1;

    if (strategy == BufferStrategy::Unlimited) {
        return source
            .Select([select](const T& value) {
                return ::Rx::Defer([select, value] { return select(value); });
            })
            .Merge(maxConcurrent);
    }

    auto buffer = std::make_shared<SelectManyBuffer<T>>(maxConcurrent, strategy);
    std::function<::Rx::Observable<R>()> none = [] { return ::Rx::Empty<R>(); };
    return source.Where([buffer](const T& value) { return buffer->Add(value); })
        .Select([buffer, select, none](const T&) {
            // The entry run is the oldest waiting one, not necessarily this value.
            return ::Rx::Defer(
                [buffer, select, none] { return buffer->template Dequeue<R>(select, none); });
        })
        .Merge(maxConcurrent);
}

template <class T>
::Rx::Observable<T> RxObservable::Debug(const ::Rx::Observable<T>& source,
                                        const std::string& prefix, DebugConcerns concerns,
                                        Sink sink) {
    if (!sink) sink = [](const std::string& line) { Engine::Log::Info(line); };
    const std::string label = prefix.empty() ? "receives event" : prefix + " receives event";
    ::Rx::Observable<T> stream = source;
    if (HasFlag(concerns, DebugConcerns::Next))
        stream = stream.Do(
            [sink, label](const T& value) { sink(label + " OnNext " + Detail::DebugText(value)); });
    if (HasFlag(concerns, DebugConcerns::Subscribe))
        stream = stream.DoOnSubscribe([sink, label] { sink(label + " OnSubscribe"); });
    if (HasFlag(concerns, DebugConcerns::Completed))
        stream = stream.DoOnCompleted([sink, label] { sink(label + " OnCompleted"); });
    if (HasFlag(concerns, DebugConcerns::Error))
        stream = stream.DoOnError([sink, label](const ::Rx::Error& error) {
            sink(label + " OnError " + Engine::Log::Describe(error));
        });
    if (HasFlag(concerns, DebugConcerns::Terminate))
        stream = stream.DoOnTerminate([sink, label] { sink(label + " OnTerminate"); });
    if (HasFlag(concerns, DebugConcerns::Cancel))
        stream = stream.DoOnCancel([sink, label] { sink(label + " OnCancel"); });
    return stream;
}

template <class T, class F>
::Rx::Disposable RxObservable::SelectManyOnce(const ::Rx::Observable<T>& source, F selector) {
    struct Inner {
        std::mutex mutex;
        ::Rx::Disposable subscription;
    };
    auto inner = std::make_shared<Inner>();
    return source.Subscribe([inner, selector = std::move(selector)](const T& value) {
        ::Rx::Disposable previous;
        {
            std::lock_guard lock(inner->mutex);
            previous = std::exchange(inner->subscription, ::Rx::Disposable());
        }
        previous.Dispose();
        ::Rx::Disposable next;
        try {
            next = selector(value).Subscribe();
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "[RxObservable :] SelectManyOnce");
            return;
        }
        std::lock_guard lock(inner->mutex);
        inner->subscription = std::move(next);
    });
}

}  // namespace Mirelo::Utility::Rx
