/*
 * Checks sheet loading from end to end. A small image is painted pixel by pixel, encoded to PNG,
 * and given with a JSON index to SpriteSheet::Load, or written to disk for LoadFiles. Both
 * good-path tests share that image and index, so the rectangles, sizes and colours they expect
 * follow from the two. Failures go through one parameterized test that spoils the index or the
 * image and then inspects the error's sheet name and text.
 */
#include "platform/gfx/sprite_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/file_util.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx {
namespace {

// Four different colours, so a cut that is flipped or shifted by a block reads the wrong one.
constexpr Color32 kTopLeft{255, 0, 0, 255}, kTopRight{0, 255, 0, 255}, kBottomLeft{0, 0, 255, 255},
    kBottomRight{255, 255, 0, 255};

// An 8 x 4 image in four 4 x 2 blocks of colour, as PNG bytes.
std::vector<uint8_t> QuadrantPng() {
    Texture2D image(8, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Texture rows run bottom to top, so y of 2 and 3 is the upper half: pixel (0, 3)
            // becomes kTopLeft and (0, 0) kBottomLeft.
            const bool top = y >= 2, left = x < 4;
            image.SetPixel32(
                x, y, top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight));
        }
    }
    return image.EncodeToPNG();
}

// The first sprite leaves the optional keys out to show the defaults; the second overrides them.
constexpr const char* kIndex = R"({
  "image": "sheet.png",
  "pixelsPerUnit": 4,
  "filter": "point",
  "sprites": [
    { "name": "topLeft", "x": 0, "y": 0, "width": 4, "height": 2 },
    { "name": "bottomRight", "x": 4, "y": 2, "width": 4, "height": 2,
      "pivot": [0, 1], "border": [1, 0, 1, 0], "pixelsPerUnit": 2 }
  ]
})";

