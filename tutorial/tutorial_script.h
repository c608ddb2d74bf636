// TutorialScript: the base of the tutorial scripts. A script is a uniquely
// named, ordered list of asynchronous phases; its name is what the host and
// the screens exchange and what its saved progress is keyed by.
//
//   class Tutorial2 : public TutorialScript {
//     public:
//       Tutorial2() : TutorialScript(typeid(Tutorial2), "Tutorial_2") {}
//       std::vector<Phase> GetAllPhases() override {
//           return {[this] { return ShowPages(); }, [this] { return CompleteGoal(); }};
//       }
//   };
//
// A phase's index is its 1-based position in GetAllPhases(). Making the list
// only makes the functions; a phase runs when its function is called, and
// its task (usually already running) says when it is over. A phase that
// fails, or whose function throws, counts as over.
//
// A name belongs to the first script class that used it in this process:
// building another class under the same name throws
// ScriptNameNotUniqueException, building the same class again is fine.
// Main thread.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/async/routine.h"
#include "platform/async/task.h"

namespace Mirelo::Tutorial {

class ScriptNameNotUniqueException : public std::runtime_error {
  public:
    explicit ScriptNameNotUniqueException(const std::string& name)
        : std::runtime_error("The name(" + name + ") is not unique") {}
};

class TutorialScript {
  public:
    using Phase = std::function<Async::Task<>()>;
    // Saves the index of a phase that has ended (or was skipped).
    using PhaseCallback = std::function<Async::Task<>(int index)>;

    virtual ~TutorialScript() = default;
    TutorialScript(const TutorialScript&) = delete;
    TutorialScript& operator=(const TutorialScript&) = delete;

    virtual std::vector<Phase> GetAllPhases() = 0;
    // Runs once after the last phase of a run.
    virtual void PostAction() {}
    // Nobody will run the script any further (its manager is gone or reset):
    // lets go of what a waiting phase holds, so that phase and the script
    // are freed instead of keeping each other alive. Main thread only.
    virtual void Abandon() {}

    // The size of GetAllPhases(), counted on first use and kept.
    int NumberOfPhases();

    // The phase runner: walks the phases in order; those with an index in
    // [from, to] run one after another, each followed by callback(index);
    // those below `from` only get callback(index); it stops after `to`. It
    // pauses a frame only while a phase or a save has not completed, so
    // phases that complete at once run within one step.
    Async::Routine Start(int from, int to, PhaseCallback callback);

    // The index of the phase that runs, or ran last; 0 before any.
    int currentStep() const { return _currentStep; }

    const std::string name;

  protected:
    // `scriptType` is the concrete class (typeid of the subclass), which owns
    // the name from then on.
    TutorialScript(const std::type_info& scriptType, std::string name);

  private:
    int _currentStep = 0;
    std::optional<int> _numberOfPhases;
};

}  // namespace Mirelo::Tutorial
