/*
 * Follows the palette from its text through parsing and lookup to the theme colours built on it.
 * One test loads the content file through the asset catalog; the others install small JSON
 * palettes or none. Parsing waits for the first lookup, so a LogCapture opened after Install but
 * before that lookup still records the parse errors, and the expected error counts include them.
 * The installed palette is shared by the process, which is why the fixture removes it after each
 * test.
 */
#include "ui/theme/colors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/preferences/version_config.h"
#include "platform/assets/catalog.h"
#include "platform/engine/clock.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "platform/json/json.h"
#include "ui/theme/color_setter_runtime.h"
#include "ui/theme/general_color_option.h"
#include "ui/theme/general_color_type.h"
#include "ui/theme/island_color_option.h"
#include "ui/theme/light_theme.h"
#include "ui/theme/theme_factory.h"

namespace Mirelo {
namespace {

using Rgba = std::array<int, 4>;

// Widens the channels to int so that a failed comparison prints numbers; bytes could be printed as
// characters.
Rgba Of(Gfx::Color32 c) {
    return {c.r, c.g, c.b, c.a};
}

const Rgba kRed = {255, 0, 0, 255};

std::filesystem::path ContentDir() {
    // The environment variable wins; otherwise the root is three levels above this source file,
    // which needs the path in __FILE__ to be valid from the working directory.
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR"))
        return std::filesystem::path(source) / "content";
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

struct ColorsTest : ::testing::Test {
    Engine::ManualClock clock;
    // Declared after the clock because it keeps the clock's address; members are destroyed in
    // reverse order, so the runtime goes first.
    Engine::Runtime runtime{Engine::RuntimeOptions{.clock = &clock}};

    // Without this the palette would outlive the fixture and answer the next test's lookups.
    void TearDown() override { Colors::SetInstance(nullptr); }

    // Installs a palette made from `text` and answers it.
    std::shared_ptr<Colors> Install(const std::string& text) {
        auto palette = Colors::FromJson(text);
        // Installing also keeps the palette alive, so a test may ignore the returned pointer.
        palette->OnEnable();
        return palette;
    }
};

TEST_F(ColorsTest, TheShippedPaletteHasEveryTypeShadeAndIsland) {
    // The root has to be set before the load, since the asset key is a path relative to it.
    Assets::Catalog::Current().SetRoot(ContentDir());
    auto handle = Assets::LoadAssetAsync<Colors>(std::string(Colors::kAssetKey));
    Assets::AssetRef<Colors> palette = handle.WaitForCompletion();
    // Stops the test here, because the lines below dereference the palette.
    ASSERT_TRUE(palette) << "no palette at " << (ContentDir() / Colors::kAssetKey);
    palette->OnEnable();
    ASSERT_EQ(Colors::instance(), palette.Get());

    // The lookups give the file's values, read here on their own.
    const Json::Value file =
        Json::Parse(Engine::ReadFileText((ContentDir() / Colors::kAssetKey).string()).value());
    // Opened before the first lookup, so the count at the end also covers entries that parsing
    // would leave out, even ones no loop asks for.
    Engine::LogCapture log;
    for (std::string_view type : GeneralColorType::All) {
        for (std::string_view shade : GeneralColorOption::All) {
            SCOPED_TRACE(std::string(type) + " " + std::string(shade));
            const Json::Value& c = file.at(std::string(type)).at(std::string(shade));
            EXPECT_EQ(Of(Colors::GetGeneralColor(type, shade)),
                      (Rgba{c.at("r").get<int>(), c.at("g").get<int>(), c.at("b").get<int>(),
                            c.at("a").get<int>()}));
        }
    }
    for (int32_t island : VersionConfig::supportedIslandIds) {
        for (std::string_view option : IslandColorOption::All) {
            SCOPED_TRACE("island " + std::to_string(island) + " " + std::string(option));
            const Json::Value& c = file.at(std::to_string(island)).at(std::string(option));
            EXPECT_EQ(Of(Colors::GetIslandColor(island, option)),
                      (Rgba{c.at("r").get<int>(), c.at("g").get<int>(), c.at("b").get<int>(),
                            c.at("a").get<int>()}));
        }
    }
    // A colour that really is opaque red would equal the answer of a failed lookup; the absence of
    // errors tells the two apart.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(Of(Colors::LightTheme().BGWhite()), (Rgba{255, 255, 255, 255}));
}

TEST_F(ColorsTest, LookupsFindTheirEntryOrLogAndGiveRed) {
    Install(R"({
        "primary_blue": {"500": {"r": 36, "g": 139, "b": 255, "a": 255}},
        "3": {"primary": {"r": 1, "g": 2, "b": 3, "a": 4}}
    })");
    struct Case {
        const char* what;
        // Held as a function so that the lookup runs inside the loop, under that case's own
        // LogCapture, and not while the table is built.
        std::function<Gfx::Color32()> lookup;
        Rgba color;
        std::string error;  // empty: none logged
    };
    const std::vector<Case> cases = {
        {"general colour", [] { return Colors::GetGeneralColor("primary_blue", "500"); },
         Rgba{36, 139, 255, 255}, ""},
        {"missing shade", [] { return Colors::GetGeneralColor("primary_blue", "650"); }, kRed,
         "color option: 650 does not exist in color type: primary_blue"},
        {"missing type", [] { return Colors::GetGeneralColor("violet", "500"); }, kRed,
         "color type not found: violet"},
        {"island colour", [] { return Colors::GetIslandColor(3, "primary"); }, Rgba{1, 2, 3, 4},
         ""},
        {"missing island", [] { return Colors::GetIslandColor(4, "primary"); }, kRed,
         "island id 4 does not exist in colors"},
        {"missing island option", [] { return Colors::GetIslandColor(3, "btnfill"); }, kRed,
         "color option: btnfill does not exist in island(3) color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps earlier errors out of its count. The first case also
        // triggers the parse, which logs nothing for this text.
        Engine::LogCapture log;
        EXPECT_EQ(Of(c.lookup()), c.color);
        const std::vector<Engine::LogMessage> messages = log.Messages();
        if (c.error.empty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            // A lookup returns at its first failure, so a missing type is not followed by a second
            // error about the shade. The assertion also guards the index below.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].type, Engine::LogType::Error);
            EXPECT_EQ(messages[0].condition, c.error);
        }
    }
}

TEST_F(ColorsTest, BadEntriesAreLeftOutWithALoggedError) {
    Engine::LogCapture log;
    // Each bad shade breaks a different rule: 300 is above 255, "200" has no alpha, 1.5 is not an
    // integer and "400" is a string. The good "500" shows that its neighbours do not spoil it.
    Install(R"({
        "green": {
            "100": {"r": 300, "g": 0, "b": 0, "a": 255},
            "200": {"r": 1, "g": 2, "b": 3},
            "300": {"r": 1.5, "g": 2, "b": 3, "a": 255},
            "400": "#00ff00",
            "500": {"r": 52, "g": 199, "b": 89, "a": 255}
        },
        "gray": 7
    })");

    // This lookup succeeds but must come before the count, because it is what parses the text and
    // logs the errors.
    EXPECT_EQ(Of(Colors::GetGeneralColor("green", "500")), (Rgba{52, 199, 89, 255}));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 5u);  // four shades and one type
    for (const char* shade : {"100", "200", "300", "400"}) {
        SCOPED_TRACE(shade);
        EXPECT_EQ(Of(Colors::GetGeneralColor("green", shade)), kRed);
        EXPECT_TRUE(log.Contains(
            Engine::LogType::Error,
            std::string("color option: ") + shade + " does not exist in color type: green"));
    }
    // Since "gray" was not an object it never got a map, so the type itself is missing; "green"
    // above exists and lacks only shades.
    EXPECT_EQ(Of(Colors::GetGeneralColor("gray", "500")), kRed);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "color type not found: gray"));
}

