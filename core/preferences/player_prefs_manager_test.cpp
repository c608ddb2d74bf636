/*
 * Checks the preferences wrapper from both sides, writing through the manager and reading the raw
 * store, and the other way round. The fixture's runtime supplies the store that the manager finds
 * through Runtime::Current(). Log captures tell a silent default from one that was warned about.
 * The last test builds its own runtimes over one file to check that values persist.
 */
#include "core/preferences/player_prefs_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/runtime.h"

namespace {

using Mirelo::PlayerPrefsManager;
using Keys = PlayerPrefsManager::Keys;

class PlayerPrefsManagerTest : public testing::Test {
  protected:
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    // Bound to the runtime's store, so rt must stay declared before it.
    Engine::PlayerPrefs& prefs = rt.prefs();
    PlayerPrefsManager manager;
};

TEST_F(PlayerPrefsManagerTest, FreshInstallReadsTheDefaults) {
    Engine::LogCapture log;
    EXPECT_EQ(manager.LastActiveVersion(), "0.0.0");
    EXPECT_EQ(manager.LastWeeklyReviewTime(), 0);
    EXPECT_EQ(manager.CurrentMascotOutfit(), 0);
    EXPECT_EQ(manager.ShowedQuotes(), "");
    EXPECT_EQ(manager.IslandShareShowed(), "");
    // A missing key is the normal state of a new install and must not warn.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

TEST_F(PlayerPrefsManagerTest, WritesGoUnderTheirKeys) {
    manager.SetLastActiveVersion("2.9.1");
    manager.SetShowedQuotes("0,3,4");
    manager.SetIslandShareShowed("1,2");
    manager.SetCurrentMascotOutfit(12);
    manager.SetLastWeeklyReviewTime(1717171717);

    // Literal key names are used here instead of Keys, so renaming a stored key, which would
    // orphan values already saved on devices, fails this test.
    EXPECT_EQ(prefs.GetString("LastActiveVersion"), "2.9.1");
    EXPECT_EQ(prefs.GetString("showed_quotes"), "0,3,4");
    EXPECT_EQ(prefs.GetString("island_share_showed"), "1,2");
    EXPECT_EQ(prefs.GetInt("current_mascot_outfit"), 12);
    // The time is stored as text, so it is read with GetString, unlike the outfit id above.
    EXPECT_EQ(prefs.GetString("last_weekly_review_time"), "1717171717");

    EXPECT_EQ(manager.LastActiveVersion(), "2.9.1");
    EXPECT_EQ(manager.ShowedQuotes(), "0,3,4");
    EXPECT_EQ(manager.IslandShareShowed(), "1,2");
    EXPECT_EQ(manager.CurrentMascotOutfit(), 12);
}

TEST_F(PlayerPrefsManagerTest, WeeklyReviewTimeRoundTripsAnyLong) {
    // Covers zero, a negative value and both ends of the range, where a narrower type on the way
    // would lose digits.
    for (int64_t value : {int64_t{0}, int64_t{-5}, std::numeric_limits<int64_t>::max(),
                          std::numeric_limits<int64_t>::min()}) {
        manager.SetLastWeeklyReviewTime(value);
        EXPECT_EQ(prefs.GetString(Keys::LAST_WEEKLY_REIVEW_TIME), std::to_string(value));
        EXPECT_EQ(manager.LastWeeklyReviewTime(), value);
    }
}

TEST_F(PlayerPrefsManagerTest, WeeklyReviewTimeThatIsNotADecimalLongReadsZero) {
    // In order: no digits, empty, trailing letters, a leading space, a fraction that stops at the
    // dot, and a number beyond the int64_t maximum of about 9.2e18.
    for (const char* stored : {"abc", "", "12abc", " 12", "1.5", "99999999999999999999"}) {
        SCOPED_TRACE(stored);
        Engine::LogCapture log;
        prefs.SetString(Keys::LAST_WEEKLY_REIVEW_TIME, stored);
        EXPECT_EQ(manager.LastWeeklyReviewTime(), 0);
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "last_weekly_review_time"));
    }
}

