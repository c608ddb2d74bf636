// TutorialManager: the tutorial scripts' saved progress, one TutorialProgress
// record per script in "Mirelo.Tutorial.TutorialProgress/<id>.json", keyed
// by GetIdFromString of the script's name, and the table of the scripts
// activated while the module runs.
//
// The record holds the index of the last finished phase; a script has
// finished when it reaches the script's phase count. The host can mark a
// script finished (stored as 2147483647) or not started (0).
//
// The repository does its file work before it returns, so every task here is
// complete when the call returns. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/startup/i_tutorial_manager.h"
#include "foundation/save_system/json_repository.h"
#include "platform/async/task.h"
#include "tutorial/tutorial_progress.h"
#include "tutorial/tutorial_script.h"

namespace Mirelo::Tutorial {

class TutorialManager : public ITutorialManager {
  public:
    // The step stored for a script the host marks finished.
    static constexpr int kFinishedStep = 2147483647;

    // The repository's folder is fixed here, so the persistent-data path must
    // be stored first.
    TutorialManager();
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    // The sum over the name's UTF-16 units c_i of ((c_i * 31) XOR (n - 1 - i)),
    // with wrap-around in 32 bits; 0 for the empty name.
    static int GetIdFromString(std::string_view name);

    // Whether the saved step (0 when none) is at least the script's phase
    // count. Fails when the stored record cannot be read.
    Async::Task<bool> IsScriptFinished(const TutorialScript& script);
    // Stores kFinishedStep when `isFinished`, else 0.
    Async::Task<> SetScriptIsFinished(const std::string& name, bool isFinished) override;
    // Empties the table of activated scripts and deletes every saved record.
    Async::Task<> Reset() override;

    // Whether a script of that name was activated since the last Reset.
    bool HasRun(const TutorialScript& script) const;

    // ITutorialManager: the first home script, built without a home view.
    std::string FirstHomeTutorialName() const override;
    Async::Task<bool> IsFirstHomeTutorialFinished() override;

  private:
    Async::Task<int> LastExecutedPhaseIndexOfScript(const TutorialScript& script);
    Async::Task<> UpdateTutorialProgress(const std::string& name, int step);

    SaveSystem::JsonRepository<TutorialProgress> _repository;
    std::map<std::string, std::shared_ptr<TutorialScript>, std::less<>> _runningScripts;
};

}  // namespace Mirelo::Tutorial
