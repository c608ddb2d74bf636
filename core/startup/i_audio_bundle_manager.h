// IAudioBundleManager: what start-up asks of the game audio: the general and
// home audio sets loaded before the module reports ready. The audio service
// implements it and is handed out under this interface by the service
// container.
#pragma once

#include "platform/rx/observable.h"

namespace Mirelo {

class IAudioBundleManager {
  public:
    virtual ~IAudioBundleManager() = default;

    // Ends once both sets are loaded; fails when they cannot be.
    virtual Rx::Observable<Rx::Unit> Init() = 0;
};

}  // namespace Mirelo
