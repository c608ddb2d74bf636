// ISceneManager: what start-up asks of scene switching: a switch to one of
// the content scenes (Home 0, Island 1, History 2) on the host's command. The
// scene-switching service implements it and is handed out under this
// interface by the service container.
#pragma once

#include <cstdint>

#include "platform/rx/observable.h"

namespace Mirelo {

class ISceneManager {
  public:
    virtual ~ISceneManager() = default;

    // Ends when the switch has.
    virtual Rx::Observable<Rx::Unit> SwitchScene(int32_t scene) = 0;
};

}  // namespace Mirelo
