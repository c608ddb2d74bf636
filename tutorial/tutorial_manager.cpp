#include "tutorial/tutorial_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if ((lead >> 5) == 0x6) {
            length = 2, code = lead & 0x1F;
        } else if ((lead >> 4) == 0xE) {
            length = 3, code = lead & 0x0F;
        } else if ((lead >> 3) == 0x1E) {
            length = 4, code = lead & 0x07;
        }
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next >> 6) == 0x2;
            code = (code << 6) | (next & 0x3F);
        }
        if (!whole) {
            units.push_back(lead);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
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

TutorialManager::TutorialManager() = default;

int TutorialManager::GetIdFromString(std::string_view name) {
    const std::vector<char16_t> units = Utf16Units(name);
    const auto n = static_cast<uint32_t>(units.size());
    uint32_t id = 0;
    for (uint32_t i = 0; i < n; ++i)
        id += (static_cast<uint32_t>(units[i]) * 31u) ^ (n - 1 - i);
    return static_cast<int32_t>(id);
}

Async::Task<bool> TutorialManager::IsScriptFinished(const TutorialScript& script) {
    const int phases = script.NumberOfPhases();
    int step = co_await LastExecutedPhaseIndexOfScript(script);
    co_return step >= phases;
}

Async::Task<> TutorialManager::SetScriptIsFinished(const std::string& name, bool isFinished) {
    return UpdateTutorialProgress(name, isFinished ? kFinishedStep : 0);
}

Async::Task<> TutorialManager::Reset() {
    _runningScripts.clear();
    return _repository.Clear();
}

bool TutorialManager::HasRun(const TutorialScript& script) const {
    return _runningScripts.contains(script.name);
}

std::string TutorialManager::FirstHomeTutorialName() const {
    return Tutorial1::kName;
}

Async::Task<bool> TutorialManager::IsFirstHomeTutorialFinished() {
    Tutorial1 script;
    co_return co_await IsScriptFinished(script);
}

Async::Task<int> TutorialManager::LastExecutedPhaseIndexOfScript(const TutorialScript& script) {
    std::optional<TutorialProgress> stored = co_await _repository.Get(GetIdFromString(script.name));
    co_return stored ? stored->currentStep : 0;
}

Async::Task<> TutorialManager::UpdateTutorialProgress(const std::string& name, int step) {
    // The repository's merge takes the step into a stored record (a lower
    // step overwrites a higher one) and writes a new record otherwise; an
    // unreadable stored record is set aside rather than failing every save.
    TutorialProgress record(GetIdFromString(name), step);
    return _repository.Update(record);
}

}  // namespace Mirelo::Tutorial
