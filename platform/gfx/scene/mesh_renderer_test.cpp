/*
 * Renders small scenes and checks mesh drawing through pixel colours and the last frame's
 * counters. The tests build objects with MakeMesh, call Frame() and only then read PixelAt or the
 * stats. A setting changed afterwards needs another Frame() before it can show in either.
 */
#include "platform/gfx/scene/mesh_renderer.h"

#include <gtest/gtest.h>

#include "platform/gfx/material.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/scene_test_support.h"

namespace Gfx {
namespace {

using Engine::Color;
using namespace Testing;

class MeshRendererTest : public SceneTest {
  protected:
    // Returns the renderer so that a test can change it between frames. A null mesh or an empty
    // material list is passed on as it is, which the last test relies on.
    MeshRenderer& MakeMesh(std::shared_ptr<Mesh> mesh, Engine::Vector3 position,
                           std::vector<std::shared_ptr<Material>> materials) {
        auto& go = Engine::GameObject::Create("Mesh");
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>().SetMesh(std::move(mesh));
        auto& renderer = go.AddComponent<MeshRenderer>();
        renderer.SetMaterials(std::move(materials));
        return renderer;
    }

    static std::shared_ptr<Material> Flat(Color color) {
        auto material = Material::FromShader("Unlit/Color");
        material->SetColor(color);
        return material;
    }
};

TEST_F(MeshRendererTest, APropertyBlockOverridesTheSharedMaterialForOneRendererOnly) {
    Camera& camera = MakeCamera(64, 64, 1.0f);
    // Both renderers hold this one material, so a difference between their pixels can only come
    // from the block.
    auto shared = Flat(Color::green());
    MeshRenderer& plain = MakeMesh(MakeQuad(0.25f), {-0.5f, 0, 0}, {shared});
    MeshRenderer& tinted = MakeMesh(MakeQuad(0.25f), {0.5f, 0, 0}, {shared});
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::red());
    tinted.SetPropertyBlock(block);
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0, 0}), kGreen));
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kRed));
    EXPECT_EQ(shared->color(), Color::green());

    MaterialPropertyBlock read;
    tinted.GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color::red());
    // The target still holds red from the read above, so this also checks that a renderer without
    // overrides empties it.
    plain.GetPropertyBlock(read);
    EXPECT_TRUE(read.isEmpty());

    // An empty block takes the override away.
    tinted.SetPropertyBlock(MaterialPropertyBlock{});
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kGreen));
}

TEST_F(MeshRendererTest, EachSubMeshDrawsWithItsMaterialAndExtraSubMeshesWithoutOneAreSkipped) {
    Camera& camera = MakeCamera(64, 64, 1.0f);
    auto mesh = std::make_shared<Mesh>("two squares");
    mesh->SetVertices({{-0.75f, -0.25f, 0},
                       {-0.75f, 0.25f, 0},
                       {-0.25f, -0.25f, 0},
                       {-0.25f, 0.25f, 0},
                       {0.25f, -0.25f, 0},
                       {0.25f, 0.25f, 0},
                       {0.75f, -0.25f, 0},
                       {0.75f, 0.25f, 0}});
    // Vertices 0 to 3 span x from -0.75 to -0.25 and 4 to 7 span 0.25 to 0.75, so the probes at x
    // = -0.5 and 0.5 hit the centres of the two squares.
    mesh->SetTriangles({0, 1, 2, 2, 3, 1}, 0);
    mesh->SetTriangles({4, 5, 6, 6, 7, 5}, 1);
    MeshRenderer& squares = MakeMesh(mesh, {0, 0, 0}, {Flat(Color::red()), Flat(Color::blue())});
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0, 0}), kRed));
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kBlue));
    EXPECT_EQ(renderer().lastFrameStats().meshes, 2);

    // Now min(2, 1) = 1 sub-mesh is drawn: the right square vanishes and the count drops from 2 to
    // 1.
    squares.SetMaterials({Flat(Color::red())});
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kClear));
    EXPECT_EQ(renderer().lastFrameStats().meshes, 1);
}

TEST_F(MeshRendererTest, MeshesSortAmongSpritesByOrder) {
    Camera& camera = MakeCamera(16, 16, 1.0f);
    auto transparentRed = Material::FromShader("Unlit/Transparent");
    transparentRed->SetColor(Color::red());
    MeshRenderer& mesh = MakeMesh(MakeQuad(1.0f), {0, 0, 0}, {transparentRed});
    SpriteRenderer& sprite = MakeSprite(SolidSprite(kBlue, 2.0f), {0, 0, 0});
    // Both objects sit at the same position, so the sorting order has to decide which one covers
    // the other.
    mesh.SetSortingOrder(1);
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), kRed));
    sprite.SetSortingOrder(2);
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), kBlue));
}

TEST_F(MeshRendererTest, NothingToDrawWithoutAFilterMeshOrMaterial) {
    Camera& camera = MakeCamera(16, 16, 1.0f);
    auto& bare = Engine::GameObject::Create("Bare");
    // Each of the three objects lacks one thing: this one the filter, the next the mesh, the last
    // the materials. Zero draw calls proves more than a clear pixel, which an off-screen draw
    // would also leave.
    bare.AddComponent<MeshRenderer>().SetMaterial(Flat(Color::red()));
    MakeMesh(nullptr, {0, 0, 0}, {Flat(Color::red())});
    MakeMesh(MakeQuad(1.0f), {0, 0, 0}, {});
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), kClear));
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 0);
}

}  // namespace
}  // namespace Gfx