TEST_F(ColorsTest, TextThatIsNotAPaletteIsReadOnceAsAnEmptyOne) {
    // The first text is cut off and makes the parser throw; the second is valid JSON but an array,
    // so it fails the object check instead.
    for (const char* text : {"{\"primary_blue\": ", "[1, 2]"}) {
        SCOPED_TRACE(text);
        Install(text);
        Engine::LogCapture log;
        EXPECT_EQ(Of(Colors::GetGeneralColor("primary_blue", "500")), kRed);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);  // the text, then the type
        log.Clear();
        // The second lookup logs only the missing type, which shows that the empty result was kept
        // and the text not parsed again.
        EXPECT_EQ(Of(Colors::GetGeneralColor("primary_blue", "500")), kRed);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    }
}

TEST_F(ColorsTest, WithoutAPaletteLookupsLogAndGiveRed) {
    // States the precondition outright instead of relying on the teardown of whichever test ran
    // before.
    Colors::SetInstance(nullptr);
    Engine::LogCapture log;
    EXPECT_EQ(Of(Colors::GetGeneralColor("blue", "900")), kRed);
    EXPECT_EQ(Of(Colors::GetIslandColor(1, "primary")), kRed);
    // The theme can be had without a palette, but its colour comes from a palette lookup too,
    // which makes this the third error.
    EXPECT_EQ(Of(Colors::LightTheme().ButtonAction()), kRed);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
}

