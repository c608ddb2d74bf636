/*
 * Supplies the fixture, scene pieces and colour comparison that gfx tests build on. The Device
 * lives in a static member from suite set-up to suite tear-down, and the fixture reads the
 * captured log after each test to turn GL errors into failures. A typical test draws a quad with a
 * solid texture into a view over a render texture, then compares the pixels read back.
 */
#include "platform/gfx/gfx_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Gfx {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Color32. The casts to int matter because a uint8_t would be streamed as a character.
void PrintTo(const Color32& color, std::ostream* os) {
    *os << "(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", "
        << int(color.a) << ")";
}

namespace Testing {

std::unique_ptr<Device> GfxTest::s_device;

void GfxTest::SetUpTestSuite() {
    s_device = std::make_unique<Device>(DeviceOptions{.screenWidth = 64, .screenHeight = 128});
}

void GfxTest::TearDownTestSuite() {
    s_device.reset();
}

// The search text has to match the wording CheckGlErrors logs. With NDEBUG defined MIRELO_GL_CHECK
// expands to nothing, so that check then logs nothing to find here.
void GfxTest::TearDown() {
    for (const auto& message : log.Messages()) {
        EXPECT_EQ(message.condition.find("GL error"), std::string::npos) << message.condition;
    }
}

std::shared_ptr<Mesh> MakeQuad(float h, Engine::Vector2 c) {
    auto mesh = std::make_shared<Mesh>("quad");
    mesh->SetVertices({{c.x - h, c.y - h, 0},
                       {c.x - h, c.y + h, 0},
                       {c.x + h, c.y - h, 0},
                       {c.x + h, c.y + h, 0}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 1});
    return mesh;
}

std::shared_ptr<Texture2D> SolidTexture(int width, int height, Color32 color, std::string name) {
    auto texture =
        std::make_shared<Texture2D>(width, height, TextureFormat::RGBA8, std::move(name));
    texture->Fill(color);
    return texture;
}

ViewParams ViewOver(RenderTexture& target, float orthoSize, Engine::Color background) {
    ViewParams view = Ortho::MakeView({0, 0, -10}, orthoSize, target.width(), target.height());
    // The view keeps only a pointer, so the target must outlive it.
    view.target = &target;
    view.backgroundColor = background;
    return view;
}

::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance) {
    auto near = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream text;
    PrintTo(actual, &text);
    text << " is not within " << tolerance << " of ";
    PrintTo(expected, &text);
    return ::testing::AssertionFailure() << text.str();
}

Color32 ToColor32(Engine::Color c) {
    // Clamping comes first because converting an out-of-range float to uint8_t is undefined.
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace Testing
}  // namespace Gfx
