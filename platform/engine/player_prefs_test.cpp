/*
 * Checks the preferences through real files: each test writes with one PlayerPrefs and reads with
 * another, or looks at what loading does to a damaged file. The last test kills a writing process
 * at several moments and expects a complete file each time.
 */
#include "platform/engine/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/file_util.h"
#include "platform/engine/log.h"

namespace Engine {
namespace {

// Gives each test its own folder; path is declared after dir because its initialiser uses it.
struct PrefsFixture : ::testing::Test {
    std::string dir = MakeTempDirectory("prefs-test");
    std::string path = dir + "/prefs.json";
    ~PrefsFixture() override { std::filesystem::remove_all(dir); }
};

TEST_F(PrefsFixture, ValuesSurviveASaveAndReload) {
    {
        PlayerPrefs prefs(path);
        prefs.SetInt("LastActiveVersion", 3);
        prefs.SetFloat("volume", 0.25f);
        prefs.SetString("current_mascot_outfit", "outfit_2");
        prefs.Save();
    }
    // A new instance has only the file to read from, so these values must have gone through JSON
    // and back.
    PlayerPrefs again(path);
    EXPECT_EQ(again.GetInt("LastActiveVersion"), 3);
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
    EXPECT_EQ(again.GetString("current_mascot_outfit"), "outfit_2");
}

TEST_F(PrefsFixture, AKeyOfAnotherKindReadsAsTheFallback) {
    PlayerPrefs prefs(path);
    prefs.SetString("k", "text");
    EXPECT_EQ(prefs.GetInt("k", 7), 7);
    EXPECT_EQ(prefs.GetFloat("missing", 1.5f), 1.5f);
    prefs.SetInt("k", 2);  // replaces the string
    EXPECT_EQ(prefs.GetString("k", "none"), "none");
    EXPECT_EQ(prefs.GetInt("k"), 2);
}

TEST_F(PrefsFixture, DeleteAndClearReachTheFile) {
    {
        PlayerPrefs prefs(path);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.Save();
        // The first Save lowered the dirty flag, so the second one writes only because DeleteKey
        // raises it again.
        prefs.DeleteKey("a");
        prefs.Save();
    }
    {
        PlayerPrefs prefs(path);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_TRUE(prefs.HasKey("b"));
        prefs.DeleteAll();
    }  // the destructor saves
    PlayerPrefs prefs(path);
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST_F(PrefsFixture, AMalformedFileIsLoggedKeptAsideAndStartsEmpty) {
    // The text stops in the middle of a key, so the parser throws before any entry is seen.
    WriteFileAtomically(path, std::string("{\"a\": {\"type\": \"int\", \"val"));
    // Must exist before prefs, since the error is logged inside the constructor.
    LogCapture log;
    PlayerPrefs prefs(path);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(log.Contains(LogType::Error, "malformed preferences"));
    EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
}

TEST_F(PrefsFixture, AProcessKilledBetweenWritesLeavesAWholeFile) {
    for (int round = 0; round < 5; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayerPrefs prefs(path);
            // Never ends, so the child cannot return into the test runner; only the signal stops
            // it.
            for (int i = 0;; ++i) {
                prefs.SetInt("counter", i);
                // Ties the length to the counter, so values from two different saves would show:
                // counter 4097 goes with length 1.
                prefs.SetString("text", std::string(static_cast<size_t>(i % 4096), 'x'));
                prefs.Save();
            }
        }
        // Waits 20 ms in round 0 and 48 ms in round 4, so that the kill lands at different points
        // of the save loop.
        usleep(20000 + round * 7000);
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing writes while the file is read below.
        waitpid(child, &status, 0);
        LogCapture log;
        PlayerPrefs prefs(path);
        EXPECT_EQ(log.Count(LogType::Error), 0u) << "round " << round;
        int counter = prefs.GetInt("counter", -1);
        // The fallback of -1 would mean that no save had reached the file.
        EXPECT_GE(counter, 0);
        EXPECT_EQ(prefs.GetString("text").size(), static_cast<size_t>(counter % 4096));
    }
}

}  // namespace
}  // namespace Engine
