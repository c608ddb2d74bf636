// Sharing: Publish, Connect, RefCount, Share.
//
// Publish makes a hot stream: subscribers attach to a Subject, and Connect
// subscribes the source into it. Each connection has its own Subject: once
// the source has ended, the next subscriber and the next Connect start over
// with a fresh one, so a shared request re-subscribed after it finished (a
// retry) runs again instead of replaying the old end. Disconnecting (disposing
// the connection) keeps the Subject and its subscribers for the next Connect.
//
// RefCount connects when its first subscriber arrives and disconnects when
// the last one leaves (by disposing, or by the stream ending for it).
#pragma once

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sink.h"
#include "platform/rx/detail/subject_core.h"

namespace Rx {
namespace Detail {

template <class T>
class PublishState : public std::enable_shared_from_this<PublishState<T>> {
  public:
    explicit PublishState(Observable<T> source) : _source(std::move(source)) {}

    std::shared_ptr<SubjectCore<T>> CurrentSubject() {
        std::lock_guard lock(_mutex);
        return CurrentSubjectLocked();
    }

    Disposable Connect() {
        std::shared_ptr<Connection> connection;
        std::shared_ptr<SubjectCore<T>> subject;
        {
            std::lock_guard lock(_mutex);
            if (_connection) return Disposable(_connection);
            subject = CurrentSubjectLocked();
            connection = std::make_shared<Connection>(this->weak_from_this(), ++_lastId);
            _connection = connection;
        }
        auto observer =
            std::make_shared<ConnectionObserver>(subject, this->weak_from_this(), connection->id());
        connection->SetSubscription(_source.Subscribe(Observer<T>(observer)));
        return Disposable(connection);
    }

  private:
    // Holds the source subscription; knows its state only weakly, so that a
    // connection handle never keeps the subscribers alive.
    class Connection final : public IDisposable {
      public:
        Connection(std::weak_ptr<PublishState> state, uint64_t id)
            : _state(std::move(state)), _id(id) {}
        uint64_t id() const { return _id; }
        void SetSubscription(Disposable d) { _subscription.Set(std::move(d)); }
        void Dispose() override {
            if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
            if (auto state = _state.lock()) state->Forget(_id);
            _subscription.Dispose();
        }
        bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

      private:
        std::atomic<bool> _disposed{false};
        std::weak_ptr<PublishState> _state;
        uint64_t _id;
        SingleAssignmentState _subscription;
    };

    // Feeds the connection's subject. When the source ends, the connection is
    // forgotten before the end reaches the subscribers, so one that
    // re-subscribes from its handler starts a new connection.
    class ConnectionObserver final : public IObserver<T> {
      public:
        ConnectionObserver(std::shared_ptr<SubjectCore<T>> subject,
                           std::weak_ptr<PublishState> state, uint64_t connection)
            : _subject(std::move(subject)), _state(std::move(state)), _connection(connection) {}
        void OnNext(const T& value) override { _subject->OnNext(value); }
        void OnError(const Error& error) override {
            if (auto state = _state.lock()) state->Forget(_connection);
            _subject->OnError(error);
        }
        void OnCompleted() override {
            if (auto state = _state.lock()) state->Forget(_connection);
            _subject->OnCompleted();
        }

      private:
        std::shared_ptr<SubjectCore<T>> _subject;
        std::weak_ptr<PublishState> _state;
        uint64_t _connection;
    };

    std::shared_ptr<SubjectCore<T>> CurrentSubjectLocked() {
        if (!_subject || _subject->IsEnded()) _subject = std::make_shared<SubjectCore<T>>(0, false);
        return _subject;
    }
    void Forget(uint64_t connection) {
        std::shared_ptr<Connection> old;
        std::lock_guard lock(_mutex);
        if (_connection && _connection->id() == connection) old = std::move(_connection);
    }

    Observable<T> _source;
    std::mutex _mutex;
    std::shared_ptr<SubjectCore<T>> _subject;
    std::shared_ptr<Connection> _connection;
    uint64_t _lastId = 0;
};

struct RefCountState {
    std::mutex mutex;
    int count = 0;
    Disposable connection;
};

// A subscriber's control: leaves the subject, then drops the connection when
// it was the last subscriber.
class RefCountControl final : public IDisposable {
  public:
    explicit RefCountControl(std::shared_ptr<RefCountState> state) : _state(std::move(state)) {}
    void Set(Disposable subscription) { _subscription.Set(std::move(subscription)); }
    void Dispose() override {
        if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
        _subscription.Dispose();
        Disposable connection;
        {
            std::lock_guard lock(_state->mutex);
            if (--_state->count == 0) connection = std::move(_state->connection);
        }
        connection.Dispose();
    }
    bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> _disposed{false};
    std::shared_ptr<RefCountState> _state;
    SingleAssignmentState _subscription;
};

template <class T>
class RefCountSink final : public Emitter<T, RefCountControl>, public IObserver<T> {
  public:
    RefCountSink(Observer<T> downstream, std::shared_ptr<RefCountState> state)
        : Emitter<T, RefCountControl>(std::move(downstream),
                                      std::make_shared<RefCountControl>(std::move(state))) {}
    void OnNext(const T& value) override { this->ForwardNext(value); }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override { this->ForwardCompleted(); }
};

}  // namespace Detail

template <class T>
class ConnectableObservable : public Observable<T> {
  public:
    explicit ConnectableObservable(std::shared_ptr<Detail::PublishState<T>> state)
        : Observable<T>([state](const Observer<T>& observer) {
              return state->CurrentSubject()->Subscribe(observer);
          }),
          _state(std::move(state)) {}

    // Subscribes the source into the subscribers' subject; while connected,
    // further calls return the same connection.
    Disposable Connect() const { return _state->Connect(); }

    Observable<T> RefCount() const {
        auto rc = std::make_shared<Detail::RefCountState>();
        return Observable<T>([state = _state, rc](const Observer<T>& observer) {
            auto sink = std::make_shared<Detail::RefCountSink<T>>(observer, rc);
            Disposable control = sink->Control();
            {
                std::lock_guard lock(rc->mutex);
                ++rc->count;
            }
            sink->control()->Set(state->CurrentSubject()->Subscribe(Observer<T>(sink)));
            // Connect is idempotent while connected; a connection that ended
            // since the last subscriber came is replaced by a new one.
            Disposable connection = state->Connect();
            Disposable drop;
            {
                std::lock_guard lock(rc->mutex);
                if (rc->count == 0) {
                    drop = connection;  // everyone left while connecting
                } else if (!(rc->connection == connection)) {
                    drop = std::move(rc->connection);
                    rc->connection = connection;
                }
            }
            drop.Dispose();
            return control;
        });
    }

  private:
    std::shared_ptr<Detail::PublishState<T>> _state;
};

template <class T>
ConnectableObservable<T> Observable<T>::Publish() const {
    return ConnectableObservable<T>(std::make_shared<Detail::PublishState<T>>(*this));
}

template <class T>
Observable<T> Observable<T>::Share() const {
    return Publish().RefCount();
}

}  // namespace Rx
