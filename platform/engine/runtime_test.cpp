/*
 * Checks which folders outlive a Runtime: those it made itself disappear with it, those it was
 * given stay. Each test notes the paths inside a scope, lets the scope destroy the runtime, and
 * then looks at the disk.
 */
#include "platform/engine/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/file_util.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

TEST(RuntimeTest, FolderMadeForMissingPathsIsRemovedWithTheRuntime) {
    fs::path root;
    {
        Runtime runtime;
        const fs::path persistent = runtime.application().persistentDataPath();
        // The folders made for empty paths share one parent, and that parent is what must vanish.
        root = persistent.parent_path();
        ASSERT_TRUE(fs::is_directory(persistent));
        EXPECT_EQ(fs::path(runtime.application().temporaryCachePath()).parent_path(), root);
        // Leaves a file behind, so removal has to work on a folder that is not empty.
        std::ofstream(persistent / "save.json") << "{}";
    }
    EXPECT_FALSE(fs::exists(root));
}

TEST(RuntimeTest, GivenPathsAreKeptWhileTheRestIsRemoved) {
    const std::string given = MakeTempDirectory("runtime-test");
    fs::path madeRoot;
    {
        RuntimeOptions options;
        options.persistentDataPath = given;
        Runtime runtime(options);
        madeRoot = fs::path(runtime.application().temporaryCachePath()).parent_path();
        std::ofstream(fs::path(given) / "save.json") << "{}";
    }
    EXPECT_TRUE(fs::exists(fs::path(given) / "save.json"));
    EXPECT_FALSE(fs::exists(madeRoot));
    // The runtime leaves this folder alone, so the test removes it.
    fs::remove_all(given);
}

}  // namespace
}  // namespace Engine
