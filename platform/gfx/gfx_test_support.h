// Helpers for the gfx tests: a Device shared by the tests of a suite, quads,
// solid textures, views over render textures, and colour comparisons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/gfx/device.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/texture_2d.h"
#include "platform/gfx/view_params.h"

namespace Gfx {

void PrintTo(const Color32& color, std::ostream* os);

namespace Testing {

// One Device (a small screen) for all tests of a suite, made before the first
// and destroyed after the last. Each test fails if GL reported an error.
class GfxTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    static Device& device() { return *s_device; }

    Engine::LogCapture log;

  private:
    static std::unique_ptr<Device> s_device;
};

// A square of half-size h in the xy plane: vertices (-h,-h) (-h,h) (h,-h)
// (h,h), texture coordinates (0,0) (0,1) (1,0) (1,1), triangles 0 1 2, 2 3 1.
std::shared_ptr<Mesh> MakeQuad(float halfSize, Engine::Vector2 center = {});

std::shared_ptr<Texture2D> SolidTexture(int width, int height, Color32 color,
                                        std::string name = "solid");

// An orthographic view of the square -size..size (scaled by the target's
// aspect in x) onto the target, cleared to `background`.
ViewParams ViewOver(RenderTexture& target, float orthoSize = 1.0f,
                    Engine::Color background = Engine::Color::clear());

// Each channel within `tolerance`.
::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance = 2);

Color32 ToColor32(Engine::Color color);

}  // namespace Testing
}  // namespace Gfx