TEST(SpriteSheetTest, CutsNamedSpritesCountingRowsFromTheImageTop) {
    auto sheet = SpriteSheet::Load("home", QuadrantPng(), kIndex);

    ASSERT_EQ(sheet->sprites().size(), 2u);
    auto topLeft = sheet->Find("topLeft");
    ASSERT_NE(topLeft, nullptr);
    // The index counts y from the top but rects count from the bottom: 4 - 0 - 2 = 2.
    EXPECT_EQ(topLeft->rect(), Engine::Rect(0, 2, 4, 2));
    EXPECT_EQ(topLeft->pivot(), (Engine::Vector2{0.5f, 0.5f}));
    // Size is pixels over pixels per unit: 4 / 4 = 1 and 2 / 4 = 0.5.
    EXPECT_EQ(topLeft->size(), (Engine::Vector2{1.0f, 0.5f}));
    // Without the row flip this would read pixel (0, 0), which is kBottomLeft.
    EXPECT_EQ(sheet->texture()->GetPixel32(int(topLeft->rect().x), int(topLeft->rect().y)),
              kTopLeft);

    auto bottomRight = sheet->Find("bottomRight");
    ASSERT_NE(bottomRight, nullptr);
    EXPECT_EQ(bottomRight->rect(), Engine::Rect(4, 0, 4, 2));
    EXPECT_EQ(sheet->texture()->GetPixel32(int(bottomRight->rect().x), 0), kBottomRight);
    EXPECT_EQ(bottomRight->pivot(), (Engine::Vector2{0, 1}));
    EXPECT_EQ(bottomRight->border(), (Engine::Vector4{1, 0, 1, 0}));
    // The sprite's own 2 pixels per unit replaces the sheet's 4, so 4 x 2 pixels become 2 x 1
    // units.
    EXPECT_EQ(bottomRight->size(), (Engine::Vector2{2.0f, 1.0f}));
    EXPECT_EQ(bottomRight->texture(), topLeft->texture()) << "sprites share the sheet";
    EXPECT_EQ(sheet->texture()->filterMode(), FilterMode::Point);
    EXPECT_EQ(sheet->Find("missing"), nullptr);
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
// The reason is a fragment to be found in the error text, not the whole message.
struct BadSheetCase {
    std::string label;
    std::string index;
    std::string reason;
    bool brokenImage = false;
};

class BadSheetTest : public ::testing::TestWithParam<BadSheetCase> {};

TEST_P(BadSheetTest, FailsWithAnErrorNamingTheSheet) {
    const BadSheetCase& c = GetParam();
    std::vector<uint8_t> png = QuadrantPng();
    // Half the bytes still start with the PNG signature, so the data is recognisable as PNG but
    // ends too early.
    if (c.brokenImage) png.resize(png.size() / 2);
    try {
        SpriteSheet::Load("island_ui", png, c.index);
        FAIL() << "loaded";
    } catch (const SpriteSheetError& error) {
        EXPECT_EQ(error.sheetName(), "island_ui");
        const std::string what = error.what();
        EXPECT_NE(what.find("Sprite sheet 'island_ui'"), std::string::npos) << what;
        EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
}

// Wraps the entries in an otherwise minimal index; an empty string gives an empty sprite list.
std::string Sprites(const std::string& entries) {
    return R"({"sprites": [)" + entries + "]}";
}

// Each index has one fault, so the expected reason can't come from another. In OutsideTheImage, x
// 6 plus width 4 reaches 10, past the image's width of 8. BrokenImage uses an empty sprite list so
// that only the image can fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSheetTest,
    ::testing::Values(
        BadSheetCase{"NotJson", "{\"sprites\": [", "not valid JSON"},
        BadSheetCase{"NoSprites", "{\"image\": \"a.png\"}", "no \"sprites\" array"},
        BadSheetCase{"NoName", Sprites(R"({"x": 0, "y": 0, "width": 1, "height": 1})"),
                     "has no \"name\""},
        BadSheetCase{"MissingHeight", Sprites(R"({"name": "a", "x": 0, "y": 0, "width": 1})"),
                     "sprite 'a' needs an integer \"height\""},
        BadSheetCase{"FractionalX",
                     Sprites(R"({"name": "a", "x": 0.5, "y": 0, "width": 1, "height": 1})"),
                     "needs an integer \"x\""},
        BadSheetCase{"OutsideTheImage",
                     Sprites(R"({"name": "a", "x": 6, "y": 0, "width": 4, "height": 1})"),
                     "is not inside the 8 x 4 image"},
        BadSheetCase{"NamedTwice",
                     Sprites(R"({"name": "a", "x": 0, "y": 0, "width": 1, "height": 1},
                                {"name": "a", "x": 1, "y": 0, "width": 1, "height": 1})"),
                     "sprite 'a' is named twice"},
        BadSheetCase{
            "ShortPivot",
            Sprites(R"({"name": "a", "x": 0, "y": 0, "width": 1, "height": 1, "pivot": [0]})"),
            "\"pivot\" needs 2 numbers"},
        BadSheetCase{"UnknownFilter", R"({"filter": "smooth", "sprites": []})", "unknown filter"},
        BadSheetCase{"BrokenImage", Sprites(""), "broken PNG", true}),
    [](const auto& info) { return info.param.label; });

TEST(SpriteSheetTest, LoadsTheImageNamedByItsIndexFile) {
    const std::string folder = Engine::MakeTempDirectory("gfx-sheet");
    // The image sits beside the index because its name is resolved against the index's folder. The
    // two base names differ, so the name check below shows that the index file names the sheet.
    Engine::WriteFileAtomically(folder + "/sheet.png", QuadrantPng());
    Engine::WriteFileAtomically(folder + "/home_ui.json", std::string_view(kIndex));

    auto sheet = SpriteSheet::LoadFiles(folder + "/home_ui.json");
    EXPECT_EQ(sheet->name(), "home_ui");
    EXPECT_EQ(sheet->texture()->width(), 8);
    EXPECT_NE(sheet->Find("bottomRight"), nullptr);

    EXPECT_THROW(SpriteSheet::LoadFiles(folder + "/missing.json"), SpriteSheetError);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Gfx
