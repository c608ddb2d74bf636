// TutorialManager: runs the tutorial scripts and keeps their saved progress.
//
// Activate runs a script as a routine on the hidden "TutorialDispatcher"
// object (it survives scene loads), one step per frame at most: phases run
// strictly one after another and, after each, the phase's index is saved in
// the script's TutorialProgress record ("Mirelo.Tutorial.TutorialProgress/
// <id>.json", id = GetIdFromString of the name). A script resumes from its
// saved index, so the phase that was running when it stopped runs again. A
// script is run at most once per process (until Reset), and a finished one
// not at all.
//
// The record holds the index of the last finished phase; a script has
// finished when it reaches the script's phase count. The host can mark a
// script finished (stored as 2147483647) or not started (0).
//
// The repository does its file work before it returns, so every task here is
// complete when the call returns (Activate included: the first phase of the
// run is already invoked). Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/startup/i_tutorial_manager.h"
#include "foundation/save_system/json_repository.h"
#include "platform/async/routine.h"
#include "platform/async/task.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "tutorial/tutorial_progress.h"
#include "tutorial/tutorial_script.h"

namespace Mirelo::Tutorial {

class TutorialManager : public ITutorialManager {
  public:
    // The step stored for a script the host marks finished; also the open end
    // of an activation window.
    static constexpr int kFinishedStep = 2147483647;

    // The phases of a run: from `startFrom` to `endAt`, both 1-based and
    // inclusive. 0 or less in `startFrom` means the saved step, in `endAt`
    // the last phase.
    struct ActivationConfig {
        int startFrom = 0;
        int endAt = 0;
        static constexpr ActivationConfig Default() { return {0, 0}; }
    };

    // The component the scripts' routines run on; it has no behaviour of its
    // own. One at a time: a second one destroys its own object on wake-up.
    class Dispatcher final : public Engine::Component {
      public:
        // The dispatcher, made on an object named "TutorialDispatcher" when
        // there is none. Needs a runtime.
        static Dispatcher& Instance();
        // The dispatcher when one exists; null otherwise.
        static Dispatcher* Existing();
        // Stops its routines, forgets it and destroys its object.
        void Dispose();

        void Awake() override;

      private:
        static Engine::Ref<Dispatcher> _instance;
    };

    // The repository's folder is fixed here, so the persistent-data path must
    // be stored first.
    TutorialManager();
    // Disposes the dispatcher, which ends every running script.
    ~TutorialManager() override;
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    // The sum over the name's UTF-16 units c_i of ((c_i * 31) XOR (n - 1 - i)),
    // with wrap-around in 32 bits; 0 for the empty name.
    static int GetIdFromString(std::string_view name);

    // Starts the script: true when started; false when refused (already
    // activated in this process, or finished), and nothing else happens then.
    // The callback runs once, on the main thread, after the run's last phase
    // and PostAction. Fails, starting nothing, when the stored record cannot
    // be read.
    Async::Task<bool> Activate(std::shared_ptr<TutorialScript> script,
                               std::function<void()> callback = {});
    Async::Task<bool> Activate(std::shared_ptr<TutorialScript> script, ActivationConfig config,
                               std::function<void()> callback);

    // Whether the saved step (0 when none) is at least the script's phase
    // count. Fails when the stored record cannot be read.
    Async::Task<bool> IsScriptFinished(TutorialScript& script);
    // Stores kFinishedStep when `isFinished`, else 0.
    Async::Task<> SetScriptIsFinished(const std::string& name, bool isFinished) override;
    // Forgets every activated script, stops every running one at once (a
    // phase already started is left to itself; nothing is saved after it and
    // no callback runs) and deletes every saved record.
    Async::Task<> Reset() override;

    // Whether a script of that name was activated since the last Reset.
    bool HasRun(const TutorialScript& script) const;

    // ITutorialManager: the first home script, built without a home view.
    std::string FirstHomeTutorialName() const override;
    Async::Task<bool> IsFirstHomeTutorialFinished() override;

  private:
    struct State {
        SaveSystem::JsonRepository<TutorialProgress> repository;
        // Script name -> script; the entry stays, empty, when its run ends.
        std::map<std::string, std::shared_ptr<TutorialScript>, std::less<>> runningScripts;
    };

    Async::Task<ActivationConfig> ProcessedConfigForScript(ActivationConfig config,
                                                           TutorialScript& script);
    static Async::Routine ExecuteScript(std::weak_ptr<State> state,
                                        std::shared_ptr<TutorialScript> script,
                                        ActivationConfig config, std::function<void()> callback);
    Async::Task<int> LastExecutedPhaseIndexOfScript(TutorialScript& script);
    Async::Task<> UpdateTutorialProgress(const std::string& name, int step);
    static Async::Task<> UpdateTutorialProgress(State& state, const std::string& name, int step);

    // Held weakly by the running routines: one that outlives the manager does
    // nothing more.
    std::shared_ptr<State> _state;
};

}  // namespace Mirelo::Tutorial
