// IslandTutorialLauncher: the tutorial engine behind the island screen. When
// an island screen starts, it fills the screen's tutorial steps: Tutorial2 in
// the enter sequence (with the screen model's tutorial story), Tutorial10 and,
// once it has finished, Tutorial11 after an island record, Tutorial13 on the
// first user record with a second unlocked island.
//
// Starting a script: a finished one emits at once; otherwise the script is
// kept by name, activated through TutorialManager, the screen model's
// isTutorialRunning is set while it runs, and when it ends the host hears
// CompleteTutorial(name) and the stream emits. A script the engine refuses
// (run already in this process), cannot read the progress of, or drops
// (reset) emits at once as well, so the screen's sequence never waits on a
// script that will not end. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/container/lazy.h"
#include "island/screens/i_island_tutorial_launcher.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/unit.h"

namespace Mirelo {
class DIContainer;
namespace Bridge {
class BridgeHolder;
}
}  // namespace Mirelo

namespace Mirelo::Tutorial {

class TutorialManager;
class TutorialScript;

class IslandTutorialLauncher : public IslandScene::IIslandTutorialLauncher,
                               public std::enable_shared_from_this<IslandTutorialLauncher> {
  public:
    // `manager` must outlive this; the scripts and the host come from
    // `container` (the process-wide one when null).
    explicit IslandTutorialLauncher(TutorialManager& manager, DIContainer* container = nullptr);

    // Fills the steps the screen has not set itself. Needs the launcher to
    // be owned by a shared pointer.
    void Attach(IslandScene::IslandUIView& view) override;

    // Runs the script for `view` when subscribed; emits one unit once it has
    // ended, or at once when it does not run.
    Rx::Observable<Rx::Unit> StartTutorial(IslandScene::IslandUIView& view,
                                           std::shared_ptr<TutorialScript> script);

    // The scripts started and not yet ended, by name.
    const std::map<std::string, std::shared_ptr<TutorialScript>>& tutorialScripts() const {
        return _tutorialScriptDict;
    }

  private:
    // False also when the progress cannot be read (logged).
    bool IsFinished(TutorialScript& script);
    void CompleteTutorial(const Engine::Ref<IslandScene::IslandUIView>& view,
                          const std::string& name);

    TutorialManager& _manager;
    DIContainer* _container;
    Lazy<Bridge::BridgeHolder> _bridgeHolder;
    std::map<std::string, std::shared_ptr<TutorialScript>> _tutorialScriptDict;
};

}  // namespace Mirelo::Tutorial
