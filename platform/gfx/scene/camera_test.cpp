/*
 * Tests cameras mainly by drawing tiny scenes into a target texture and reading pixels back. A
 * test sets up a camera and some sprites or meshes, runs Frame(), and compares chosen pixels with
 * the expected colours; point conversion and the choice of the main camera are checked without
 * drawing. Two parameterised suites repeat one scene with different camera depths or command
 * buffer events. The last tests make a shader or a renderer fail and check that the rest of the
 * frame is still drawn.
 */
#include "platform/gfx/scene/camera.h"

#include <gtest/gtest.h>

#include "platform/gfx/command_buffer.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/mesh_renderer.h"
#include "platform/gfx/scene/scene_test_support.h"
#include "platform/gfx/shader_library.h"

namespace Gfx {
namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector3;
using namespace Testing;

class CameraTest : public SceneTest {};

TEST_F(CameraTest, DrawsASpriteInItsColourAtItsPositionInTheTarget) {
    // Half height 1 over 64 pixels gives 32 pixels per world unit, with world (0, 0) at pixel (32,
    // 32).
    Camera& camera = MakeCamera(64, 64, 1.0f);
    SpriteRenderer& sprite = MakeSprite(SolidSprite(kWhite, 0.5f), {0.5f, 0.5f, 0});
    // The sprite's image is white, so red pixels can only come from this tint.
    sprite.SetColor(Color::red());
    Frame();

    auto pixels = camera.targetTexture()->ToTexture2D();
    // World (0.5, 0.5) is pixel (48, 48); the quad spans 0.25..0.75, pixels 40..56.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(48, 48), kRed));
    // Just inside the quad's top-left corner; the next two points lie just outside its left and
    // top edges.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(41, 55), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(38, 48), kClear));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(48, 58), kClear));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(16, 16), kClear));
}

TEST_F(CameraTest, TakesItsAspectFromTheTargetAndConvertsPoints) {
    // Half height 2 and aspect 2 show 8 x 4 world units, at 16 pixels per unit.
    Camera& camera = MakeCamera(128, 64, 2.0f);
    // At z = -10 the plane z = 0 lies 10 in front of the camera, hence the 10 in the points below.
    camera.transform().SetPosition({1, 1, -10});
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);

    // Bottom-left of the view: x = 1 - 2 * 2, y = 1 - 2.
    Vector3 corner = camera.ViewportToWorldPoint({0, 0, 10});
    EXPECT_NEAR(corner.x, -3.0f, 1e-4f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-4f);
    EXPECT_NEAR(corner.z, 0.0f, 1e-4f);

    Vector3 screen = camera.WorldToScreenPoint({2, 2, 0});
    EXPECT_NEAR(screen.x, 64 + 16, 1e-3f);  // 1 unit right of centre: 128 px / 8 units
    EXPECT_NEAR(screen.y, 32 + 16, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    // Works as a round trip because the z of the screen point still carries the distance 10.
    Vector3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, 2.0f, 1e-4f);
    EXPECT_NEAR(back.y, 2.0f, 1e-4f);

    // The centre pixel, so the ray starts at the camera's own x; with the default near plane of
    // 0.3 its z is -9.7.
    Ray ray = camera.ScreenPointToRay({64, 32, 0});
    EXPECT_NEAR(ray.origin.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ray.origin.z, -10.0f + camera.nearClipPlane(), 1e-4f);
    EXPECT_EQ(ray.direction, Vector3(0, 0, 1));

    // A set aspect wins over the target's until reset.
    camera.SetAspect(0.5f);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
}

TEST_F(CameraTest, ViewportRectLimitsDrawingAndClearing) {
    Camera& camera = MakeCamera(64, 64, 1.0f, Color::blue());
    // The right half of the target: pixels 32 to 63 across, the full height.
    camera.SetRect({0.5f, 0, 0.5f, 1});
    Frame();
    auto pixels = camera.targetTexture()->ToTexture2D();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(48, 32), kBlue));
    // Outside the rect the target keeps the transparent black it was given when created.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(16, 32), kClear));
    EXPECT_EQ(camera.pixelWidth(), 32);
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
}

