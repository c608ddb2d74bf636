// UnitOnEnd: a stream of one unit that reports when another stream of units
// is over, whether it gave a value, ended without one (a killed animation)
// or failed (logged under `context`). The board waits on ball animations
// through it, so a cut-short animation never stalls a page change.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/rx/observable.h"

namespace Mirelo::HomeScene {

inline Rx::Observable<Rx::Unit> UnitOnEnd(const Rx::Observable<Rx::Unit>& source,
                                          std::string context) {
    return Rx::Create<Rx::Unit>([source, context](const Rx::Observer<Rx::Unit>& observer) {
        auto done = std::make_shared<bool>(false);
        auto finish = [observer, done] {
            if (*done) return;
            *done = true;
            observer.OnNext(Rx::Unit{});
            observer.OnCompleted();
        };
        return source.Subscribe([finish](const Rx::Unit&) { finish(); },
                                [finish, context](const Rx::Error& error) {
                                    Engine::Log::Exception(error, context);
                                    finish();
                                },
                                [finish] { finish(); });
    });
}

}  // namespace Mirelo::HomeScene
