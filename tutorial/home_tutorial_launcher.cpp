/*
 * Builds the first home script as a name with a shared handle, then turns that handle back into a
 * TutorialScript whenever its progress or activation is asked for.
 */
#include "tutorial/home_tutorial_launcher.h"

#include <exception>
#include <memory>

#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"
#include "tutorial/tutorial1.h"
#include "tutorial/tutorial_manager.h"

namespace Mirelo::Tutorial {

namespace {

// The cast is unchecked, so the handle has to hold a TutorialScript. An empty handle gives null,
// which both callers test.
std::shared_ptr<TutorialScript> ScriptOf(const HomeScene::IHomeTutorialLauncher::Script& script) {
    return std::static_pointer_cast<TutorialScript>(script.script);
}

}  // namespace

HomeScene::IHomeTutorialLauncher::Script HomeTutorialLauncher::CreateHomeTutorial(
    HomeScene::HomeUIView& view) {
    auto script = std::make_shared<Tutorial1>(&view, _container);
    return {script->name, script};
}

bool HomeTutorialLauncher::IsScriptFinished(const Script& script) {
    std::shared_ptr<TutorialScript> tutorial = ScriptOf(script);
    // Nothing to run counts as finished.
    if (!tutorial) return true;
    try {
        return _manager.IsScriptFinished(*tutorial).Result();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[HomeTutorialLauncher :] progress of " + script.name);
        // The failure stays here, and the caller sees a script that may still be run.
        return false;
    }
}

Rx::Observable<Rx::Unit> HomeTutorialLauncher::Activate(const Script& script,
                                                        std::function<void()> onEnd) {
    std::shared_ptr<TutorialScript> tutorial = ScriptOf(script);
    // Without a script the stream still emits once, so a waiting subscriber goes on, but onEnd is
    // not called.
    if (!tutorial) return Rx::Return(Rx::unit);
    return Rx::FromTask(_manager.Activate(tutorial, TutorialManager::ActivationConfig::Default(),
                                          std::move(onEnd)))
        .AsUnitObservable();
}

}  // namespace Mirelo::Tutorial
