// Input::Event<T>: the finger events of the touch service, with RAII
// subscriptions (Subscription) and a reactive-stream view (AsObservable).
//
// Dispatch works on a snapshot of the handlers: one added during a dispatch
// is called from the next one, one removed during a dispatch is not called
// again, even later in that same dispatch. A handler that throws is logged and
// the others still run. Main thread only, like the frame loop that fires them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"

namespace Input {

// Ends what it was made for (a handler, an over-UI test) when destroyed or
// reset. Move-only.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : _cancel(std::exchange(o._cancel, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _cancel = std::exchange(o._cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto cancel = std::exchange(_cancel, nullptr)) cancel();
    }
    bool active() const { return static_cast<bool>(_cancel); }

  private:
    std::function<void()> _cancel;
};

template <class T>
class Event {
  public:
    using Handler = std::function<void(const T&)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty handler is refused: the subscription comes back inactive.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        if (!handler) return {};
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), false});
        _core->slots.push_back(slot);
        std::weak_ptr<Core> weak = _core;
        return Subscription([weak, slot] { Remove(weak, slot); });
    }

    // Each value as a stream item. The value is only valid during the call;
    // an operator that keeps it (ObserveOn, Buffer) keeps a copy. When the
    // event goes away its observers are let go without an end event.
    Rx::Observable<T> AsObservable() const {
        std::weak_ptr<Core> weak = _core;
        return Rx::Observable<T>([weak](const Rx::Observer<T>& observer) -> Rx::Disposable {
            auto core = weak.lock();
            if (!core) return Rx::Disposable::Empty();
            auto slot = std::make_shared<Slot>(
                Slot{[observer](const T& value) { observer.OnNext(value); }, false});
            core->slots.push_back(slot);
            return Rx::Disposable::Create([weak, slot] { Remove(weak, slot); });
        });
    }

    bool HasSubscribers() const { return !_core->slots.empty(); }
    size_t SubscriberCount() const { return _core->slots.size(); }

  private:
    friend class Touch;

    struct Slot {
        Handler fn;
        bool removed;
    };
    struct Core {
        std::vector<std::shared_ptr<Slot>> slots;
    };

    static void Remove(const std::weak_ptr<Core>& weak, const std::shared_ptr<Slot>& slot) {
        slot->removed = true;
        auto core = weak.lock();
        if (!core) return;
        auto& slots = core->slots;
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            if (*it == slot) {
                slots.erase(it);
                break;
            }
        }
    }

    void Invoke(const T& value, const char* name) const {
        if (_core->slots.empty()) return;
        auto snapshot = _core->slots;
        for (const auto& slot : snapshot) {
            if (slot->removed) continue;
            try {
                slot->fn(value);
            } catch (...) {
                Engine::Log::Exception(std::current_exception(), name);
            }
        }
    }

    std::shared_ptr<Core> _core;
};

}  // namespace Input