TEST_F(ColorsTest, TheLightThemeReadsItsEntriesFromTheInstalledPalette) {
    // Only red varies, so the red channel alone identifies which entry a theme colour came from.
    auto entry = [](int n) {
        return "{\"r\": " + std::to_string(n) + ", \"g\": 0, \"b\": 0, \"a\": 255}";
    };
    const std::string first =
        "{\"primary_blue\": {\"500\": " + entry(1) + ", \"800\": " + entry(2) +
        ", \"600\": " + entry(4) + "}, \"secondary_yellow\": {\"600\": " + entry(3) +
        "}, \"secondary_gray\": {\"400\": " + entry(5) + ", \"100\": " + entry(6) +
        "}, \"white_alpha\": {\"1000\": " + entry(7) +
        "}, \"secondary_red\": {\"700\": " + entry(8) + "}}";
    Install(first);
    ITheme& theme = Colors::LightTheme();
    EXPECT_EQ(&theme, &ThemeFactory::CreateTheme("LightTheme"));
    // The getters are listed in the order of the entry numbers. If ButtonAction read shade 500
    // instead of 600, for example, its place would hold 1 instead of 4.
    const std::vector<int> reds = {theme.BrandPrimary().r,  theme.BrandPrimaryDark().r,
                                   theme.ButtonReward().r,  theme.ButtonAction().r,
                                   theme.ButtonDisable().r, theme.BGGray().r,
                                   theme.BGWhite().r,       theme.TextError().r};
    EXPECT_EQ(reds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Read afresh: a palette installed later shows at once.
    Install(R"({"primary_blue": {"500": {"r": 9, "g": 9, "b": 9, "a": 9}}})");
    // Uses the reference obtained before the second install, so a theme that had stored its
    // colours would still give red 1 here.
    EXPECT_EQ(Of(theme.BrandPrimary()), (Rgba{9, 9, 9, 9}));
}

TEST_F(ColorsTest, ThemesAreSharedAndNamedExactly) {
    EXPECT_EQ(&ThemeFactory::CreateTheme("LightTheme"), &ThemeFactory::CreateTheme("LightTheme"));
    // Caught by hand so that the message can be checked as well as the type; the name differs from
    // the real one only in case, so matching must be case-sensitive.
    try {
        ThemeFactory::CreateTheme("lighttheme");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "No match theme: lighttheme");
    }
}

TEST_F(ColorsTest, TheRuntimeColorSetterLogsBlue900WhenItStarts) {
    // Four different values, so that channels logged in the wrong order would show.
    Install(R"({"blue": {"900": {"r": 10, "g": 20, "b": 30, "a": 40}}})");
    Engine::LogCapture log;
    Engine::World::Current().CreateGameObject("setter").AddComponent<ColorSetterRuntime>();
    // Start is left to the engine loop, so a frame has to run before the line can be in the log.
    runtime.loop().Frame(0.02);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "RGBA(10, 20, 30, 40)"));
}

}  // namespace
}  // namespace Mirelo
