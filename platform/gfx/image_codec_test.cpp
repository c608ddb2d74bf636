/*
 * Checks that textures survive being written to PNG and JPEG and read back, and that bad input is
 * refused with an ImageError. Pictures come from fixed seeds or sine waves, pass through the
 * encoders, and are compared after Texture2D::FromImage or LoadImage: byte for byte for PNG,
 * within a tolerance for JPEG. The broken inputs are made by damaging freshly encoded files, so
 * they depend on the encoders working. One test reads the file with libpng directly, because a row
 * flip made in both encoder and decoder would cancel out in a round trip.
 */
#include "platform/gfx/image_codec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx {
namespace {

// The standard fixes the output of std::mt19937 for a given seed, so a failure repeats with the
// same bytes. The sizes are widened before the multiplication to keep it out of int.
std::vector<uint8_t> RandomPixels(int width, int height, TextureFormat format, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(BytesPerPixel(format)));
    for (auto& byte : pixels)
        byte = uint8_t(random());
    return pixels;
}

// A smooth picture, which JPEG keeps well.
std::shared_ptr<Texture2D> Gradient(int width, int height, TextureFormat format) {
    auto texture = std::make_shared<Texture2D>(width, height, format, "gradient");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The waves stay inside a byte: 28 to 228 for red and green, 68 to 188 for blue, so no
            // cast wraps and makes a hard edge. Red follows x, green follows y and blue follows
            // both, which makes a flip or channel swap visible.
            texture->SetPixel32(x, y,
                                {uint8_t(128 + 100 * std::sin(x * 0.05)),
                                 uint8_t(128 + 100 * std::sin(y * 0.05 + 1)),
                                 uint8_t(128 + 60 * std::sin((x + y) * 0.03)), 255});
        }
    }
    return texture;
}

// Random pixels hardly compress, so the file stays near the 1024 bytes of its 16 x 16 x 4 pixels.
// The tests that cut or flip bytes count on that length.
std::vector<uint8_t> ValidPng() {
    auto texture = std::make_shared<Texture2D>(16, 16, TextureFormat::RGBA8, "valid");
    texture->SetPixelData(RandomPixels(16, 16, TextureFormat::RGBA8, 7));
    return texture->EncodeToPNG();
}

struct RoundTripCase {
    int width;
    int height;
    TextureFormat format;
};

class PngRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PngRoundTripTest, DecodesToTheSameSizeAndPixels) {
    const RoundTripCase c = GetParam();
    Texture2D texture(c.width, c.height, c.format, "round_trip");
    texture.SetPixelData(RandomPixels(c.width, c.height, c.format, 42));

    std::vector<uint8_t> png = texture.EncodeToPNG();
    ASSERT_EQ(DetectImageType(png), ImageFileType::Png);
    // Decoding into the source format keeps the two byte arrays comparable; an R8 picture decoded
    // to RGBA8 would be four times as long.
    auto decoded = Texture2D::FromImage(png, "round_trip", c.format);

    EXPECT_EQ(decoded->width(), c.width);
    EXPECT_EQ(decoded->height(), c.height);
    EXPECT_EQ(decoded->pixelData(), texture.pixelData());
}

// Odd sizes catch row padding and stride mistakes: the 5 x 9 R8 picture has 5 bytes a row, which
// is no multiple of 4.
INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTripTest,
                         ::testing::Values(RoundTripCase{1, 1, TextureFormat::RGBA8},
                                           RoundTripCase{7, 3, TextureFormat::RGBA8},
                                           RoundTripCase{1029, 2, TextureFormat::RGBA8},
                                           RoundTripCase{5, 9, TextureFormat::R8}));

