/*
 * Exercises Resources against a real Runtime whose content root is the test data folder. The tests
 * cover the sources that can answer a path (files, builders registered in code and object
 * templates), the null results with or without a log entry, and the cache sweep. Builders outlive
 * a test's runtime, so each test that registers something unregisters it before it ends.
 */
#include "platform/assets/resources.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/object_template.h"
#include "platform/assets/text_asset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/template_registry.h"

namespace Assets {
namespace {

struct Tips {
    int id = 0;
    std::string name;
    static auto JsonFields() {
        return Json::Fields(Json::Field("id", &Tips::id), Json::Field("name", &Tips::name));
    }
};

// Supplied only by builders in these tests; `built` counts how often they run, which tells a
// cached load from a fresh one.
struct Font {
    static inline int built = 0;
    std::string family;
};

struct ResourcesTest : ::testing::Test {
    // The counter is static and would otherwise carry over from an earlier test.
    ResourcesTest() { Font::built = 0; }
    // Declared before the runtime, which is given its address, so that it is destroyed after it.
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock, .streamingAssetsPath = MIRELO_ASSETS_TESTDATA}};
};

TEST_F(ResourcesTest, AFileUnderResourcesLoadsByItsPathWithoutExtension) {
    auto tips = Resources::Load<Tips>("Tutorial/Tips");
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->id, 7);
    EXPECT_EQ(Resources::Load<Tips>("Tutorial/Tips"), tips);  // cached

    auto font = Resources::Load<TextAsset>("tempFonts/NotoSansThai-Regular-Adjusted SDF");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->text, "thai font stand-in\n");
}

TEST_F(ResourcesTest, AMissingResourceIsNullAndSilent) {
    Engine::LogCapture log;
    EXPECT_EQ(Resources::Load<Tips>("Tutorial/Nothing"), nullptr);
    // Missing here because the test that registers this template also unregisters it.
    EXPECT_EQ(Resources::Load<ObjectTemplate>("Tutorial/ShareTooltips"), nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ResourcesTest, ABrokenResourceIsNullAndLoggedWithItsPath) {
    Engine::LogCapture log;
    EXPECT_EQ(Resources::Load<Tips>("broken/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "'broken/Bad'"));
}

// The path is one that also has a file, so this shows the builder winning over it.
TEST_F(ResourcesTest, ABuilderRegisteredInCodeAnswersItsPath) {
    const std::string path = "tempFonts/NotoSansThai-Regular-Adjusted SDF";
    Resources::Register<Font>(path, [] {
        ++Font::built;
        return std::make_shared<Font>(Font{"Loma"});
    });
    auto font = Resources::Load<Font>(path);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family, "Loma");

    Engine::LogCapture log;
    // The file would load as a TextAsset, but the registered type decides: there is no fallback to
    // the file.
    EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "registered as"));
    // If left registered, the builder would hide the file from the first test when both run in one
    // process.
    Resources::Unregister(path);
}

TEST_F(ResourcesTest, ObjectTemplatesAreResourcesUnderTheirName) {
    Engine::TemplateRegistry::Register("Tutorial/ShareTooltips", [](Engine::GameObject&) {});
    auto tooltip = Resources::Load<ObjectTemplate>("Tutorial/ShareTooltips");
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->Instantiate().name(), "Tutorial/ShareTooltips");
    Engine::TemplateRegistry::Unregister("Tutorial/ShareTooltips");
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyWhatNothingHolds) {
    Resources::Register<Font>("fonts/held", [] {
        ++Font::built;
        return std::make_shared<Font>();
    });
    Resources::Register<Font>("fonts/dropped", [] {
        ++Font::built;
        return std::make_shared<Font>();
    });
    auto held = Resources::Load<Font>("fonts/held");
    // The result is discarded, leaving the cache as its only holder.
    Resources::Load<Font>("fonts/dropped");
    EXPECT_EQ(Font::built, 2);

    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::Load<Font>("fonts/held"), held);
    Resources::Load<Font>("fonts/dropped");
    EXPECT_EQ(Font::built, 3);  // built again after the sweep
    Resources::Unregister("fonts/held");
    Resources::Unregister("fonts/dropped");
}

}  // namespace
}  // namespace Assets
