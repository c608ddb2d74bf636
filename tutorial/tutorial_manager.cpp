/*
 * Starts tutorial scripts, drives them frame by frame and stores how far each one came. Activate
 * checks the in-memory table, then the stored step, works out the window of phases and hands
 * ExecuteScript to the dispatcher as a routine. That routine steps the script, which reports each
 * index back through a lambda that saves it under the id hashed from the script's name. Table and
 * repository live in one shared state that routines hold weakly, while the dispatcher is a single
 * static instance used by all managers.
 */
#include "tutorial/tutorial_manager.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "tutorial/tutorial1.h"

namespace Mirelo::Tutorial {

namespace {

// The name's UTF-16 code units. A byte that does not start a whole UTF-8
// sequence counts as one unit, so every name gets an id.
std::vector<char16_t> Utf16Units(std::string_view text) {
    std::vector<char16_t> units;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t code = 0;
        // The lead byte's top bits give the sequence length and its low bits start the code. For
        // C3 A9, 0xC3 >> 5 is 6, so the length is 2 and the code starts as 3; the next byte adds
        // 0x29, giving (3 << 6) | 0x29 = 0xE9.
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if ((lead >> 5) == 0x6) {
            length = 2, code = lead & 0x1F;
        } else if ((lead >> 4) == 0xE) {
            length = 3, code = lead & 0x0F;
        } else if ((lead >> 3) == 0x1E) {
            length = 4, code = lead & 0x07;
        }
        // A stray continuation byte leaves the length at 0, and a sequence cut off by the end of
        // the text fails the second test.
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next >> 6) == 0x2;
            code = (code << 6) | (next & 0x3F);
        }
        if (!whole) {
            // One byte is consumed here, not the supposed length, so the bytes after it are judged
            // afresh.
            units.push_back(lead);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, make 0xD83D and its lower ten,
            // 0x200, make 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return units;
}

}  // namespace

Engine::Ref<TutorialManager::Dispatcher> TutorialManager::Dispatcher::_instance;

TutorialManager::Dispatcher& TutorialManager::Dispatcher::Instance() {
    if (Dispatcher* existing = Existing()) return *existing;
    Engine::GameObject& go = Engine::GameObject::Create("TutorialDispatcher");
    Dispatcher& dispatcher = go.AddComponent<Dispatcher>();
    // Awake normally registers the new component during AddComponent, so this is the fallback when
    // it did not run.
    if (!_instance) {
        // Not woken (no live scene to wake in): it is the dispatcher anyway.
        Engine::Object::DontDestroyOnLoad(&go);
        _instance = &dispatcher;
    }
    return *_instance;
}

TutorialManager::Dispatcher* TutorialManager::Dispatcher::Existing() {
    return _instance.Get();
}

void TutorialManager::Dispatcher::Awake() {
    if (!_instance) {
        Engine::Object::DontDestroyOnLoad(&gameObject());
        _instance = this;
    } else if (_instance.Get() != this) {
        Engine::Object::Destroy(&gameObject());
    }
}

void TutorialManager::Dispatcher::Dispose() {
    // Forgotten first, so Existing gives null at once and Instance can make a new dispatcher while
    // the old object waits to be destroyed.
    if (_instance.Get() == this) _instance = nullptr;
    // At once: the object itself goes only at the end of the frame.
    StopAllRoutines();
    Engine::Object::Destroy(&gameObject());
}

TutorialManager::TutorialManager() : _state(std::make_shared<State>()) {}

// Scripts and dispatcher are touched on the main thread alone. Elsewhere the state simply goes
// away, and the routines find their weak pointer expired. The dispatcher is shared, so ending one
// manager also stops routines that another one started.
TutorialManager::~TutorialManager() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    const bool onMainThread = runtime && runtime->loop().IsMainThread();
    if (onMainThread && _state)
        for (auto& [name, script] : _state->runningScripts)
            if (script) script->Abandon();
    Dispatcher* dispatcher = Dispatcher::Existing();
    if (!dispatcher) return;
    if (onMainThread) {
        dispatcher->Dispose();
    } else {
        Engine::Log::Warning(
            "[TutorialManager] destroyed off the main thread; its scripts stop by themselves");
    }
}

// For "abc", n is 3 and the terms are 3007 ^ 2 = 3005, 3038 ^ 1 = 3039 and 3069 ^ 0 = 3069,
// together 9113. The sum is unsigned so that overflow wraps with a defined result.
int TutorialManager::GetIdFromString(std::string_view name) {
    const std::vector<char16_t> units = Utf16Units(name);
    const auto n = static_cast<uint32_t>(units.size());
    uint32_t id = 0;
    for (uint32_t i = 0; i < n; ++i)
        id += (static_cast<uint32_t>(units[i]) * 31u) ^ (n - 1 - i);
    return static_cast<int32_t>(id);
}

Async::Task<bool> TutorialManager::Activate(std::shared_ptr<TutorialScript> script,
                                            std::function<void()> callback) {
    return Activate(std::move(script), ActivationConfig::Default(), std::move(callback));
}

