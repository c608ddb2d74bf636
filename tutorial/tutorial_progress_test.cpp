/*
 * Checks how tutorial progress goes to disk and back through a JsonRepository, using real files in
 * a temporary directory. The fixture points the shared persistent data path there before a test
 * body runs, so the repositories are built in the bodies and not in the fixture. Paths and JSON
 * are spelled out literally, which pins the saved format.
 */
#include "tutorial/tutorial_progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "foundation/save_system/json_repository.h"
#include "foundation/save_system/persistence_paths.h"
#include "platform/engine/file_util.h"
#include "platform/json/json.h"

namespace Mirelo::Tutorial {
namespace {

using SaveSystem::JsonRepository;

class TutorialProgressFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        root = Engine::MakeTempDirectory("mirelo-tutorial");
        SaveSystem::PersistencePaths::SetPersistentDataPath(root);
    }
    void TearDown() override {
        // The shared path is reset before its directory goes, so it never names a deleted one.
        SaveSystem::PersistencePaths::Reset();
        std::filesystem::remove_all(root);
    }
    std::string root;
};

TEST_F(TutorialProgressFiles, WritesIdAndStepUnderItsIdWithoutTheKey) {
    JsonRepository<TutorialProgress> progress;
    // The largest int must survive both writing and reading.
    const int finished = std::numeric_limits<int>::max();
    ASSERT_TRUE(progress.Insert(TutorialProgress(3, finished)).IsSucceeded());
    EXPECT_EQ(Engine::ReadFileText(root + "/Mirelo.Tutorial.TutorialProgress/3.json"),
              R"({"id":3,"currentStep":2147483647})");
    std::optional<TutorialProgress> read = progress.Get(3).Result();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->currentStep, finished);
    EXPECT_EQ(read->saveKey(), 3);
}

TEST_F(TutorialProgressFiles, UpdateTakesTheStepAndClearRemovesEverything) {
    JsonRepository<TutorialProgress> progress;
    TutorialProgress first(1, 2);
    progress.Update(first);
    // 0 is below the stored 2: an update replaces the step and does not keep the higher one.
    TutorialProgress second(1, 0);
    ASSERT_TRUE(progress.Update(second).IsSucceeded());
    EXPECT_EQ(progress.Get(1).Result()->currentStep, 0);

    progress.Insert(TutorialProgress(2, 5));
    ASSERT_TRUE(progress.Clear().IsSucceeded());
    EXPECT_FALSE(progress.Get(1).Result());
    EXPECT_FALSE(progress.Get(2).Result());
}

TEST_F(TutorialProgressFiles, ReadingIgnoresUnknownMembersAndFailsOnBadSteps) {
    // Upper-case "ID" still fills id, while saveKey and note match no field.
    Engine::WriteFileAtomically(root + "/Mirelo.Tutorial.TutorialProgress/4.json",
                                R"({"ID":4,"currentStep":1,"saveKey":9,"note":"x"})");
    JsonRepository<TutorialProgress> progress;
    std::optional<TutorialProgress> read = progress.Get(4).Result();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, 4);
    EXPECT_EQ(read->currentStep, 1);

    // One above the largest 32-bit int: the read must fault, not wrap to a negative step.
    Engine::WriteFileAtomically(root + "/Mirelo.Tutorial.TutorialProgress/4.json",
                                R"({"id":4,"currentStep":2147483648})");
    EXPECT_TRUE(progress.Get(4).IsFaulted());
}

}  // namespace
}  // namespace Mirelo::Tutorial