TEST_F(PlayerPrefsManagerTest, ValueOfAnotherKindReadsItsDefault) {
    Engine::LogCapture log;
    prefs.SetInt(Keys::LAST_WEEKLY_REIVEW_TIME, 1717171717);
    prefs.SetInt(Keys::LAST_ACTIVE_VERSION, 3);
    // The text "4" is not converted: the outfit must read 0, not 4.
    prefs.SetString(Keys::CURRENT_MASCOT_OUTFIT, "4");
    prefs.SetFloat(Keys::SHOWED_QUOTES, 1.5f);

    EXPECT_EQ(manager.LastWeeklyReviewTime(), 0);
    EXPECT_EQ(manager.LastActiveVersion(), "0.0.0");
    EXPECT_EQ(manager.CurrentMascotOutfit(), 0);
    EXPECT_EQ(manager.ShowedQuotes(), "");
    // Four getters each met a wrong kind, and each must warn exactly once although it reads the
    // store twice.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 4u);
}

TEST_F(PlayerPrefsManagerTest, StoredValuesEqualToAKindProbeAreNotMistakenForOtherKinds) {
    Engine::LogCapture log;
    // Here 0 and "a" equal the first fallbacks of the int and string probes, so the second read
    // has to tell them apart from a wrong kind. "b" equals the second string fallback but already
    // passes at the first read.
    manager.SetCurrentMascotOutfit(0);
    manager.SetShowedQuotes("a");
    manager.SetIslandShareShowed("b");
    EXPECT_EQ(manager.CurrentMascotOutfit(), 0);
    EXPECT_EQ(manager.ShowedQuotes(), "a");
    EXPECT_EQ(manager.IslandShareShowed(), "b");
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

TEST_F(PlayerPrefsManagerTest, ClearDeletesOnlyItsOwnKeys) {
    manager.SetLastActiveVersion("3.0.0");
    manager.SetShowedQuotes("1");
    manager.SetIslandShareShowed("2");
    manager.SetCurrentMascotOutfit(5);
    manager.SetLastWeeklyReviewTime(99);
    // A key outside Keys, to show that clearing does not wipe the whole store.
    prefs.SetString("other_component_key", "kept");

    manager.ClearPlayerPrefs();

    for (const char* key : Keys::All)
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_EQ(prefs.GetString("other_component_key"), "kept");
    EXPECT_EQ(manager.LastActiveVersion(), "0.0.0");
    EXPECT_EQ(manager.LastWeeklyReviewTime(), 0);
}

TEST(PlayerPrefsManager, SavedValuesSurviveANewRuntime) {
    const std::string path = Engine::MakeTempDirectory("prefs-manager") + "/prefs.json";
    Engine::ManualClock clock;
    // Created before any runtime exists, and used with two in turn, which works because the
    // manager keeps no reference to a store.
    PlayerPrefsManager manager;
    {
        // The inner scope ends this runtime before the next one opens the same file, so the values
        // read later must come from disk.
        Engine::Runtime rt({.clock = &clock, .playerPrefsPath = path});
        manager.SetLastActiveVersion("2.10.0");
        manager.SetLastWeeklyReviewTime(1700000000);
        manager.SetCurrentMascotOutfit(3);
        manager.Save();
        // Save itself reached the file, not only the runtime's teardown.
        Engine::PlayerPrefs onDisk(path);
        EXPECT_EQ(onDisk.GetString(Keys::LAST_ACTIVE_VERSION), "2.10.0");
    }
    Engine::Runtime rt({.clock = &clock, .playerPrefsPath = path});
    EXPECT_EQ(manager.LastActiveVersion(), "2.10.0");
    EXPECT_EQ(manager.LastWeeklyReviewTime(), 1700000000);
    EXPECT_EQ(manager.CurrentMascotOutfit(), 3);
}

}  // namespace
