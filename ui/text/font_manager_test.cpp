// Runtime fonts: the fallback order built from the host's font files, the
// adjusted Thai font, and the manager built through the container.
#include "ui/text/font_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/text/test_fonts.h"

namespace Mirelo::Utility {
namespace {

const std::string kCjkPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Puts family, path and sampling size in one string, so a single comparison tells apart two assets
// made from the same file, such as the CJK file at 64 and the Chinese face at 90.
std::string Describe(const Text::FontAsset* font) {
    if (!font) return "<null>";
    return font->faceInfo().familyName + "@" + font->faceInfo().path + "#" +
           std::to_string(static_cast<int>(font->samplingPointSize()));
}

struct FontManagerTest : Testing::BridgeFixture {
    void SetUp() override {
        if (!Text::TestFonts::NotoSans() || !Text::TestFonts::Loma()) GTEST_SKIP();
    }

    // Flattens an asset into the order in which its fonts stand: the primary first, then its
    // fallbacks. A null primary gives an empty list, so a failed build shows up as a mismatch
    // instead of a crash.
    static std::vector<std::string> Chain(const std::shared_ptr<Text::FontAsset>& primary) {
        std::vector<std::string> chain;
        if (!primary) return chain;
        chain.push_back(Describe(primary.get()));
        for (const auto& font : primary->fallbackFontAssets())
            chain.push_back(Describe(font.get()));
        return chain;
    }

    const std::string latin = Text::TestFonts::NotoSansPath();
    const std::string latinFont = "Noto Sans@" + latin + "#64";
    // Loma is loaded by family name in the code under test, so this path also pins which installed
    // file that lookup picks.
    const std::string thaiFont = "Loma@" + Text::TestFonts::PathOf("Loma.ttf", "tlwg") + "#64";
    const std::string chineseFamily = "Noto Sans CJK SC@" + kCjkPath + "#90";
};

// The second Latin path must vanish: without the repeat check the chain would have five entries.
// The Chinese face stands before the CJK file although both come from the same path in the list.
TEST_F(FontManagerTest, ThaiThenTheChineseFamilyThenTheFilesInOrderRepeatsSkipped) {
    const std::vector<std::string> chain =
        Chain(FontManager::CreateFontAssetsByPaths({latin, kCjkPath, latin}));
    ASSERT_EQ(chain.size(), 4u) << ::testing::PrintToString(chain);
    EXPECT_EQ(chain[0], latinFont);
    EXPECT_EQ(chain[1], thaiFont);
    EXPECT_EQ(chain[2], chineseFamily);
    // The family name before "@" is left out of the comparison; only the path and the size are
    // fixed here.
    EXPECT_EQ(chain[3].substr(chain[3].find('@')), "@" + kCjkPath + "#64")
        << "the file's own asset, first face, default sampling size";
}

// Two files still give three entries: the Thai font is added, and the CJK file at size 64 is
// missing because the face at size 90 took its place as primary.
TEST_F(FontManagerTest, AChineseFirstFileMakesTheChineseFamilyPrimaryAndDropsItsOwnAsset) {
    const std::vector<std::string> chain =
        Chain(FontManager::CreateFontAssetsByPaths({kCjkPath, latin}));
    EXPECT_EQ(chain, (std::vector<std::string>{chineseFamily, thaiFont, latinFont}));
}

// The Thai font alone does not make an asset: with no primary the build returns null before the
// Thai font is fetched.
TEST_F(FontManagerTest, NoUsableFontGivesNoAsset) {
    EXPECT_EQ(FontManager::CreateFontAssetsByPaths({}), nullptr);
    EXPECT_EQ(FontManager::CreateFontAssetsByPaths({"/no/such/font.ttf"}), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "/no/such/font.ttf"));
    // A broken entry among good ones is only skipped.
    EXPECT_EQ(Chain(FontManager::CreateFontAssetsByPaths({"/no/such/font.ttf", latin})),
              (std::vector<std::string>{latinFont, thaiFont}));
}

TEST_F(FontManagerTest, TheAdjustedThaiFontCarriesEveryPositionedGlyph) {
    auto thai = FontManager::GetTempNotoSansAdjustfierFont();
    ASSERT_TRUE(thai);
    // The range holds 27 code points. The loader itself probes only U+F700, so this loop is what
    // covers the other 26.
    for (char32_t cp = 0xF700; cp <= 0xF71A; ++cp)
        EXPECT_TRUE(thai->HasCharacter(cp)) << std::hex << static_cast<uint32_t>(cp);
    EXPECT_EQ(FontManager::GetTempNotoSansAdjustfierFont(), thai) << "one resource per runtime";
    // Thai in a Latin text is found in it through the fallback list.
    auto primary = FontManager::CreateFontAssetsByPaths({latin});
    // The pointer comparison works because the chain holds the same Thai resource that was fetched
    // above, not a second copy.
    EXPECT_EQ(primary->FindFontFor(0xF70A), thai.get());
    EXPECT_EQ(primary->FindFontFor(U'a'), primary.get());
}

// The missing first name neither fails the build nor leaves a gap: the second name's file becomes
// the primary.
TEST_F(FontManagerTest, ByNamesFindsInstalledFilesInTheOrderOfTheNames) {
    EXPECT_EQ(Chain(FontManager::CreateFontAssetsByNames({"NoSuchFont", "NotoSans-Regular"})),
              (std::vector<std::string>{latinFont, thaiFont}));
}

TEST_F(FontManagerTest, TheContainerBuildsItFromTheHostsFontList) {
    bridge->Answer("getSystemFonts", std::vector<std::string>{latin});
    DIContainer container;
    // The fixture owns the holder. A shared_ptr with an empty owner points at it without ever
    // deleting it, so the container's end does not destroy it.
    container.Add<Bridge::BridgeHolder>(
        std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
    FontManager::Register(container);
    FontManager* manager = container.GetObject<FontManager>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(Chain(manager->fontAsset()), (std::vector<std::string>{latinFont, thaiFont}));
    // The host is asked once, in the constructor; reading fontAsset() afterwards only returns the
    // stored pointer.
    EXPECT_EQ(bridge->Count("getSystemFonts"), 1u);
}

// Both managers are temporaries, and fontAsset() returns a reference into them, so each has to be
// compared within the same statement.
TEST_F(FontManagerTest, AHostAnsweringNullOrFailingLeavesTheDefaultFont) {
    bridge->Answer("getSystemFonts", Java::Value(nullptr));
    EXPECT_EQ(FontManager(holder->GetHost()).fontAsset(), nullptr);
    // The failure reaches the constructor as an exception; it is logged there and does not escape
    // to the caller.
    bridge->Fail("getSystemFonts", "java.lang.IllegalStateException", "no fonts");
    EXPECT_EQ(FontManager(holder->GetHost()).fontAsset(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "getSystemFonts"));
}

}  // namespace
}  // namespace Mirelo::Utility
