/*
 * Maps typed getters and setters onto string and int preferences, looking the store up again on
 * each call. Getters separate three cases: a missing key gives the default silently, a value of
 * the wrong kind gives it with a warning, and a good value is returned. The store has no type
 * query here, so the kind is found by reading twice with different fallbacks. Setters change the
 * store, and Save is the separate step that flushes it.
 */
#include "core/preferences/player_prefs_manager.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/runtime.h"

namespace Mirelo {

namespace {

Engine::PlayerPrefs& Prefs() {
    return Engine::Runtime::Current().prefs();
}

// Nothing is rewritten after the warning, so a value that stays wrong warns again at the next
// read.
void WarnDefault(const char* key, std::string_view why) {
    Engine::Log::Warning(std::string("[PlayerPrefsManager :] \"") + key + "\" " + std::string(why) +
                         "; reading its default");
}

// The stored string; none when the key is missing or holds another kind (warned).
std::optional<std::string> StoredString(const char* key) {
    auto& prefs = Prefs();
    if (!prefs.HasKey(key)) return std::nullopt;
    // Two different fallbacks tell a stored string from a value of another kind.
    std::string value = prefs.GetString(key, "a");
    // A stored "a" comes back as "a" from both reads and is kept. A stored int gives "a" and then
    // "b", the two fallbacks, which shows that no string is there.
    if (value == "a" && prefs.GetString(key, "b") == "b") {
        WarnDefault(key, "does not hold a string");
        return std::nullopt;
    }
    return value;
}

std::string ReadString(const char* key, const char* fallback) {
    return StoredString(key).value_or(fallback);
}

std::optional<int64_t> ParseDecimalLong(std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: "12abc" stops at the "a", and a number too large
    // for int64_t sets an error. Leading spaces fail too, since from_chars does not skip them.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int64_t PlayerPrefsManager::LastWeeklyReviewTime() const {
    const char* key = Keys::LAST_WEEKLY_REIVEW_TIME;
    auto text = StoredString(key);
    if (!text) return 0;
    if (auto value = ParseDecimalLong(*text)) return *value;
    WarnDefault(key, "is not a decimal long (\"" + *text + "\")");
    return 0;
}

void PlayerPrefsManager::SetLastWeeklyReviewTime(int64_t value) {
    Prefs().SetString(Keys::LAST_WEEKLY_REIVEW_TIME, std::to_string(value));
}

std::string PlayerPrefsManager::ShowedQuotes() const {
    return ReadString(Keys::SHOWED_QUOTES, "");
}

void PlayerPrefsManager::SetShowedQuotes(const std::string& value) {
    Prefs().SetString(Keys::SHOWED_QUOTES, value);
}

std::string PlayerPrefsManager::IslandShareShowed() const {
    return ReadString(Keys::ISLAND_SHARE_SHOWED, "");
}

void PlayerPrefsManager::SetIslandShareShowed(const std::string& value) {
    Prefs().SetString(Keys::ISLAND_SHARE_SHOWED, value);
}

std::string PlayerPrefsManager::LastActiveVersion() const {
    return ReadString(Keys::LAST_ACTIVE_VERSION, "0.0.0");
}

void PlayerPrefsManager::SetLastActiveVersion(const std::string& value) {
    Prefs().SetString(Keys::LAST_ACTIVE_VERSION, value);
}

int PlayerPrefsManager::CurrentMascotOutfit() const {
    const char* key = Keys::CURRENT_MASCOT_OUTFIT;
    auto& prefs = Prefs();
    if (!prefs.HasKey(key)) return 0;
    int value = prefs.GetInt(key, 0);
    // The same two-read test for ints: a stored 0 gives 0 twice and is valid, while a stored
    // string gives 0 and then 1, the fallbacks.
    if (value == 0 && prefs.GetInt(key, 1) == 1) {
        WarnDefault(key, "does not hold an int");
        return 0;
    }
    return value;
}

void PlayerPrefsManager::SetCurrentMascotOutfit(int value) {
    Prefs().SetInt(Keys::CURRENT_MASCOT_OUTFIT, value);
}

void PlayerPrefsManager::Save() {
    Prefs().Save();
}

void PlayerPrefsManager::ClearPlayerPrefs() {
    auto& prefs = Prefs();
    // Deletion follows this list, so a key added to Keys but not to All would survive a clear.
    for (const char* key : Keys::All)
        prefs.DeleteKey(key);
}

}  // namespace Mirelo
