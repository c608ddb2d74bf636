/*
 * Checks text lookup against a real zh_TW.json, put under the runtime's data path before the
 * manager is built, and the fallback in which a key comes back as its own text. The fixture's log
 * capture lets the failure cases count the errors logged.
 */
#include "ui/dev/lokalise_resource_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Mirelo {
namespace {

struct LokaliseResourceManagerTest : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    Engine::LogCapture log;

    void WriteTexts(const std::string& text) {
        const std::string folder = runtime.application().dataPath() + "/Scripts/Internal";
        std::filesystem::create_directories(folder);
        Engine::WriteFileAtomically(folder + "/zh_TW.json", text);
    }
};

TEST_F(LokaliseResourceManagerTest, LooksKeysUpAndGivesMissingOnesBack) {
    WriteTexts(R"({"island_1_name": "晨光島", "ok": "好", "count": 3})");
    LokaliseResourceManager texts;
    EXPECT_EQ(texts.GetLocalizedString("island_1_name"), "晨光島");
    EXPECT_EQ(texts.GetLocalizedString("ok"), "好");
    EXPECT_EQ(texts.GetLocalizedString("missing_key"), "missing_key");
    EXPECT_EQ(texts.GetLocalizedString("count"), "count") << "not a text";
    // The file has three entries, but count holds the number 3, not a string, so just the two
    // texts are kept.
    EXPECT_EQ(texts.dict().size(), 2u);
}

TEST_F(LokaliseResourceManagerTest, WithoutAReadableFileEveryKeyComesBack) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
    };
    // The row without a file has to come first: nothing in the loop deletes the file, so a later
    // row would find what an earlier one wrote.
    for (const Case& c : {Case{"no file", std::nullopt}, Case{"broken", std::string("{\"a\": ")},
                          Case{"not an object", std::string("[\"a\"]")}}) {
        if (c.file) WriteTexts(*c.file);
        // Cleared for each row, so that the count of 1 below covers this row's manager alone.
        log.Clear();
        LokaliseResourceManager texts;
        EXPECT_TRUE(texts.dict().empty()) << c.name;
        EXPECT_EQ(texts.GetLocalizedString("a"), "a") << c.name;
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u) << c.name;
    }
}

}  // namespace
}  // namespace Mirelo
