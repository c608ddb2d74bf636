// ScriptSteps: the small pieces the tutorial scripts' phases are made of:
// waiting on a stream or a timer from a phase, the host's touch lock and
// loading view, the tap sound a pointing finger stands for, a server goal,
// and a finger at a scene object. Main thread.
#pragma once

#include <memory>
#include <string>

#include "core/container/di_container.h"
#include "core/container/lazy.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/async/task.h"
#include "platform/rx/observable.h"
#include "platform/rx/task_conversions.h"

namespace Engine {
class Component;
}

namespace Mirelo {
class AudioBundleManager;
namespace Utility {
class APIProvider;
}
}  // namespace Mirelo

namespace Mirelo::Tutorial {

struct ScriptSteps {
    ScriptSteps() = delete;

    // A script's service, taken from `container` (the process-wide one when
    // null) on first use.
    template <class T>
    static typename Lazy<T>::Producer From(DIContainer* container) {
        return [container] {
            return (container ? *container : DIContainer::instance()).GetObject<T>();
        };
    }

    // The stream's first value, delivered on the main thread. A stream that
    // ends without a value fails the task.
    template <class T>
    static Async::Task<T> First(const Rx::Observable<T>& stream) {
        return Rx::ToTask(stream.First().ObserveOnMainThread());
    }
    // Over once the stream has given its first value or ended, on the main
    // thread; its error is passed on.
    template <class T>
    static Async::Task<> Signal(const Rx::Observable<T>& stream) {
        Async::TaskCompletionSource<> done;
        stream.Take(1).ObserveOnMainThread().Subscribe(
            [done](const T&) { done.TrySetResult(); },
            [done](const Rx::Error& error) { done.TrySetException(error); },
            [done] { done.TrySetResult(); });
        return done.task();
    }
    // Over after `seconds` of game time.
    static Async::Task<> Wait(double seconds);

    // The host's touches (a tutorial locks them while it drives the screens)
    // and its loading view; a missing host is logged.
    static void SetTouchEventEnable(Bridge::BridgeHolder* holder, bool enable);
    static void SetLoadingViewEnable(Bridge::BridgeHolder* holder, bool enable);

    // The general tap sound; none without the sounds or a player.
    static void PlayTapSound(AudioBundleManager* bundles);

    // Marks the achievement goal complete on the server (PUT
    // "/goals/{gid}/complete"); fails with the request's error.
    static Async::Task<> CompleteGoal(Utility::APIProvider& api, int gid);

    // A finger of one tap at the object, as the host expects it; without an
    // object, nothing is sent (logged) and the task is over at once.
    static Async::Task<> PointOnceAt(const Engine::Component* target, const char* what);
};

}  // namespace Mirelo::Tutorial
