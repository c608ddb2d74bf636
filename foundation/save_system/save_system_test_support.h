// Test helpers for the save system: a fresh persistent-data folder per test,
// a pinned "now" for records that stamp their construction time, and raw
// access to the files the repositories write.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/save_system/persistence_paths.h"
#include "foundation/utility/time_stamp_util.h"
#include "platform/engine/file_util.h"
#include "platform/json/date_time.h"

namespace Mirelo::SaveSystem::Testing {

// Makes TimeStampUtil answer a fixed UTC instant while it lives.
class PinnedNow {
  public:
    explicit PinnedNow(Json::DateTime utc) {
        Ticks().store(utc.Ticks());
        Utility::TimeStampUtil::SetNowSourceForTesting(
            [] { return Json::DateTime(Ticks().load(), Json::DateTimeKind::Utc); });
    }
    ~PinnedNow() { Utility::TimeStampUtil::SetNowSourceForTesting(nullptr); }
    PinnedNow(const PinnedNow&) = delete;
    PinnedNow& operator=(const PinnedNow&) = delete;

    static void Set(Json::DateTime utc) { Ticks().store(utc.Ticks()); }

  private:
    static std::atomic<int64_t>& Ticks() {
        static std::atomic<int64_t> ticks{0};
        return ticks;
    }
};

// A fresh persistent-data folder, stored as the save system's path.
class SaveFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = Engine::MakeTempDirectory("mirelo-save");
        PersistencePaths::SetPersistentDataPath(root);
    }
    void TearDown() override {
        PersistencePaths::Reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string PathOf(const std::string& folder, const std::string& file) const {
        return root + "/" + folder + "/" + file;
    }
    std::optional<std::string> ReadFile(const std::string& folder, const std::string& file) const {
        return Engine::ReadFileText(PathOf(folder, file));
    }
    void WriteFile(const std::string& folder, const std::string& file,
                   const std::string& text) const {
        Engine::WriteFileAtomically(PathOf(folder, file), text);
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(root + "/" + relative);
    }

    std::string root;
};

}  // namespace Mirelo::SaveSystem::Testing
