/*
 * Fills an island screen's unset tutorial steps with functions that build a script and run it
 * through the tutorial manager, turning the manager's end callback into a stream of one unit.
 * Attach only installs the steps; a run begins when the stream from StartTutorial is subscribed
 * to. Control then goes to the manager and comes back through CompleteTutorial, which tells the
 * host, forgets the script and lowers the screen model's running flag. Steps and callbacks hold
 * the launcher weakly and the screen by engine reference, so both are looked up again when needed.
 */
#include "tutorial/island_tutorial_launcher.h"

#include <exception>
#include <utility>

#include "host_link/bridge/bridge_holder.h"
#include "island/screens/island_ui_view.h"
#include "platform/async/task.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"
#include "tutorial/scripts/script_steps.h"
#include "tutorial/tutorial10.h"
#include "tutorial/tutorial11.h"
#include "tutorial/tutorial13.h"
#include "tutorial/tutorial2.h"
#include "tutorial/tutorial_manager.h"

namespace Mirelo::Tutorial {

namespace {

constexpr const char* kPrefix = "[IslandTutorialLauncher :] ";

using View = IslandScene::IslandUIView;
using Step = View::Step;

}  // namespace

IslandTutorialLauncher::IslandTutorialLauncher(TutorialManager& manager, DIContainer* container)
    : _manager(manager),
      _container(container),
      _bridgeHolder(ScriptSteps::From<Bridge::BridgeHolder>(container)) {}

void IslandTutorialLauncher::Attach(View& view) {
    // The view keeps the steps and may call them after the launcher is gone, hence the weak
    // pointer. Without a shared owner weak_from_this() is empty, and the steps would pass without
    // running a script.
    std::weak_ptr<IslandTutorialLauncher> weak = weak_from_this();
    Engine::Ref<View> ref(&view);
    DIContainer* container = _container;
    // A step that builds its script for the screen when it runs.
    auto step = [weak, ref](auto make) -> Step {
        // `make` runs on every call of the step, so a repeated entry gets a fresh script object;
        // whether it may run is decided later, in StartTutorial.
        return [weak, ref, make]() -> Rx::Observable<Rx::Unit> {
            std::shared_ptr<IslandTutorialLauncher> self = weak.lock();
            View* v = ref.Get();
            if (!self || !v) return Rx::Return(Rx::unit);
            return self->StartTutorial(*v, make(*v));
        };
    };
    if (!view.steps.storyTutorial)
        view.steps.storyTutorial = step([container](View& v) -> std::shared_ptr<TutorialScript> {
            // A screen without a model still gets its script, with a null story.
            IslandScene::IslandUIViewModel* model = v.viewModel();
            return std::make_shared<Tutorial2>(&v, model ? model->storyTutorial : nullptr,
                                               container);
        });
    if (!view.steps.islandTutorials)
        view.steps.islandTutorials = [weak, ref, container]() -> Rx::Observable<Rx::Unit> {
            std::shared_ptr<IslandTutorialLauncher> self = weak.lock();
            View* v = ref.Get();
            if (!self || !v) return Rx::Return(Rx::unit);
            auto tutorial10 = std::make_shared<Tutorial10>(v, container);
            // The unit says only that the screen may go on: it comes for a script that ended, was
            // finished before, was refused or was dropped. The continuation therefore asks for the
            // saved progress itself.
            return self->StartTutorial(*v, tutorial10)
                .Take(1)
                .SelectMany([weak, ref, container, tutorial10](const Rx::Unit&) {
                    // Tutorial10 may have run for a long time, so the launcher and the screen are
                    // looked up afresh rather than kept from the step's start.
                    std::shared_ptr<IslandTutorialLauncher> launcher = weak.lock();
                    View* screen = ref.Get();
                    // Only after Tutorial10 has ended: one still running for
                    // an earlier screen keeps Tutorial11 back.
                    if (!launcher || !screen || !launcher->IsFinished(*tutorial10))
                        return Rx::Return(Rx::unit);
                    return launcher->StartTutorial(
                        *screen, std::make_shared<Tutorial11>(screen, container));
                });
        };
    if (!view.steps.shareTutorial)
        view.steps.shareTutorial = step([container](View& v) -> std::shared_ptr<TutorialScript> {
            return std::make_shared<Tutorial13>(&v, container);
        });
}

Rx::Observable<Rx::Unit> IslandTutorialLauncher::StartTutorial(View& view,
                                                               std::shared_ptr<TutorialScript> script) {
    std::weak_ptr<IslandTutorialLauncher> weak = weak_from_this();
    Engine::Ref<View> ref(&view);
    // Deferred, so the progress check and the activation happen at subscription, and a stream
    // nobody subscribes to starts nothing.
    return Rx::Defer([weak, ref, script]() -> Rx::Observable<Rx::Unit> {
        std::shared_ptr<IslandTutorialLauncher> self = weak.lock();
        if (!self || !script) return Rx::Return(Rx::unit);
        const std::string name = script->name;
        try {
            if (self->_manager.IsScriptFinished(*script).Result()) return Rx::Return(Rx::unit);
        } catch (...) {
            // An unreadable record: the engine would refuse the script too.
            Engine::Log::Exception(std::current_exception(),
                                   std::string(kPrefix) + "progress of " + name);
            return Rx::Return(Rx::unit);
        }
        // Stored before the activation, because the end callback can already run inside Activate
        // and erases the entry by name; stored afterwards, an ended script would stay in the map.
        self->_tutorialScriptDict[name] = script;
        Async::TaskCompletionSource<> ended;
        bool started = false;
        try {
            started = self->_manager
                          .Activate(script,
                                    [weak, ref, name, ended] {
                                        if (auto launcher = weak.lock())
                                            launcher->CompleteTutorial(ref, name);
                                        // Outside the launcher check: the stream has to emit even
                                        // when the launcher died during the run.
                                        ended.TrySetResult();
                                    })
                          .Result();
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   std::string(kPrefix) + "activation of " + name);
        }
        if (!started) {
            Engine::Log::Warning(std::string(kPrefix) + name + " does not run again");
            self->_tutorialScriptDict.erase(name);
            return Rx::Return(Rx::unit);
        }
        // A script whose phases all ended at once has ended already.
        if (!ended.task().IsCompleted())
            if (IslandScene::IslandUIViewModel* model = ref.Get() ? ref->viewModel() : nullptr)
                model->isTutorialRunning = true;
        return Rx::FromTask(ended.task()).Catch([name](const Rx::Error& error) {
            // The engine let go of the script before its end (a reset).
            Engine::Log::Exception(error, std::string(kPrefix) + name + " was dropped");
            return Rx::Return(Rx::unit);
        });
    });
}

// StartTutorial does not use this for its own check: there an unreadable record must stop the
// script, while false would let it start. Here false holds Tutorial11 back.
bool IslandTutorialLauncher::IsFinished(TutorialScript& script) {
    try {
        return _manager.IsScriptFinished(script).Result();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string(kPrefix) + "progress of " + script.name);
        return false;
    }
}

void IslandTutorialLauncher::CompleteTutorial(const Engine::Ref<View>& view,
                                              const std::string& name) {
    // A failing host call is contained here, so that the entry is still erased, the flag still
    // lowered and the caller's stream still completed.
    try {
        if (Bridge::BridgeHolder* holder = _bridgeHolder.Value())
            holder->host().CompleteTutorial(name);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "host");
    }
    _tutorialScriptDict.erase(name);
    if (IslandScene::IslandUIViewModel* model = view.Get() ? view->viewModel() : nullptr)
        model->isTutorialRunning = false;
}

}  // namespace Mirelo::Tutorial
