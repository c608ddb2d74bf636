#include "tutorial/tutorial_script.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace Mirelo::Tutorial {

namespace {

// Script name -> full class name of the script type that used it first.
std::mutex& UsedNamesMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, std::string, std::less<>>& UsedNames() {
    static std::map<std::string, std::string, std::less<>> names;
    return names;
}

std::string ClaimName(const std::type_info& scriptType, std::string name) {
    const std::string className = Engine::TypeName(scriptType);
    std::lock_guard lock(UsedNamesMutex());
    auto [it, inserted] = UsedNames().try_emplace(name, className);
    if (!inserted && it->second != className) throw ScriptNameNotUniqueException(name);
    return name;
}

bool Pending(const Async::Task<>& task) {
    return task.valid() && !task.IsCompleted();
}

// The engine goes on after a failed phase; the log keeps what went wrong.
void LogPhaseError(const std::string& script, int index, const std::exception_ptr& error) {
    Engine::Log::Warning("[TutorialManager] " + script + " phase " + std::to_string(index) +
                         " ended with an error: " + Engine::Log::Describe(error));
}

}  // namespace

TutorialScript::TutorialScript(const std::type_info& scriptType, std::string name)
    : name(ClaimName(scriptType, std::move(name))) {}

int TutorialScript::NumberOfPhases() {
    if (!_numberOfPhases) _numberOfPhases = static_cast<int>(GetAllPhases().size());
    return *_numberOfPhases;
}

Async::Routine TutorialScript::Start(int from, int to, PhaseCallback callback) {
    std::vector<Phase> phases = GetAllPhases();
    int index = 1;
    for (Phase& phase : phases) {
        if (index > to) break;
        if (index >= from) {
            _currentStep = index;
            Async::Task<> running;
            try {
                if (phase) running = phase();
            } catch (...) {
                // A phase that throws instead of failing its task is over too.
                LogPhaseError(name, index, std::current_exception());
            }
            while (Pending(running))
                co_yield Async::NextFrame{};
            if (running.IsFaulted()) LogPhaseError(name, index, running.Error());
        }
        Async::Task<> saving;
        try {
            if (callback) saving = callback(index);
        } catch (...) {
            // A save that cannot be made does not hold the script.
        }
        while (Pending(saving))
            co_yield Async::NextFrame{};
        ++index;
    }
}

}  // namespace Mirelo::Tutorial
