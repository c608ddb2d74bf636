// The metaball drawing of one water ball with the real GL backend: the field
// texture's size, what each frame records into the shared buffer, and the
// pixels of the field and of the ball on screen.
#include "home/water_ball/water_ball_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "home/water_ball/water_ball_render_camera.h"
#include "home/water_ball/water_ball_test_fixture.h"
#include "home/water_ball/water_ball_text.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/texture_2d.h"

namespace Mirelo::HomeScene {
namespace {

using Particle = Gfx::ParticleSystem::Particle;

// Compares red, green and blue only; alpha is left out, so a difference there does not fail a
// test.
bool Near(Gfx::Color32 a, Gfx::Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Takes one ball from the fixture's pool and reaches its renderer and droplet system directly, so
// a test can set the radius and droplets itself instead of waiting for emission.
struct WaterBallRendererTest : Testing::WaterBallFixture {
    // These references are set while the test object is constructed, before gtest calls SetUp, so
    // the pool must already exist once the base class is built.
    WaterBallView& ball = *pool->AcquireWaterBallView();
    WaterBallRenderer& renderer = *ball.GetComponent<WaterBallRenderer>();
    Gfx::ParticleSystem& droplets = *ball.GetComponentInChildren<Gfx::ParticleSystem>(true);

    // The lifetime is 1, so remaining is also the share of life left: 1 is a new droplet and 0.5
    // one at half its life.
    static Particle Droplet(Engine::Vector3 position, float startSize, float remaining = 1) {
        Particle p;
        p.position = position;
        p.startSize = startSize;
        p.startLifetime = 1;
        p.remainingLifetime = remaining;
        return p;
    }

    // The field value at a point of the ball's radius-normalised square.
    int FieldAt(float x, float y) {
        // Maps -1..1 to pixel indices: with 208 pixels, x = 0.9 gives 0.95 * 208 = 197.6, so
        // column 197. The clamp is for x = 1, which would give 208, one past the end. The value is
        // in red, the only channel of the texture.
        auto field = renderer.renderTexture()->ToTexture2D();
        const int size = field->width();
        return field
            ->GetPixel32(std::min(size - 1, int((x + 1) / 2 * float(size))),
                         std::min(size - 1, int((y + 1) / 2 * float(size))))
            .r;
    }
};

TEST_F(WaterBallRendererTest, TheFieldTextureHasATenthOfTheScreenHeightPerUnitOfRadius) {
    struct Case {
        int screenHeight;
        float radius;
        int pixels;
    };
    // The third case is 32 pixels per unit times 0.87, 27.84 cut to 27. The last would come to 0
    // pixels and checks the lower limit of 1.
    const Case cases[] = {{2400, 0.87f, 208}, {2400, 0.5f, 120}, {320, 0.87f, 27}, {15, 0.5f, 1}};
    for (const Case& c : cases) {
        UiKit::UiSystem::Current().SetScreenSize(1080, c.screenHeight);
        renderer.SetupRenderTexture(c.radius);
        ASSERT_TRUE(renderer.renderTexture()) << c.screenHeight;
        EXPECT_EQ(renderer.renderTexture()->width(), c.pixels) << c.screenHeight << " " << c.radius;
        EXPECT_EQ(renderer.renderTexture()->height(), c.pixels);
        EXPECT_EQ(renderer.renderTexture()->format(), Gfx::TextureFormat::R8);
        EXPECT_FALSE(renderer.renderTexture()->hasDepth());
    }
}

TEST_F(WaterBallRendererTest, ARadiusChangeReplacesMeshAndTextureButNotTheDropletQuad) {
    // SetupRenderTexture does not store the radius, so SetRadius is needed too; without it
    // PrepareParticles would take no droplets and no quad would be made.
    renderer.SetRadius(1.0f);
    renderer.SetupRenderTexture(1.0f);
    auto firstTexture = renderer.renderTexture();
    auto firstMesh = ball.GetComponent<Gfx::MeshFilter>()->mesh();
    const Particle one[] = {Droplet({0.5f, 0, 0}, 0.2f)};
    renderer.PrepareParticles(droplets, one);
    ASSERT_TRUE(renderer.particleMesh());
    // Vertex 3 is the corner (h, h), so its x is the half-size of the quad.
    const float dropletHalf = renderer.particleMesh()->vertices()[3].x;
    EXPECT_FLOAT_EQ(dropletHalf, droplets.main().startSize.constant() / 1.0f * 0.5f)
        << "sized from the system's start size over the radius";

    renderer.SetRadius(0.5f);
    renderer.SetupRenderTexture(0.5f);
    // Droplets are prepared again at the new radius, so that a rebuilt quad would show up as a
    // different half-size below.
    renderer.PrepareParticles(droplets, one);
    EXPECT_EQ(firstTexture->GlTexture(), 0u) << "the old texture is released at once";
    EXPECT_NE(renderer.renderTexture(), firstTexture);
    auto mesh = ball.GetComponent<Gfx::MeshFilter>()->mesh();
    EXPECT_NE(mesh, firstMesh);
    EXPECT_FLOAT_EQ(mesh->vertices()[3].x, 0.5f) << "the visible quad spans the diameter";
    EXPECT_FLOAT_EQ(mesh->uv()[0].y, 1.0f) << "v = 1 along the bottom edge";
    EXPECT_FLOAT_EQ(renderer.particleMesh()->vertices()[3].x, dropletHalf);
}

TEST_F(WaterBallRendererTest, EachFrameRecordsTheBlobAndDropletsOnlyWhenThereAreAny) {
    renderer.SetRadius(1.0f);
    renderer.SetupRenderTexture(1.0f);
    // Both droplets are given by hand, one at half its life and one new, so the count does not
    // depend on emission or time.
    const Particle two[] = {Droplet({0.5f, 0, 0}, 0.2f, 0.5f), Droplet({0, 0.5f, 0}, 0.2f, 1)};
    renderer.PrepareParticles(droplets, two);
    buffer->Clear();
    renderer.RenderBuffer(buffer.get());
    // The commands are target, clear, blob and one instanced draw, so however many droplets there
    // are they add a single command, at index 3.
    ASSERT_EQ(buffer->commandCount(), 4u);
    EXPECT_TRUE(std::holds_alternative<Gfx::CommandBuffer::SetTarget>(buffer->commands()[0]));
    EXPECT_TRUE(std::holds_alternative<Gfx::CommandBuffer::ClearTarget>(buffer->commands()[1]));
    const auto& instanced = std::get<Gfx::CommandBuffer::Draw>(buffer->commands()[3]);
    EXPECT_TRUE(instanced.instanced);
    EXPECT_EQ(instanced.instances.size(), 2u);
    // The whole array of 20 is sent although only two droplets are drawn; the instance count
    // limits what is used.
    const auto radii = renderer.particlePropertyBlock().GetFloatArray("_Radius");
    ASSERT_EQ(radii.size(), size_t(WaterBallRenderer::kMaxParticles));

    // The quad from the first pass still exists here, so it is the count of 0 alone that leaves
    // out the droplet draw.
    renderer.PrepareParticles(droplets, {});
    buffer->Clear();
    renderer.RenderBuffer(buffer.get());
    EXPECT_EQ(buffer->commandCount(), 3u) << "the ball's blob only";
    EXPECT_EQ(renderer.particlePropertyBlock().GetFloatArray("_Radius"), radii)
        << "a frame without droplets keeps the sizes";

    // The texture and the blob are still in place, so the empty buffer comes from the activity
    // check and not from a missing target.
    ball.gameObject().SetActive(false);
    buffer->Clear();
    renderer.RenderBuffer(buffer.get());
    EXPECT_EQ(buffer->commandCount(), 0u) << "an inactive ball records nothing";
}

TEST_F(WaterBallRendererTest, MoreDropletsThanTheSizeArrayHoldsAreCutOff) {
    renderer.SetRadius(1.0f);
    renderer.SetupRenderTexture(1.0f);
    // 30 droplets against room for 20: the count must be cut before the loop, or it would write
    // past the end of the size array.
    std::vector<Particle> many(30, Droplet({0.3f, 0.3f, 0}, 0.1f));
    renderer.PrepareParticles(droplets, many);
    EXPECT_EQ(renderer.particleCount(), WaterBallRenderer::kMaxParticles);
}

TEST_F(WaterBallRendererTest, TheFieldHoldsTheBallAndItsDropletsAndTheScreenShowsTheBall) {
    ball.SetTask(MakeTask(1));  // fill 0x3366CC
    // The caption lies over the middle of the ball, where the fill colour is sampled below.
    ball.GetComponentInChildren<WaterBallText>(true)->gameObject().SetActive(false);
    ball.Layout({0, 0, 0}, false).Subscribe();
    const float r = ball.Radius();
    BoardFrame();
    // The samples run from the centre outwards. The corner point is about 1.34 radii from the
    // centre, outside the ball's circle but still inside the square field, so it shows that the
    // clear reached the corners.
    EXPECT_GT(FieldAt(0, 0), 240);
    EXPECT_LT(FieldAt(0.95f, 0.95f), 20) << "the field is cleared and fades outwards";
    EXPECT_LT(FieldAt(0.9f, 0), 115);

    auto pixel = [&](auto shot, float x, float y) {
        const Engine::Vector2Int p = PixelOf({x, y});
        return shot->GetPixel32(p.x, p.y);
    };
    const Gfx::Color32 fill{0x33, 0x66, 0xCC, 255}, background{0, 0, 0, 255};
    auto shot = Screen();
    EXPECT_TRUE(Near(pixel(shot, 0, 0), fill, 6));
    // Here the field is below 115 and the screen shows background, so without droplets the visible
    // edge lies inside 0.9 radii.
    EXPECT_TRUE(Near(pixel(shot, 0.9f * r, 0), background, 6));
    EXPECT_TRUE(Near(pixel(shot, 0, 1.2f * r), background, 6));

    // A droplet beside the rim joins the ball there.
    const Particle droplet = Droplet({0.9f * r - 0.6f * r, -0.6f * r, 0}, 0.12f);
    // The position is relative to the droplet system, whose offset PrepareParticles adds. With an
    // offset of (0.6r, 0.6r) the droplet at (0.3r, -0.6r) lands on (0.9r, 0), the point that was
    // background before.
    droplets.SetParticles(std::span<const Particle>(&droplet, 1));
    BoardFrame();
    EXPECT_GT(FieldAt(0.9f, 0), 200);
    EXPECT_FALSE(Near(pixel(Screen(), 0.9f * r, 0), background, 30));

    ball.Hide(false).Subscribe();
    BoardFrame();
    EXPECT_TRUE(Near(pixel(Screen(), 0, 0), background, 6)) << "scale 0";
}

TEST_F(WaterBallRendererTest, TheBallCameraHolderGivesItsOwnCamera) {
    // The holder must sit on the camera's own object, because it looks for the camera among its
    // neighbours there.
    auto& holder = camera->gameObject().AddComponent<WaterBallRenderCamera>();
    EXPECT_EQ(WaterBallRenderCamera::instance(), &holder);
    EXPECT_EQ(holder.renderCamera(), camera);
}

}  // namespace
}  // namespace Mirelo::HomeScene
