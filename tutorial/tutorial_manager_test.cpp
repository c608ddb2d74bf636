#include "tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/save_system/persistence_paths.h"
#include "platform/engine/file_util.h"
#include "tutorial/tutorial1.h"

namespace Mirelo::Tutorial {
namespace {

class ThreePhases : public TutorialScript {
  public:
    ThreePhases() : TutorialScript("Tutorial_2") {}
    int NumberOfPhases() const override { return 3; }
};

class TutorialManagerFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        root = Engine::MakeTempDirectory("mirelo-tutorial-manager");
        SaveSystem::PersistencePaths::SetPersistentDataPath(root);
    }
    void TearDown() override {
        SaveSystem::PersistencePaths::Reset();
        std::filesystem::remove_all(root);
    }
    std::string ProgressFile(int id) const {
        return root + "/Mirelo.Tutorial.TutorialProgress/" + std::to_string(id) + ".json";
    }
    void Store(int id, int step) const {
        Engine::WriteFileAtomically(
            ProgressFile(id),
            "{\"id\":" + std::to_string(id) + ",\"currentStep\":" + std::to_string(step) + "}");
    }
    bool Finished(TutorialManager& manager, const TutorialScript& script) {
        Async::Task<bool> finished = manager.IsScriptFinished(script);
        EXPECT_TRUE(finished.IsCompleted()) << "the check must not need a later frame";
        return finished.Result();
    }
    std::string root;
};

TEST(TutorialManagerIds, HashTheNameAsTheHostKnowsIt) {
    struct Case {
        const char* name;
        int id;
    };
    for (Case c : {Case{"", 0}, Case{"a", 3007}, Case{"abc", 9113}, Case{"Tutorial_1", 30857},
                   Case{"Tutorial_2", 30888}, Case{"Tutorial_10", 32335},
                   Case{"Tutorial_11", 32366}, Case{"Tutorial_13", 32428}})
        EXPECT_EQ(TutorialManager::GetIdFromString(c.name), c.id) << c.name;
}

TEST(TutorialManagerIds, CountUtf16UnitsOfNonAsciiNames) {
    // "é" is one UTF-16 unit (0xE9): (0xE9 * 31) ^ 0.
    EXPECT_EQ(TutorialManager::GetIdFromString("\xC3\xA9"), 0xE9 * 31);
    // U+1F600 is a surrogate pair: two units.
    const int high = (0xD83D * 31) ^ 1, low = (0xDE00 * 31) ^ 0;
    EXPECT_EQ(TutorialManager::GetIdFromString("\xF0\x9F\x98\x80"), high + low);
}

TEST_F(TutorialManagerFiles, AScriptFinishesWhenItsStepReachesItsPhaseCount) {
    TutorialManager manager;
    ThreePhases script;
    const int id = TutorialManager::GetIdFromString(script.name);
    EXPECT_FALSE(Finished(manager, script)) << "nothing stored reads as step 0";
    Store(id, 2);
    EXPECT_FALSE(Finished(manager, script));
    Store(id, 3);
    EXPECT_TRUE(Finished(manager, script));
    Store(id, TutorialManager::kFinishedStep);
    EXPECT_TRUE(Finished(manager, script));
}

TEST_F(TutorialManagerFiles, TheHostsFlagStoresTheFinishedStepOrZero) {
    TutorialManager manager;
    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_1", true).IsSucceeded());
    EXPECT_EQ(Engine::ReadFileText(ProgressFile(30857)),
              R"({"id":30857,"currentStep":2147483647})");
    EXPECT_TRUE(manager.IsFirstHomeTutorialFinished().Result());

    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_1", false).IsSucceeded());
    EXPECT_EQ(Engine::ReadFileText(ProgressFile(30857)), R"({"id":30857,"currentStep":0})");
    EXPECT_FALSE(manager.IsFirstHomeTutorialFinished().Result());
    EXPECT_EQ(manager.FirstHomeTutorialName(), "Tutorial_1");
}

TEST_F(TutorialManagerFiles, AnUnreadableRecordIsReplacedByTheHostsFlag) {
    TutorialManager manager;
    Engine::WriteFileAtomically(ProgressFile(30857), "{\"id\":30857,\"curr");
    EXPECT_TRUE(manager.IsFirstHomeTutorialFinished().IsFaulted());
    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_1", true).IsSucceeded());
    EXPECT_TRUE(manager.IsFirstHomeTutorialFinished().Result());
}

TEST_F(TutorialManagerFiles, ResetForgetsEveryScriptsProgress) {
    TutorialManager manager;
    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_1", true).IsSucceeded());
    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_2", true).IsSucceeded());
    ASSERT_TRUE(manager.Reset().IsSucceeded());
    EXPECT_FALSE(std::filesystem::exists(ProgressFile(30857)));
    EXPECT_FALSE(std::filesystem::exists(ProgressFile(30888)));
    EXPECT_FALSE(manager.IsFirstHomeTutorialFinished().Result());
    ThreePhases script;
    EXPECT_FALSE(manager.HasRun(script));
}

}  // namespace
}  // namespace Mirelo::Tutorial