// The expected colour is that of the camera with the higher depth.
struct DepthCase {
    float redDepth;
    float blueDepth;
    Color32 expected;
};

class CameraDepthTest : public CameraTest, public ::testing::WithParamInterface<DepthCase> {};

// Both clear the same target; the one that renders last shows.
TEST_P(CameraDepthTest, CamerasRenderByAscendingDepth) {
    Camera& red = MakeCamera(8, 8, 1.0f, Color::red(), "Red");
    Camera& blue = MakeCamera(8, 8, 1.0f, Color::blue(), "Blue");
    // Drops blue's own target, so both cameras draw into red's texture.
    blue.SetTargetTexture(red.targetTexture());
    red.SetDepth(GetParam().redDepth);
    blue.SetDepth(GetParam().blueDepth);
    Frame();
    EXPECT_TRUE(
        NearColor(red.targetTexture()->ToTexture2D()->GetPixel32(4, 4), GetParam().expected));
    // Shows that both cameras did render, so the colour comes from their order and not from one
    // being skipped.
    EXPECT_EQ(renderer().lastFrameStats().cameras, 2);
}

// The second case turns the order of creation around, which shows that depth decides; the third
// does the same check with negative depths.
INSTANTIATE_TEST_SUITE_P(Orders, CameraDepthTest,
                         ::testing::Values(DepthCase{0, 1, kBlue}, DepthCase{1, 0, kRed},
                                           DepthCase{-5, -2, kBlue}));

TEST_F(CameraTest, DisabledOrInactiveCamerasSkipTheFrameButRenderOnDemand) {
    Camera& camera = MakeCamera(8, 8, 1.0f, Color::red());
    camera.SetEnabled(false);
    Frame();
    // Still the clear colour from the texture's construction, as no camera has drawn into it.
    EXPECT_TRUE(NearColor(camera.targetTexture()->ToTexture2D()->GetPixel32(4, 4), kClear));
    EXPECT_EQ(renderer().lastFrameStats().cameras, 0);

    // Render() goes straight to the scene renderer, past the enabled check in allCameras().
    camera.Render();
    EXPECT_TRUE(NearColor(camera.targetTexture()->ToTexture2D()->GetPixel32(4, 4), kRed));
}

TEST_F(CameraTest, MainIsTheFirstMarkedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = MakeCamera(8, 8, 1, Color::clear(), "A");
    Camera& b = MakeCamera(8, 8, 1, Color::clear(), "B");
    // Neither camera is marked and both have depth 0, so the first in scene order is chosen.
    EXPECT_EQ(Camera::main(), &a);
    b.SetMainCamera(true);
    EXPECT_EQ(Camera::main(), &b);
    // B stays marked, but an inactive object drops out of allCameras(), so the choice falls back
    // to A.
    b.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &a);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

TEST_F(CameraTest, ShowsOnlyTheLayersInItsCullingMask) {
    Camera& camera = MakeCamera(64, 64, 1.0f);
    SpriteRenderer& shown = MakeSprite(SolidSprite(kRed), {-0.5f, 0, 0});
    SpriteRenderer& hidden = MakeSprite(SolidSprite(kBlue), {0.5f, 0, 0});
    hidden.gameObject().SetLayer(9);
    shown.gameObject().SetLayer(2);
    // kEverything is -1, which has all bits set; clearing bit 9 hides layer 9 and leaves layer 2
    // visible.
    camera.SetCullingMask(Camera::kEverything & ~(1 << 9));
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0, 0}), kRed));
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kClear));

    // Now bit 9 is the only one set, so the two sprites swap roles.
    camera.SetCullingMask(1 << 9);
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0, 0}), kClear));
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kBlue));
}

