// PlayerPrefsManager: the module's five device-local values in the engine's
// player preferences, read and written through typed properties. It keeps
// no state: every read and write goes to the current Runtime's preferences.
// A stored value of the wrong kind, or a time that is not a decimal long,
// reads as its default with a logged warning. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Mirelo {

class PlayerPrefsManager {
  public:
    struct Keys {
        static constexpr const char* LAST_WEEKLY_REIVEW_TIME = "last_weekly_review_time";
        static constexpr const char* SHOWED_QUOTES = "showed_quotes";
        static constexpr const char* ISLAND_SHARE_SHOWED = "island_share_showed";
        static constexpr const char* LAST_ACTIVE_VERSION = "LastActiveVersion";
        static constexpr const char* CURRENT_MASCOT_OUTFIT = "current_mascot_outfit";

        // Every key above; what ClearPlayerPrefs deletes.
        static constexpr std::array<const char*, 5> All = {LAST_WEEKLY_REIVEW_TIME, SHOWED_QUOTES,
                                                           ISLAND_SHARE_SHOWED, LAST_ACTIVE_VERSION,
                                                           CURRENT_MASCOT_OUTFIT};
    };

    // Unix seconds at which the weekly review was last shown; 0 when missing.
    // Stored as its decimal text.
    int64_t LastWeeklyReviewTime() const;
    void SetLastWeeklyReviewTime(int64_t value);

    // Weekly-review quote indices already shown, joined by ","; "" when missing.
    std::string ShowedQuotes() const;
    void SetShowedQuotes(const std::string& value);

    // Island ids whose share was already offered, joined by ","; "" when missing.
    std::string IslandShareShowed() const;
    void SetIslandShareShowed(const std::string& value);

    // The app version of the last run; "0.0.0" when missing.
    std::string LastActiveVersion() const;
    void SetLastActiveVersion(const std::string& value);

    // The mascot outfit the user picked; 0 when missing.
    int CurrentMascotOutfit() const;
    void SetCurrentMascotOutfit(int value);

    // Flushes pending preference writes to storage.
    void Save();
    // Deletes the keys of Keys and nothing else; no flush.
    void ClearPlayerPrefs();
};

}  // namespace Mirelo
