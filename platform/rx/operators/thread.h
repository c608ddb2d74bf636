// Threads: ObserveOnMainThread, SubscribeOnMainThread. Both always go through
// the main-thread queue (FrameLoop::Post), also when already on the main
// thread: a value pushed on the main thread is seen at the next queue drain,
// never before the push returns.
#pragma once

#include <variant>
#include <vector>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

template <class T>
class ObserveOnSink final : public Sink<T, T>,
                            public std::enable_shared_from_this<ObserveOnSink<T>> {
  public:
    ObserveOnSink(Observer<T> downstream, std::shared_ptr<SchedulerCore> core)
        : Sink<T, T>(std::move(downstream)), _core(std::move(core)) {}

    void OnNext(const T& value) override { Push(Event(std::in_place_index<0>, value)); }
    void OnError(const Error& error) override { Push(Event(std::in_place_index<1>, error)); }
    void OnCompleted() override { Push(Event(std::in_place_index<2>)); }

  private:
    using Event = std::variant<T, Error, CompletedEvent>;

    void Push(Event event) {
        if (this->IsStopped()) return;
        bool post;
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(event));
            post = !_posted;
            _posted = true;
        }
        // One drain per batch: values that arrive before it runs ride along.
        if (post) {
            auto self = this->shared_from_this();
            _core->Post([self] { self->Drain(); });
        }
    }
    void Drain() {
        std::vector<Event> batch;
        {
            std::lock_guard lock(_mutex);
            batch.swap(_queue);
            _posted = false;
        }
        for (auto& event : batch) {
            if (this->IsStopped()) return;
            switch (event.index()) {
                case 0:
                    this->ForwardNext(std::get<0>(event));
                    break;
                case 1:
                    this->ForwardError(std::get<1>(event));
                    break;
                default:
                    this->ForwardCompleted();
                    break;
            }
        }
    }

    std::shared_ptr<SchedulerCore> _core;
    std::mutex _mutex;
    std::vector<Event> _queue;
    bool _posted = false;
};

}  // namespace Detail

template <class T>
Observable<T> Observable<T>::ObserveOnMainThread() const {
    return Observable<T>([source = *this](const Observer<T>& observer) -> Disposable {
        Error error;
        auto core = Detail::TryCore(error);
        if (!core) {
            observer.OnError(error);
            return {};
        }
        return Detail::SubscribeSink<Detail::ObserveOnSink<T>>(source, observer, core);
    });
}

template <class T>
Observable<T> Observable<T>::SubscribeOnMainThread() const {
    return Observable<T>([source = *this](const Observer<T>& observer) -> Disposable {
        Error error;
        auto core = Detail::TryCore(error);
        if (!core) {
            observer.OnError(error);
            return {};
        }
        auto control = std::make_shared<Detail::SingleAssignmentState>();
        core->Post([source, observer, control] {
            if (!control->IsDisposed()) control->Set(source.SubscribeRaw(observer));
        });
        return Disposable(control);
    });
}

}  // namespace Rx
