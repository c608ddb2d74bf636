/*
 * Checks what a mesh draws and how it guards its data. The drawing tests render into a small
 * target through the fixture's Draw and look at single pixels, covering the choice of sub-mesh and
 * the upload after a change. The others work on the CPU arrays alone and need no GL fixture:
 * refused input must leave the mesh as it was, and a smaller vertex list must drop whatever no
 * longer fits it.
 */
#include "platform/gfx/mesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_context.h"

namespace Gfx {
namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector3;
using Testing::ViewOver;

constexpr Color32 kRed{255, 0, 0, 255}, kClear{0, 0, 0, 0};

class MeshTest : public Testing::GfxTest {
  protected:
    // Draws into a fresh 16 x 16 view of -1..1 and reads it back.
    std::shared_ptr<Texture2D> Draw(Mesh& mesh, const Material& material, int subMesh = 0) {
        RenderContext context;
        context.BeginView(ViewOver(_target));
        context.DrawMesh(mesh, Matrix4x4::identity(), material, subMesh);
        return _target.ToTexture2D();
    }

    // Shared by the Draw calls of one test, so a kClear pixel in a later picture also shows that
    // the earlier picture was wiped.
    RenderTexture _target{16, 16};
};

// Two unit squares side by side: sub-mesh 0 the left, 1 the right.
std::shared_ptr<Mesh> TwoSquares() {
    auto mesh = std::make_shared<Mesh>("two squares");
    // The middle edge is stored twice, as vertices 2, 3 and 4, 5, so that the sub-meshes share no
    // vertex. Cutting the list to the first four then hits only sub-mesh 1.
    mesh->SetVertices({{-1, -1, 0},
                       {-1, 1, 0},
                       {0, -1, 0},
                       {0, 1, 0},
                       {0, -1, 0},
                       {0, 1, 0},
                       {1, -1, 0},
                       {1, 1, 0}});
    mesh->SetSubMeshCount(2);
    // The two triangles wind opposite ways, so the square shows whole only while face culling is
    // off.
    mesh->SetTriangles({0, 1, 2, 2, 3, 1}, 0);
    mesh->SetTriangles({4, 5, 6, 6, 7, 5}, 1);
    return mesh;
}

TEST_F(MeshTest, DrawsOnlyTheTrianglesOfTheChosenSubMesh) {
    auto mesh = TwoSquares();
    auto red = Material::FromShader("Unlit/Color");
    red->SetColor(Color::red());

    auto right = Draw(*mesh, *red, 1);
    // Columns 4 and 12 of 16 are x = -0.5 and 0.5, the middles of the left and right squares.
    EXPECT_EQ(right->GetPixel32(4, 8), kClear);
    EXPECT_EQ(right->GetPixel32(12, 8), kRed);

    auto left = Draw(*mesh, *red, 0);
    EXPECT_EQ(left->GetPixel32(4, 8), kRed);
    EXPECT_EQ(left->GetPixel32(12, 8), kClear);

    // Sub-mesh 2 is one past the last; BindForDraw returns false for it, and the draw must leave
    // the target clear without throwing.
    auto none = Draw(*mesh, *red, 2);
    EXPECT_EQ(none->GetPixel32(4, 8), kClear);
}

TEST_F(MeshTest, ChangedVerticesAndColoursShowInTheNextDraw) {
    auto mesh = std::make_shared<Mesh>("moving");
    mesh->SetVertices({{-1, -1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0}});
    // The material sets no colour, so the picture shows the vertex colours. Their alpha is 1, so
    // the sprite shader's blending lets nothing of the background through.
    mesh->SetColors(std::vector<Color>(4, Color(1, 0, 1, 1)));
    mesh->SetTriangles({0, 1, 2, 2, 3, 1});
    auto sprite = Material::FromShader("Sprites/Default");

    auto first = Draw(*mesh, *sprite);
    EXPECT_EQ(first->GetPixel32(4, 4), (Color32{255, 0, 255, 255}));

    // The same count of 4 keeps the triangles valid and makes the vertex upload overwrite the
    // existing 96 bytes. The quad moves from the lower left quarter to the upper right, from pixel
    // (4, 4) to (12, 12).
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh->SetColors(std::vector<Color>(4, Color(0, 1, 1, 1)));
    auto second = Draw(*mesh, *sprite);
    EXPECT_EQ(second->GetPixel32(4, 4), kClear);
    EXPECT_EQ(second->GetPixel32(12, 12), (Color32{0, 255, 255, 255}));
}

struct BadInputCase {
    std::string label;
    std::function<void(Mesh&)> change;
};

class MeshInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(MeshInputTest, IsRefusedAndLeavesTheMeshAsItWas) {
    Mesh mesh("checked");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    // Accepts any exception because the types differ: a negative sub-mesh throws
    // std::out_of_range, the other cases std::invalid_argument.
    EXPECT_ANY_THROW(GetParam().change(mesh));
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(mesh.uv().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshInputTest,
                         ::testing::Values(BadInputCase{"IndexPastTheVertices",
                                                        [](Mesh& m) {
                                                            // The smallest bad index: three vertices allow 0 to
                                                            // 2.
                                                            m.SetTriangles({0, 1, 3});
                                                        }},
                                           BadInputCase{"NotWholeTriangles",
                                                        [](Mesh& m) {
                                                            // Both indices are in range, so only the count can
                                                            // be refused.
                                                            m.SetTriangles({0, 1});
                                                        }},
                                           BadInputCase{"NegativeSubMesh",
                                                        [](Mesh& m) {
                                                            // The triangle itself is good, which leaves the
                                                            // sub-mesh number as the only reason to throw.
                                                            m.SetTriangles({0, 1, 2}, -1);
                                                        }},
                                           BadInputCase{"UvCountDiffers",
                                                        [](Mesh& m) {
                                                            m.SetUVs({{0, 0}});
                                                        }},
                                           BadInputCase{
                                               "ColourCountDiffers",
                                               [](Mesh& m) { m.SetColors({Color::red()}); }}),
                         [](const auto& info) { return info.param.label; });

TEST(MeshDataTest, FewerVerticesDropWhatNoLongerFits) {
    auto mesh = TwoSquares();
    mesh->SetUVs(std::vector<Engine::Vector2>(8));
    // Going from 8 vertices to 4 keeps sub-mesh 0, which uses 0 to 3, and empties sub-mesh 1,
    // which uses 4 to 7. The 8 UVs no longer match and are dropped.
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 1, 0}});

    EXPECT_EQ(mesh->GetTriangles(0).size(), 6u);
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
    EXPECT_TRUE(mesh->uv().empty());
    EXPECT_EQ(mesh->bounds().min, (Vector3{-1, -1, 0}));
    // The right edge moves from 1 to 0, so the bounds follow the new vertices.
    EXPECT_EQ(mesh->bounds().max, (Vector3{0, 1, 0}));
}

}  // namespace
}  // namespace Gfx
