// HomeTutorialLauncher: the tutorial engine behind the home screen's request
// to run the first home script: the script is built here, its finished flag
// and its activation go to TutorialManager.
#pragma once

#include <functional>

#include "home/scenes/i_home_tutorial_launcher.h"
#include "platform/rx/observable.h"

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::Tutorial {

class TutorialManager;

class HomeTutorialLauncher : public HomeScene::IHomeTutorialLauncher {
  public:
    // `manager` must outlive this; the script takes its services from
    // `container` (the process-wide one when null).
    explicit HomeTutorialLauncher(TutorialManager& manager, DIContainer* container = nullptr)
        : _manager(manager), _container(container) {}

    Script CreateHomeTutorial(HomeScene::HomeUIView& view) override;
    // A record that cannot be read counts as not finished (logged); the
    // engine's own check at activation then decides.
    bool IsScriptFinished(const Script& script) override;
    // Default activation settings; the stream emits once the engine has
    // answered, started or refused.
    Rx::Observable<Rx::Unit> Activate(const Script& script, std::function<void()> onEnd) override;

  private:
    TutorialManager& _manager;
    DIContainer* _container;
};

}  // namespace Mirelo::Tutorial