// A square of half-size h with v = 1 at its bottom edge, as the metaball
// shaders expect.
std::shared_ptr<Mesh> Square(float h) {
    auto mesh = std::make_shared<Mesh>("square");
    // Corners in the order bottom left, top left, bottom right, top right; the UVs below follow
    // the same order.
    mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, -h, 0}, {h, h, 0}});
    mesh->SetUVs({{0, 1}, {0, 0}, {1, 1}, {1, 0}});
    // The two triangles share the diagonal between corners 1 and 2.
    mesh->SetTriangles({0, 1, 2, 2, 3, 1});
    return mesh;
}

// The water-ball path: a buffer at BeforeTransparent fills an R8 field with
// instanced soft circles, and a transparent mesh in the same camera frame
// draws the field thresholded, so it must see this frame's field.
TEST_F(CameraTest, CommandBufferAtBeforeTransparentFillsAnR8FieldTheSceneThenDraws) {
    Camera& camera = MakeCamera(64, 64, 1.0f);
    // R8 stores the red channel alone, so the field checks below read only r.
    auto field = std::make_shared<RenderTexture>(32, 32, TextureFormat::R8, false, "field");

    auto buffer = std::make_shared<CommandBuffer>("Meta ball list renderer");
    // Attached while still empty: the camera shares the buffer, so commands recorded afterwards
    // run too.
    camera.AddCommandBuffer(CameraEvent::BeforeTransparent, buffer);
    const Matrix4x4 droplets[] = {Matrix4x4::TRS({-0.5f, 0.5f, 0}, {}, Vector3::one()),
                                  Matrix4x4::TRS({0.5f, -0.5f, 0}, {}, Vector3::one())};
    MaterialPropertyBlock radii;
    // One radius for each of the two droplet matrices, in the same order.
    const float radius[] = {1.0f, 1.0f};
    radii.SetFloatArray("_Radius", radius);
    buffer->SetRenderTarget(field);
    buffer->ClearRenderTarget(false, true, Color::clear());
    buffer->DrawMeshInstanced(Square(0.25f), 0, Material::FromShader("Metaball/SoftCircle"), 0,
                              droplets, -1, &radii);

    // The ball mesh covers the whole view and reads the field.
    auto& ball = Engine::GameObject::Create("Ball");
    // Half-size 1 matches the camera's half height, so the mesh fills the square view.
    ball.AddComponent<MeshFilter>().SetMesh(Square(1.0f));
    auto& mesh = ball.AddComponent<MeshRenderer>();
    mesh.SetMaterial(Material::FromShader("Metaball/Threshold"));
    MaterialPropertyBlock view;
    view.SetTexture("_WaterTex", field);
    view.SetColor("_Color", Color::green());
    mesh.SetPropertyBlock(view);

    Frame();
    auto values = field->ToTexture2D();
    // Field x/y in -1..1 over 32 pixels: (-0.5, 0.5) is pixel (8, 24).
    EXPECT_GT(values->GetPixel32(8, 24).r, 220);
    // The other droplet: (0.5, -0.5) maps to ((0.5 + 1) * 16, (-0.5 + 1) * 16) = (24, 8).
    EXPECT_GT(values->GetPixel32(24, 8).r, 220);
    // Field point (0.5, 0.5) has no droplet, so it keeps the cleared value.
    EXPECT_LT(values->GetPixel32(24, 24).r, 10);
    EXPECT_EQ(renderer().lastCameraStats().commandBuffers, 1);

    // Over a droplet the field passes the threshold and the mesh shows its green; the next point
    // has no field and stays clear.
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0.5f, 0}), kGreen, 8));
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0.5f, 0}), kClear));
}

struct EventCase {
    CameraEvent event;
    Color32 onTop;
};

class CameraEventTest : public CameraTest, public ::testing::WithParamInterface<EventCase> {};

