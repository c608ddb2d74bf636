// Errors: Catch (by exception type, for any error, over a list), CatchIgnore,
// Retry.
#pragma once

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sequence_sink.h"
#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

// Answers the stream to continue with for an error, or nothing to let the
// error pass; a handler that throws fails the stream with its exception.
template <class T>
using ErrorMatcher = std::function<std::optional<Observable<T>>(const Error&)>;

// Relays the source until its first error, then asks the matcher for a stream to continue with.
// The switch happens at most once per sink: the replacement reports through Inner, which calls the
// Forward methods directly, so an error of the replacement goes downstream without the matcher
// seeing it.
template <class T>
class CatchSink final : public Sink<T, T, SerialState>,
                        public std::enable_shared_from_this<CatchSink<T>> {
  public:
    CatchSink(Observer<T> downstream, const ErrorMatcher<T>& matcher)
        : Sink<T, T, SerialState>(std::move(downstream)), _matcher(matcher) {}

    void OnNext(const T& value) override { this->ForwardNext(value); }
    void OnCompleted() override { this->ForwardCompleted(); }
    void OnError(const Error& error) override {
        // The exchange claims the single switch, so a second error returns here before it can run
        // the matcher again.
        if (this->IsStopped() || _switched.exchange(true)) return;
        std::optional<Observable<T>> next;
        try {
            // User code runs inside the matcher. Its exception becomes the stream's error instead
            // of escaping into the source that called OnError.
            next = _matcher(error);
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        if (!next) {
            this->ForwardError(error);
            return;
        }
        // Leave the failed source, then continue with the handler's stream.
        this->control()->Set(Disposable());
        // Inner owns the sink, so the sink stays alive for as long as the replacement stream holds
        // its observer.
        auto inner = std::make_shared<Inner>(this->shared_from_this());
        this->control()->Set(next->SubscribeRaw(Observer<T>(inner)));
    }

  private:
    class Inner final : public IObserver<T> {
      public:
        explicit Inner(std::shared_ptr<CatchSink> parent) : _parent(std::move(parent)) {}
        void OnNext(const T& value) override { _parent->ForwardNext(value); }
        void OnError(const Error& error) override { _parent->ForwardError(error); }
        void OnCompleted() override { _parent->ForwardCompleted(); }

      private:
        std::shared_ptr<CatchSink> _parent;
    };

    ErrorMatcher<T> _matcher;
    std::atomic<bool> _switched{false};
};

template <class T>
Observable<T> MakeCatch(const Observable<T>& source, ErrorMatcher<T> matcher) {
    // Each subscription builds its own sink with its own copy of the matcher and its own _switched
    // flag, so one subscriber's switch does not use up another's.
    return Observable<T>([source, matcher = std::move(matcher)](const Observer<T>& observer) {
        auto sink = std::make_shared<CatchSink<T>>(observer, matcher);
        Disposable control = sink->Control();
        sink->control()->Set(source.SubscribeRaw(Observer<T>(sink)));
        return control;
    });
}

}  // namespace Detail

template <class T>
template <class E, class F>
Observable<T> Observable<T>::Catch(F handler) const {
    // Rethrowing lets the language do the type match, so classes derived from E match too: Catch
    // with std::exception also handles a std::runtime_error. The error must not be null, which
    // std::rethrow_exception requires.
    return Detail::MakeCatch<T>(
        *this, [handler = std::move(handler)](const Error& error) -> std::optional<Observable<T>> {
            try {
                std::rethrow_exception(error);
            } catch (const E& e) {
                // An exception thrown by the handler is not caught by the clause below, which
                // covers only the try block. It leaves the matcher, and CatchSink forwards it in
                // place of the original error.
                return Observable<T>(handler(e));
            } catch (...) {
                return std::nullopt;
            }
        });
}

template <class T>
Observable<T> Observable<T>::Catch(std::function<Observable<T>(const Error&)> handler) const {
    // The result is always a stream, never nullopt, so the original error does not pass through
    // this overload.
    return Detail::MakeCatch<T>(
        *this, [handler = std::move(handler)](const Error& error) -> std::optional<Observable<T>> {
            return handler(error);
        });
}

template <class T>
Observable<T> Observable<T>::CatchIgnore() const {
    return Detail::MakeCatch<T>(
        *this, [](const Error&) -> std::optional<Observable<T>> { return Empty<T>(); });
}

template <class T>
template <class E, class F>
Observable<T> Observable<T>::CatchIgnore(F onError) const {
    // The wrapping lambda is not mutable, so onError must be callable as const. If it throws, its
    // exception replaces the ignored error.
    return Catch<E>([onError = std::move(onError)](const E& e) {
        onError(e);
        return Empty<T>();
    });
}

template <class T>
Observable<T> Observable<T>::Retry() const {
    // The generator never answers nullopt, so a source that fails on each subscription is
    // subscribed again without limit.
    return Detail::MakeSequence<T>(Detail::SequenceMode::NextOnError,
                                   [source = *this]() -> typename Detail::SequenceSink<T>::Next {
                                       return [source]() -> std::optional<Observable<T>> {
                                           return source;
                                       };
                                   });
}

template <class T>
Observable<T> Observable<T>::Retry(int count) const {
    // The count is the total number of subscriptions, not of extra tries. With a count of 0 or
    // less the source is not subscribed and the result is empty.
    if (count <= 0) return Empty<T>();
    return Detail::MakeSequence<T>(
        Detail::SequenceMode::NextOnError,
        [source = *this, count]() -> typename Detail::SequenceSink<T>::Next {
            // The counter lives in the inner closure, so each generator starts from zero. Retry(3)
            // hands out the source at attempts 0, 1 and 2 and answers nullopt when asked a fourth
            // time.
            return [source, count, attempts = 0]() mutable -> std::optional<Observable<T>> {
                if (attempts >= count) return std::nullopt;
                ++attempts;
                return source;
            };
        });
}

template <class T>
Observable<T> Catch(std::vector<Observable<T>> sources) {
    return Detail::SequenceOf(Detail::SequenceMode::NextOnError, std::move(sources));
}

}  // namespace Rx