TEST(ImageCodecTest, PngFilesHoldTheTopRowFirst) {
    // Texture row 0 is the bottom row; an image file starts with the top one.
    Texture2D texture(2, 2, TextureFormat::RGBA8, "rows");
    texture.SetPixel32(0, 0, {255, 0, 0, 255});
    texture.SetPixel32(1, 0, {255, 0, 0, 255});
    texture.SetPixel32(0, 1, {0, 0, 255, 255});
    texture.SetPixel32(1, 1, {0, 0, 255, 255});
    std::vector<uint8_t> png = texture.EncodeToPNG();

    png_image image;
    // libpng's simplified reader needs the struct zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // Set after the header is read, since that call fills in the file's own format. PNG_IMAGE_SIZE
    // depends on it: 2 x 2 pixels of 4 bytes give 16.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows from the top down, so the second row starts at
    // byte 2 x 4 = 8.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr));
    EXPECT_EQ(rows[0], 0);    // first row, red: blue row on top
    EXPECT_EQ(rows[2], 255);  // first row, blue
    EXPECT_EQ(rows[8], 255);  // second row, red
}

struct JpegCase {
    int width;
    int height;
    TextureFormat format;
};

class JpegRoundTripTest : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegRoundTripTest, KeepsTheSizeExactlyAndThePixelsClosely) {
    const JpegCase c = GetParam();
    auto texture = Gradient(c.width, c.height, c.format);

    std::vector<uint8_t> jpeg = texture->EncodeToJPG(90);
    ASSERT_EQ(DetectImageType(jpeg), ImageFileType::Jpeg);
    auto decoded = Texture2D::FromImage(jpeg, "round_trip", c.format);

    // Fatal checks, because the loop below reads the decoded texture at the expected coordinates.
    ASSERT_EQ(decoded->width(), c.width);
    ASSERT_EQ(decoded->height(), c.height);
    // Lossy, but close: a flip, a channel swap or a shifted row is far off.
    int worst = 0;
    double total = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            Color32 a = texture->GetPixel32(x, y), b = decoded->GetPixel32(x, y);
            for (int d : {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) {
                worst = std::max(worst, d);
                total += d;
            }
            // JPEG stores no alpha, so decoded pixels must come back opaque.
            ASSERT_EQ(b.a, 255);
        }
    }
    // The first limit catches a single bad spot, the second a small error spread over the picture.
    // For 17 x 5 the mean is taken over 255 channel values, so their differences may add up to
    // 765.
    EXPECT_LE(worst, 24);
    EXPECT_LE(total / (3.0 * c.width * c.height), 3.0);
}

// JPEG works in 8 x 8 blocks, and no side here is a multiple of 8, so the last column and row of
// blocks are partly filled: 1029 = 128 x 8 + 5 and 978 = 122 x 8 + 2.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegRoundTripTest,
                         ::testing::Values(JpegCase{1029, 978, TextureFormat::RGBA8},
                                           JpegCase{17, 5, TextureFormat::RGBA8},
                                           JpegCase{33, 20, TextureFormat::R8}));

// Noise fills the blocks with fine detail, which is what a lower quality throws away. The file at
// 20 must be less than half the size of the one at 95.
TEST(ImageCodecTest, JpegQualityTradesSizeForFidelity) {
    Texture2D noisy(64, 64, TextureFormat::RGBA8, "noise");
    noisy.SetPixelData(RandomPixels(64, 64, TextureFormat::RGBA8, 3));
    EXPECT_LT(noisy.EncodeToJPG(20).size() * 2, noisy.EncodeToJPG(95).size());
}

// A valid PNG whose header claims another size, with a correct checksum, so
// only the size check can refuse it.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = ValidPng();
    // Signature (8), length (4), "IHDR" (4), then width and height.
    auto put = [&](size_t at, uint32_t v) {
        // PNG numbers are big-endian: 100000 is 0x000186A0 and is written as 00 01 86 A0.
        png[at] = uint8_t(v >> 24);
        png[at + 1] = uint8_t(v >> 16);
        png[at + 2] = uint8_t(v >> 8);
        png[at + 3] = uint8_t(v);
    };
    put(16, width);
    put(20, height);
    // The checksum covers the chunk type and data but not the length: 4 + 13 = 17 bytes from
    // offset 12. It is stored right behind them, at 12 + 17 = 29.
    uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    put(29, crc);
    return png;
}

