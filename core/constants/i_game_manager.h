// IGameManager: the start-up object's tutorial-mode query. The container
// hands out the loaded start-up scene object under this interface (null when
// none is loaded); the constants store and the home board read it.
#pragma once

#include "platform/rx/observable.h"

namespace Mirelo {

class IGameManager {
  public:
    virtual ~IGameManager() = default;

    // True while the first home tutorial script has not finished; asked anew
    // on every read, from any thread.
    virtual bool IsTutorialMode() = 0;
    // The finished flag the host reports for the first home tutorial script;
    // no replay. A refresh trigger only.
    virtual Rx::Observable<bool> IsTutorialModeDidChange() = 0;
};

}  // namespace Mirelo