Async::Task<bool> TutorialManager::Activate(std::shared_ptr<TutorialScript> script,
                                            ActivationConfig config,
                                            std::function<void()> callback) {
    if (!script) throw std::invalid_argument("TutorialManager::Activate: no script");
    // The table is asked first, so a name already in it is refused without reading the record.
    if (HasRun(*script)) co_return false;
    if (co_await IsScriptFinished(*script)) co_return false;
    const ActivationConfig window = co_await ProcessedConfigForScript(config, *script);
    // In the table before the first step: a run that ends within it empties
    // its own entry.
    const std::string name = script->name;
    _state->runningScripts[name] = script;
    try {
        // The routine shares ownership of the script, which therefore outlives its table entry,
        // but holds the state weakly. The name was copied beforehand because script is moved away
        // here and the handler still needs the key.
        Dispatcher::Instance().StartRoutine(
            ExecuteScript(_state, std::move(script), window, std::move(callback)));
    } catch (...) {
        // Nothing runs, so nothing holds the name.
        _state->runningScripts.erase(name);
        throw;
    }
    co_return true;
}

Async::Task<bool> TutorialManager::IsScriptFinished(TutorialScript& script) {
    const int step = co_await LastExecutedPhaseIndexOfScript(script);
    co_return step >= script.NumberOfPhases();
}

// Changes the record and not the table, so a name activated earlier stays refused until Reset even
// when it is set back to 0.
Async::Task<> TutorialManager::SetScriptIsFinished(const std::string& name, bool isFinished) {
    return UpdateTutorialProgress(name, isFinished ? kFinishedStep : 0);
}

// Records are deleted last, after the routines have stopped, so a running script cannot save a
// step behind the deletion. The dispatcher itself stays for the next activation.
Async::Task<> TutorialManager::Reset() {
    for (auto& [name, script] : _state->runningScripts)
        if (script) script->Abandon();
    _state->runningScripts.clear();
    if (Dispatcher* dispatcher = Dispatcher::Existing()) dispatcher->StopAllRoutines();
    return _state->repository.Clear();
}

// Looks for the key, not the pointer, since the entry of an ended run is null.
bool TutorialManager::HasRun(const TutorialScript& script) const {
    return _state->runningScripts.contains(script.name);
}

std::string TutorialManager::FirstHomeTutorialName() const {
    return Tutorial1::kName;
}

Async::Task<bool> TutorialManager::IsFirstHomeTutorialFinished() {
    // Built for its name and phase count. It lives in this coroutine's frame, which the co_await
    // keeps until the check that refers to it is done.
    Tutorial1 script;
    co_return co_await IsScriptFinished(script);
}

Async::Task<TutorialManager::ActivationConfig> TutorialManager::ProcessedConfigForScript(
    ActivationConfig config, TutorialScript& script) {
    // With 3 stored, the window {0, 0} becomes {3, 2147483647}; positive bounds are kept as given.
    if (config.startFrom <= 0) config.startFrom = co_await LastExecutedPhaseIndexOfScript(script);
    if (config.endAt <= 0) config.endAt = kFinishedStep;
    co_return config;
}

Async::Routine TutorialManager::ExecuteScript(std::weak_ptr<State> weakState,
                                              std::shared_ptr<TutorialScript> script,
                                              ActivationConfig config,
                                              std::function<void()> callback) {
    Async::Routine inner =
        script->Start(config.startFrom, config.endAt,
                      [weakState, name = script->name](int index) -> Async::Task<> {
                          std::shared_ptr<State> state = weakState.lock();
                          if (!state) return Async::Task<>::CompletedTask();
                          return UpdateTutorialProgress(*state, name, index);
                      });
    // Stepped by hand so that an exception can be caught here. It leaves more false, which ends
    // the loop, and PostAction and the callback still follow.
    for (;;) {
        bool more = false;
        try {
            more = inner.Step();
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   "[TutorialManager] " + script->name + " stopped");
        }
        if (!more) break;
        co_yield Async::NextFrame{};
    }
    if (weakState.expired()) co_return;
    try {
        script->PostAction();
        if (callback) callback();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[TutorialManager] " + script->name + " end");
    }
    // Locked and looked up again because the callback may have destroyed the manager or called
    // Reset.
    std::shared_ptr<State> state = weakState.lock();
    if (!state) co_return;
    if (auto it = state->runningScripts.find(script->name); it != state->runningScripts.end())
        it->second = nullptr;
}

Async::Task<int> TutorialManager::LastExecutedPhaseIndexOfScript(TutorialScript& script) {
    std::optional<TutorialProgress> stored =
        co_await _state->repository.Get(GetIdFromString(script.name));
    co_return stored ? stored->currentStep : 0;
}

Async::Task<> TutorialManager::UpdateTutorialProgress(const std::string& name, int step) {
    return UpdateTutorialProgress(*_state, name, step);
}

// Static, taking the state itself, so that a running routine can save without a pointer to the
// manager.
Async::Task<> TutorialManager::UpdateTutorialProgress(State& state, const std::string& name,
                                                      int step) {
    // The repository's merge takes the step into a stored record (a lower
    // step overwrites a higher one) and writes a new record otherwise; an
    // unreadable stored record is set aside rather than failing every save.
    TutorialProgress record(GetIdFromString(name), step);
    return state.repository.Update(record);
}

}  // namespace Mirelo::Tutorial