// A red sprite and a buffer that fills the view blue: which one ends on top
// says where in the frame the buffer ran.
TEST_P(CameraEventTest, BuffersRunAtTheirPointOfTheFrame) {
    Camera& camera = MakeCamera(16, 16, 1.0f);
    // Size 2 covers the whole view of -1 to 1, so the centre pixel always has both the sprite and
    // the blue fill on it.
    MakeSprite(SolidSprite(kRed, 2.0f), {0, 0, 0});
    auto buffer = std::make_shared<CommandBuffer>("fill");
    auto blue = Material::FromShader("Unlit/Color");
    blue->SetColor(Color::blue());
    buffer->DrawMesh(MakeQuad(1.0f), Matrix4x4::identity(), blue);
    camera.AddCommandBuffer(GetParam().event, buffer);
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), GetParam().onTop))
        << CameraEventName(GetParam().event);

    // With the buffer gone the next frame must be red in all five cases, including those where
    // blue was on top.
    camera.RemoveCommandBuffer(GetParam().event, buffer);
    EXPECT_EQ(camera.commandBufferCount(), 0);
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), kRed));
}

// The sprite is drawn among the transparent renderers, so a fill at the first three events ends up
// below it and one at the last two covers it.
INSTANTIATE_TEST_SUITE_P(Events, CameraEventTest,
                         ::testing::Values(EventCase{CameraEvent::BeforeOpaque, kRed},
                                           EventCase{CameraEvent::AfterOpaque, kRed},
                                           EventCase{CameraEvent::BeforeTransparent, kRed},
                                           EventCase{CameraEvent::AfterTransparent, kBlue},
                                           EventCase{CameraEvent::AfterEverything, kBlue}));

TEST_F(CameraTest, AShaderThatFailsIsNamedOnceAndTheFrameGoesOn) {
    // One of the two sources does not compile, so the shader is found by name but cannot be used
    // for drawing.
    ShaderLibrary::Register({"Test/Broken", "#version 300 es\nvoid main() { nonsense; }\n",
                             "#version 300 es\nvoid main() {}\n"});
    Camera& camera = MakeCamera(64, 64, 1.0f);
    SpriteRenderer& broken = MakeSprite(SolidSprite(kBlue), {-0.5f, 0, 0}, "BrokenSprite");
    broken.SetMaterial(std::make_shared<Material>(device().TryFindShader("Test/Broken"), "broken"));
    MakeSprite(SolidSprite(kRed), {0.5f, 0, 0});
    Frame();
    // A second frame, so that an error logged on every frame would be counted twice below.
    Frame();
    // Taken out again so the broken entry does not stay in the library for later tests.
    ShaderLibrary::Unregister("Test/Broken");

    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Test/Broken"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "'broken'"));
    // Counts the messages that name the material, not how often the name occurs within one.
    size_t mentions = 0;
    for (const auto& message : log.Messages())
        mentions += message.condition.find("'broken'") != std::string::npos;
    EXPECT_EQ(mentions, 1u);
    // The sprite with the working material is still drawn, while the broken one leaves its place
    // untouched.
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kRed));
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0, 0}), kClear));
}

// A renderer whose drawing always fails.
class ThrowingRenderer : public Renderer {
  public:
    // Fails while draws are being collected, so this renderer contributes nothing to the frame.
    void CollectDraws(RenderCollector&) override { throw std::runtime_error("no geometry"); }
};

TEST_F(CameraTest, ARendererThatThrowsIsNamedAndTheOthersStillDraw) {
    Camera& camera = MakeCamera(64, 64, 1.0f);
    Engine::GameObject::Create("Faulty").AddComponent<ThrowingRenderer>();
    MakeSprite(SolidSprite(kRed), {0.5f, 0, 0});
    Frame();
    // The log has to give both the object's name and the text of the exception, so that the
    // failure can be traced to its source.
    EXPECT_TRUE(log.Contains("Faulty"));
    EXPECT_TRUE(log.Contains("no geometry"));
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kRed));
}

}  // namespace
}  // namespace Gfx