// The label becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores. The reason is a piece of the expected message, which proves that the intended check
// refused the bytes.
struct BrokenCase {
    std::string label;
    std::vector<uint8_t> bytes;
    std::string reason;
};

class BrokenImageTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenImageTest, FailsWithAnErrorNamingTheAsset) {
    const BrokenCase& c = GetParam();
    // Written as a try block rather than EXPECT_THROW because the caught error's asset name and
    // text are examined too.
    try {
        Texture2D::FromImage(c.bytes, "island_3.png");
        FAIL() << "decoded";
    } catch (const ImageError& error) {
        EXPECT_EQ(error.assetName(), "island_3.png");
        EXPECT_NE(std::string(error.what()).find("island_3.png"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
}

std::vector<BrokenCase> BrokenCases() {
    std::vector<uint8_t> png = ValidPng();
    std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    std::vector<uint8_t> corruptPng = png;
    // The signature and IHDR end at byte 33 and IEND takes the last 12, so both ends stay intact
    // and the damage lies in the chunks between. XOR with a non-zero value changes each byte it
    // touches.
    for (size_t i = 45; i < corruptPng.size() - 20; ++i)
        corruptPng[i] ^= 0x5A;
    Texture2D picture(64, 64, TextureFormat::RGBA8);
    picture.SetPixelData(RandomPixels(64, 64, TextureFormat::RGBA8, 9));
    std::vector<uint8_t> jpeg = picture.EncodeToJPG();
    std::vector<uint8_t> truncatedJpeg(jpeg.begin(),
                                       jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2));
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // The three JPEG bytes are expected to pass type detection and fail in the decoder, unlike the
    // text, which matches neither type. The huge header would need 100000 x 100000 x 4 bytes, or
    // 40 GB, if its size were believed.
    return {
        {"Empty", {}, "no image bytes"},
        {"NotAnImage", text, "not a PNG or JPEG"},
        {"TruncatedPng", truncatedPng, "broken PNG"},
        {"CorruptPng", corruptPng, "broken PNG"},
        {"HugePngHeader", PngClaiming(100000, 100000), "too large"},
        {"SignatureOnlyJpeg", {0xFF, 0xD8, 0xFF}, "broken JPEG"},
        {"TruncatedJpeg", truncatedJpeg, "broken JPEG"},
    };
}

// The cases are built while tests are registered, before any test body runs, so encoding here has
// no fixture to lean on.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenImageTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return info.param.label; });

TEST(ImageCodecTest, AFailedLoadLeavesTheTextureAsItWas) {
    Texture2D texture(3, 2, TextureFormat::RGBA8, "kept");
    texture.Fill({10, 20, 30, 255});
    std::vector<uint8_t> png = ValidPng();
    // Cutting 30 bytes removes the 12-byte IEND and the end of what precedes it. The header still
    // reads as a good 16 x 16 picture, so the failure comes after the new size is known.
    png.resize(png.size() - 30);

    EXPECT_THROW(texture.LoadImage(png), ImageError);

    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    // The last pixel of the 3 x 2 texture, which shows that the old contents survived as well as
    // the old size.
    EXPECT_EQ(texture.GetPixel32(2, 1), (Color32{10, 20, 30, 255}));
}

TEST(ImageCodecTest, LoadImageTakesTheImageSize) {
    Texture2D texture(1, 1, TextureFormat::RGBA8, "resized");
    texture.LoadImage(ValidPng());
    EXPECT_EQ(texture.width(), 16);
    EXPECT_EQ(texture.height(), 16);
}

TEST(ImageCodecTest, EncodingRefusesABufferOfTheWrongSize) {
    // 2 x 2 RGBA8 pixels need 16 bytes, so trusting the dimensions would read 5 bytes past this
    // buffer.
    std::vector<uint8_t> pixels(11);
    EXPECT_THROW(EncodePng(pixels, 2, 2, TextureFormat::RGBA8, "short"), ImageError);
    EXPECT_THROW(EncodeJpeg(pixels, 2, 2, TextureFormat::RGBA8, 75, "short"), ImageError);
}

}  // namespace
}  // namespace Gfx
