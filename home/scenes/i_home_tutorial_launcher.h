// IHomeTutorialLauncher: what the home screen asks of the tutorial engine,
// which stands above the home scene and registers its implementation in the
// service container. The home screen only builds the first home script for
// itself, asks whether it has finished and activates it; the script itself
// stays opaque here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/rx/observable.h"
#include "platform/rx/unit.h"

namespace Mirelo::HomeScene {

class HomeUIView;

class IHomeTutorialLauncher {
  public:
    // A script as the home screen holds it: its name and the engine's object.
    struct Script {
        std::string name;
        std::shared_ptr<void> script;
    };

    virtual ~IHomeTutorialLauncher() = default;

    // The first home script, driving `view`.
    virtual Script CreateHomeTutorial(HomeUIView& view) = 0;
    virtual bool IsScriptFinished(const Script& script) = 0;
    // Runs the script with the default activation settings; `onEnd` runs on
    // the main thread when the script has ended. The stream emits once the
    // activation has been taken.
    virtual Rx::Observable<Rx::Unit> Activate(const Script& script,
                                              std::function<void()> onEnd) = 0;
};

}  // namespace Mirelo::HomeScene
