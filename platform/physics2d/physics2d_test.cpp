/*
 * Runs the scene queries end to end against objects built in a runtime of the fixture's own. Its
 * helpers create named objects, so a test can state what it expects as a list of names in hit
 * order. Many casts go through Down, whose start at z = -10 makes the distance to a plane its z
 * plus 10. Two parameterised suites vary the layer mask and the shape's transform, and both hold
 * ray casts and point tests to the same expectation. Log captures count the warnings that refused
 * input gives.
 */
#include "platform/physics2d/physics2d.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"

namespace Physics2D {
namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

// gtest builds a new fixture for each test, so each one starts with its own runtime and clock.
class Physics2DTest : public ::testing::Test {
  protected:
    // The layer is handed on as given, which lets the mask test try the out-of-range layer 40.
    GameObject& Object(const std::string& name, Vector3 position, int layer = Layers::Default) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
    // Returns the collider rather than its object; tests that need the object go through
    // transform() or gameObject().
    BoxCollider2D& Box(const std::string& name, Vector3 position, Vector2 size = {1, 1},
                       int layer = Layers::Default) {
        return Object(name, position, layer).AddComponent<BoxCollider2D>(size);
    }
    CircleCollider2D& Circle(const std::string& name, Vector3 position, float radius = 0.5f,
                             int layer = Layers::Default) {
        return Object(name, position, layer).AddComponent<CircleCollider2D>(radius);
    }
    // Straight into the screen at a world x-y point, from z = -10.
    static Ray Down(Vector2 at) { return Ray({at.x, at.y, -10}, {0, 0, 1}); }

    // Keeps the order of the hits, so one comparison checks both what was hit and in which
    // sequence. Each hit must have a collider, since the name is read through it.
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit2D& h : hits)
            out.push_back(h.collider->name());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> out;
        for (const Collider2D* c : colliders)
            out.push_back(c->name());
        return out;
    }

    // Declared before the runtime, which is given a pointer to it: members are built in order and
    // destroyed in reverse, so the clock outlives the runtime.
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
};

// ---- ray order and hit records

TEST_F(Physics2DTest, HitsComeNearestFirstAcrossShapesWithTiesInSceneOrder) {
    // The boxes and circles are created out of depth order, so only sorting by distance gives the
    // expected list.
    Box("far box", {0, 0, 5});
    Circle("near circle", {0.2f, 0, 1});
    Box("middle box", {0, 0, 3}, {4, 4});
    Circle("middle circle", {0, 0.3f, 3});  // same plane as the middle box, later in scene
    // The ray starts at z = -10, so this plane has t = -10 and IntersectRay turns it down.
    Box("behind the origin", {0, 0, -20});
    // Its plane is crossed at x = 0, but the box spans x from 4.5 to 5.5.
    Box("elsewhere", {5, 0, 2});

    std::vector<RaycastHit2D> hits = GetRayIntersectionAll(Down({0, 0}));

    // Both middle shapes lie 13 from the start, so their order comes from the scene alone.
    EXPECT_EQ(Names(hits),
              (std::vector<std::string>{"near circle", "middle box", "middle circle", "far box"}));
    ASSERT_EQ(hits.size(), 4u);
    // From z = -10 the plane z = 1 is 11 away, and z = 5 is 15 away.
    EXPECT_FLOAT_EQ(hits[0].distance, 11);
    EXPECT_FLOAT_EQ(hits[3].distance, 15);
    EXPECT_EQ(hits[1].transform(), &hits[1].collider->transform());

    // The single cast keeps a running minimum instead of sorting, so it is checked separately on
    // the same scene.
    RaycastHit2D first = GetRayIntersection(Down({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->name(), "near circle");
    EXPECT_FLOAT_EQ(first.distance, 11);
}

TEST_F(Physics2DTest, ObliqueRayHitsWhereItCrossesTheColliderPlane) {
    Box("plane z=0", {10, 0, 0}, {0.5f, 0.5f});
    Box("plane z=5 at the same x", {10, 0, 5}, {0.5f, 0.5f});  // the ray is at x=15 there

    // This ray gains one unit of x for each unit of z. From z = -10 it is at x = 10 on the plane z
    // = 0, within that box's 9.75 to 10.25, and at x = 15 on the plane z = 5, past the other box.
    std::vector<RaycastHit2D> hits = GetRayIntersectionAll(Ray({0, 0, -10}, {1, 0, 1}));

    ASSERT_EQ(Names(hits), std::vector<std::string>{"plane z=0"});
    EXPECT_NEAR(hits[0].point.x, 10, 1e-4);
    EXPECT_NEAR(hits[0].point.y, 0, 1e-4);
    // Distance runs along the ray, not along z: 10 units across and 10 deep make about 14.14.
    EXPECT_NEAR(hits[0].distance, 10 * std::sqrt(2.0f), 1e-4);
}

TEST_F(Physics2DTest, RayParallelToThePlaneOrUnusableHitsNothing) {
    Box("big", {0, 0, 0}, {100, 100});
    Engine::LogCapture log;

    // The direction has length 1, so UsableRay accepts the ray and logs nothing; IntersectRay then
    // rejects it because dir.z is 0.
    EXPECT_TRUE(GetRayIntersectionAll(Ray({0, 0, 0}, {1, 0, 0})).empty());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);

    Ray zero;
    zero.origin = {0, 0, -10};
    zero.direction = {0, 0, 0};
    EXPECT_TRUE(GetRayIntersectionAll(zero).empty());
    EXPECT_FALSE(GetRayIntersection(zero));
    // The direction is good here, but a NaN origin alone makes the ray unusable.
    Ray nan({std::numeric_limits<float>::quiet_NaN(), 0, -10}, {0, 0, 1});
    EXPECT_TRUE(GetRayIntersectionAll(nan).empty());
    // One warning for each refused cast: two for the zero direction and one for the NaN origin.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 3u);
}

// ---- layers and distance

struct MaskCase {
    // Also becomes part of the test's name, so two cases must still differ once their spaces are
    // replaced.
    const char* name;
    int mask;
    // Expected from both the cast and the point test, lowest plane first.
    std::vector<std::string> hits;
};

class Physics2DMaskTest : public Physics2DTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(Physics2DMaskTest, OnlyCollidersOnTheMasksLayersAreHit) {
    // All six boxes cover the origin, so only the mask can leave one out. Their planes rise from z
    // = 1 to z = 6, which gives the cast along +z and the point test's sort by z the same order.
    Box("default", {0, 0, 1}, {1, 1}, Layers::Default);
    Box("ignore", {0, 0, 2}, {1, 1}, Layers::IgnoreRaycast);
    Box("ui", {0, 0, 3}, {1, 1}, Layers::UI);
    Box("ball", {0, 0, 4}, {1, 1}, Layers::WaterBall);
    Box("layer 31", {0, 0, 5}, {1, 1}, 31);
    // Contains finds layer 40 in no mask, so this box is absent even from the "everything" case.
    Box("out of range", {0, 0, 6}, {1, 1}, 40);

    const MaskCase& c = GetParam();
    EXPECT_EQ(Names(GetRayIntersectionAll(Down({0, 0}), kInfinity, c.mask)), c.hits);
    EXPECT_EQ(Names(OverlapPointAll({0, 0}, c.mask)), c.hits);
}

// The named layers give 32 | 512 = 544. The default mask clears bit 2 alone, so layer 31 is still
// hit although it has no name.
INSTANTIATE_TEST_SUITE_P(
    Masks, Physics2DMaskTest,
    ::testing::Values(
        MaskCase{"default mask skips Ignore Raycast",
                 LayerMask::kDefaultRaycastLayers,
                 {"default", "ui", "ball", "layer 31"}},
        MaskCase{"512 is layer 9 only", 512, {"ball"}},
        MaskCase{"named layers", LayerMask::GetMask("UI", "WaterBall"), {"ui", "ball"}},
        MaskCase{"the top bit", LayerMask::MaskOfLayer(31), {"layer 31"}},
        MaskCase{
            "everything", LayerMask::kEverything, {"default", "ignore", "ui", "ball", "layer 31"}},
        MaskCase{"nothing", LayerMask::kNothing, {}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in these names, so other characters
        // are replaced. The cast matters because isalnum is undefined for a negative char value.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Physics2DTest, DistanceLimitIsInclusiveAndBadLimitsHitNothing) {
    Box("at 10", {0, 0, 0});
    Box("at 15", {0, 0, 5});
    Ray ray = Down({0, 0});

    // The plane z = 0 is exactly 10 away, and IntersectRay refuses only a t greater than the
    // limit, so 10 still hits while 9.99 does not.
    EXPECT_EQ(Names(GetRayIntersectionAll(ray, 10)), std::vector<std::string>{"at 10"});
    EXPECT_TRUE(GetRayIntersectionAll(ray, 9.99f).empty());
    EXPECT_EQ(Names(GetRayIntersectionAll(ray, 15)), (std::vector<std::string>{"at 10", "at 15"}));
    EXPECT_TRUE(GetRayIntersectionAll(ray, -1).empty());
    // NaN fails the distance >= 0 test just as -1 does, so no collider is tried.
    EXPECT_TRUE(GetRayIntersectionAll(ray, std::numeric_limits<float>::quiet_NaN()).empty());
    EXPECT_FALSE(GetRayIntersection(ray, 9.99f));
    // Both boxes are within 20, and the nearer one is returned.
    EXPECT_EQ(GetRayIntersection(ray, 20).collider->name(), "at 10");
}

// ---- shapes under transforms

struct ShapeCase {
    // Printed when a check fails, and turned into the test's name.
    const char* name;
    bool circle;
    Vector2 sizeOrRadius;  // box size, or (radius, -) for a circle
    Vector2 offset;
    Vector3 parentScale;
    float parentAngle;  // degrees about z
    Vector3 position;   // local, under the parent at (1, 1, 0)
    float angle;        // local, degrees about z
    Vector3 scale;      // local
    // World points: both queries must find the shape at the first and miss it at the second.
    Vector2 inside, outside;
};

class Physics2DShapeTest : public Physics2DTest, public ::testing::WithParamInterface<ShapeCase> {};

// Builds the shape under a parent, so a case can scale or turn it from either level. With a parent
// scale of 2, an offset of (1, 0) becomes 2 units: the unit box is centred at (3, 1) and spans x
// from 2 to 4, so 3.9 is inside and 1.5 outside.
TEST_P(Physics2DShapeTest, WorldShapeFollowsTheTransform) {
    const ShapeCase& c = GetParam();
    GameObject& parent = Object("parent", {1, 1, 0});
    parent.transform().SetLocalScale(c.parentScale);
    // A parent turned by 90 degrees carries the offset (1, 0) to (0, 1), which puts the box's
    // centre at (1, 2) instead of (2, 1).
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 0, c.parentAngle));
    GameObject& go = GameObject::Create("shape", &parent.transform());
    // The local position is scaled by the parent too: (1, 0, 0) under a scale of 2 puts the centre
    // at x = 1 + 2 = 3.
    go.transform().SetLocalPosition(c.position);
    // At 45 degrees the 2 by 2 box has a corner straight above its centre, at y = 1 + 1.414, so
    // (1, 2.35) is inside. The point (1.95, 1.95) lies about 1.34 along a turned axis, beyond the
    // half size of 1, though the unturned box would contain it.
    go.transform().SetLocalRotation(Quaternion::Euler(0, 0, c.angle));
    // An x scale of -1 mirrors the offset as well: (1, 0) lands at x = 0, so (0, 1) is inside and
    // (2, 1) is not.
    go.transform().SetLocalScale(c.scale);
    // With a scale of (1, 4, 1) the radius 0.5 becomes 2 in every direction, so the circle reaches
    // x = 3 even though its x scale is 1.
    if (c.circle)
        go.AddComponent<CircleCollider2D>(c.sizeOrRadius.x, c.offset);
    else
        go.AddComponent<BoxCollider2D>(c.sizeOrRadius, c.offset);

    // The cast reaches the shape test by way of the plane crossing and the point query goes to it
    // directly, so both routes are checked.
    EXPECT_TRUE(GetRayIntersection(Down(c.inside))) << c.name;
    EXPECT_FALSE(GetRayIntersection(Down(c.outside))) << c.name;
    // Looking the component up by its base type serves boxes and circles alike.
    EXPECT_EQ(OverlapPoint(c.inside), go.GetComponent<Collider2D>()) << c.name;
    EXPECT_EQ(OverlapPoint(c.outside), nullptr) << c.name;
}

// Parent at (1, 1); world points below are absolute.
INSTANTIATE_TEST_SUITE_P(Shapes, Physics2DShapeTest,
                         ::testing::Values(ShapeCase{"box plain",
                                                     false,
                                                     {2, 1},
                                                     {},
                                                     {1, 1, 1},
                                                     0,
                                                     {},
                                                     0,
                                                     {1, 1, 1},
                                                     {1.9f, 1.4f},
                                                     {1.0f, 1.6f}},
                                           ShapeCase{"box rotated 90",
                                                     false,
                                                     {2, 1},
                                                     {},
                                                     {1, 1, 1},
                                                     0,
                                                     {},
                                                     90,
                                                     {1, 1, 1},
                                                     {1.0f, 1.9f},
                                                     {1.9f, 1.0f}},
                                           ShapeCase{"box rotated 45 corner",
                                                     false,
                                                     {2, 2},
                                                     {},
                                                     {1, 1, 1},
                                                     0,
                                                     {},
                                                     45,
                                                     {1, 1, 1},
                                                     {1.0f, 2.35f},
                                                     {1.95f, 1.95f}},
                                           ShapeCase{"box scaled",
                                                     false,
                                                     {1, 1},
                                                     {},
                                                     {1, 1, 1},
                                                     0,
                                                     {},
                                                     0,
                                                     {3, 1, 1},
                                                     {2.45f, 1.0f},
                                                     {1.0f, 1.55f}},
                                           ShapeCase{"box offset scaled by parent",
                                                     false,
                                                     {1, 1},
                                                     {1, 0},
                                                     {2, 2, 1},
                                                     0,
                                                     {},
                                                     0,
                                                     {1, 1, 1},
                                                     {3.9f, 1.0f},
                                                     {1.5f, 1.0f}},
                                           ShapeCase{"box offset under rotated parent",
                                                     false,
                                                     {1, 1},
                                                     {1, 0},
                                                     {1, 1, 1},
                                                     90,
                                                     {},
                                                     0,
                                                     {1, 1, 1},
                                                     {1.0f, 2.0f},
                                                     {2.0f, 1.0f}},
                                           ShapeCase{"box mirrored",
                                                     false,
                                                     {1, 1},
                                                     {1, 0},
                                                     {1, 1, 1},
                                                     0,
                                                     {},
                                                     0,
                                                     {-1, 1, 1},
                                                     {0.0f, 1.0f},
                                                     {2.0f, 1.0f}},
                                           ShapeCase{"box local position under scaled parent",
                                                     false,
                                                     {1, 1},
                                                     {},
                                                     {2, 2, 1},
                                                     0,
                                                     {1, 0, 0},
                                                     0,
                                                     {1, 1, 1},
                                                     {3.9f, 1.0f},
                                                     {1.9f, 1.0f}},
                                           ShapeCase{"circle plain",
                                                     true,
                                                     {0.5f, 0},
                                                     {},
                                                     {1, 1, 1},
                                                     0,
                                                     {},
                                                     0,
                                                     {1, 1, 1},
                                                     {1.3f, 1.3f},
                                                     {1.4f, 1.4f}},
                                           ShapeCase{"circle stays round at the larger scale",
                                                     true,
                                                     {0.5f, 0},
                                                     {},
                                                     {1, 1, 1},
                                                     0,
                                                     {},
                                                     0,
                                                     {1, 4, 1},
                                                     {2.9f, 1.0f},
                                                     {3.1f, 1.0f}},
                                           ShapeCase{"circle offset rotated",
                                                     true,
                                                     {0.5f, 0},
                                                     {2, 0},
                                                     {1, 1, 1},
                                                     0,
                                                     {},
                                                     90,
                                                     {1, 1, 1},
                                                     {1.0f, 3.0f},
                                                     {3.0f, 1.0f}}),
                         [](const auto& info) {
                             // Same replacement as for the mask cases: "box plain" becomes
                             // box_plain.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(Physics2DTest, ZeroScaleOrSizeContainsNothing) {
    // The three shapes lose their area in different ways: a size with no height, a zero scale on
    // the transform, and a zero radius.
    BoxCollider2D& flat = Box("flat", {0, 0, 0}, {1, 0});
    // A zero x scale makes the determinant of the local-to-world map 0, the case in which
    // TryInvert returns false.
    Box("squashed", {0, 0, 1}).transform().SetLocalScale({0, 1, 1});
    // SetRadius accepts 0, so no warning is due; OverlapPoint then turns down the zero world
    // radius.
    Circle("dot", {0, 0, 2}, 0);

    EXPECT_TRUE(GetRayIntersectionAll(Down({0, 0})).empty());
    EXPECT_EQ(OverlapPoint({0, 0}), nullptr);
    // The bounds still report the width of 1, although no point is contained.
    Engine::Rect b = flat.bounds();
    EXPECT_FLOAT_EQ(b.width, 1);
    EXPECT_FLOAT_EQ(b.height, 0);
}

TEST_F(Physics2DTest, BoundsCoverTheRotatedAndScaledShape) {
    BoxCollider2D& box = Box("box", {1, 2, 0}, {2, 1});
    box.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    CircleCollider2D& circle = Circle("circle", {-1, 0, 0}, 0.5f);
    circle.transform().SetLocalScale({2, 3, 1});

    // Turned by 90 degrees, the 2 by 1 box is 1 wide and 2 high around (1, 2).
    Engine::Rect b = box.bounds();
    EXPECT_NEAR(b.xMin(), 0.5f, 1e-5);
    EXPECT_NEAR(b.xMax(), 1.5f, 1e-5);
    EXPECT_NEAR(b.yMin(), 1.0f, 1e-5);
    EXPECT_NEAR(b.yMax(), 3.0f, 1e-5);
    // The larger scale, 3, makes the radius 1.5, so the left edge is at -1 - 1.5 = -2.5 and the
    // top at 0 + 1.5.
    Engine::Rect c = circle.bounds();
    EXPECT_NEAR(c.xMin(), -2.5f, 1e-5);
    EXPECT_NEAR(c.yMax(), 1.5f, 1e-5);
}

// ---- what takes part

TEST_F(Physics2DTest, DisabledCollidersAndInactiveObjectsAreIgnoredUntilBack) {
    BoxCollider2D& disabled = Box("disabled", {0, 0, 1});
    BoxCollider2D& inactive = Box("inactive", {0, 0, 2});
    GameObject& parent = Object("inactive parent", {0, 0, 0});
    GameObject& child = GameObject::Create("child of inactive", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 3});
    // The default radius of 0.5 is enough to cover the origin.
    child.AddComponent<CircleCollider2D>();
    Box("live", {0, 0, 4});

    // A collider can drop out through its own enabled flag, its object's active state or a
    // parent's; one of each is switched off here.
    disabled.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    parent.SetActive(false);

    EXPECT_EQ(Names(GetRayIntersectionAll(Down({0, 0}))), std::vector<std::string>{"live"});
    EXPECT_EQ(Names(OverlapPointAll({0, 0})), std::vector<std::string>{"live"});

    // The object "inactive" is left switched off, so it must stay out of the second list while the
    // other two return.
    disabled.SetEnabled(true);
    parent.SetActive(true);
    EXPECT_EQ(Names(GetRayIntersectionAll(Down({0, 0}))),
              (std::vector<std::string>{"disabled", "child of inactive", "live"}));
}

TEST_F(Physics2DTest, DestroyedCollidersAreGoneAfterTheFrame) {
    BoxCollider2D& doomed = Box("doomed", {0, 0, 0});
    Box("kept", {0, 0, 1});
    Engine::World::Current().Destroy(&doomed);
    // The frame has to run before the cast: the test expects the collider gone once the frame has
    // passed and says nothing of casts made before it.
    rt.loop().Frame(0.02);
    EXPECT_EQ(Names(GetRayIntersectionAll(Down({0, 0}))), std::vector<std::string>{"kept"});
}

// ---- point tests

TEST_F(Physics2DTest, OverlapPointOrdersByPlaneThenSceneOrder) {
    Box("z 3", {0, 0, 3});
    Circle("z -1", {0.3f, 0, -1});
    Box("z 3 later", {0, 0, 3}, {2, 2});
    // This has the lowest plane of all, but it spans x from 2.5 to 3.5, so it must not come first.
    Box("misses", {3, 0, -5});

    // The circle spans x from -0.2 to 0.8 at y = 0 and so contains the point. The two boxes share
    // the plane z = 3 and keep their creation order.
    EXPECT_EQ(Names(OverlapPointAll({0.1f, 0})),
              (std::vector<std::string>{"z -1", "z 3", "z 3 later"}));
    EXPECT_EQ(OverlapPoint({0.1f, 0})->name(), "z -1");
    // Every object here is on the default layer, so the UI mask leaves no candidates.
    EXPECT_EQ(OverlapPoint({0.1f, 0}, LayerMask::GetMask("UI")), nullptr);
    EXPECT_EQ(OverlapPoint({9, 9}), nullptr);
    EXPECT_TRUE(OverlapPointAll({std::numeric_limits<float>::quiet_NaN(), 0}).empty());
}

// ---- cameras

TEST_F(Physics2DTest, ScreenPointToRayStartsOnTheNearPlaneThroughThePoint) {
    // 200 pixels per world unit; the view's centre is the camera's x-y.
    Input::ScreenCamera cam =
        Input::ScreenCamera::Orthographic({1, 2, -10}, 5, 0, {0, 0, 1000, 2000}, 0.3f, 100);
    Ray ray;
    float length = 0;
    ASSERT_TRUE(ScreenPointToRay(cam, {900, 1400}, ray, &length));
    // The screen point is 400 pixels from the centre (500, 1000) on each axis, which at 200 pixels
    // per unit is 2 world units.
    EXPECT_NEAR(ray.origin.x, 1 + 2, 1e-4);
    EXPECT_NEAR(ray.origin.y, 2 + 2, 1e-4);
    // The near plane is 0.3 in front of the camera at z = -10.
    EXPECT_NEAR(ray.origin.z, -9.7f, 1e-3);
    EXPECT_NEAR(ray.direction.z, 1, 1e-5);
    // The length runs from the near plane to the far one: 100 - 0.3.
    EXPECT_NEAR(length, 99.7f, 1e-2);

    Input::ScreenCamera empty = Input::ScreenCamera::Orthographic({0, 0, -10}, 5, 1, {0, 0, 0, 0});
    // Recognisable values, to show that a failed call leaves the caller's ray as it was.
    ray = Ray({7, 7, 7}, {0, 1, 0});
    EXPECT_FALSE(ScreenPointToRay(empty, {10, 10}, ray, &length));
    EXPECT_EQ(ray.origin, (Vector3{7, 7, 7}));
    // Here the screen rectangle has an area but the view size is 0, which fails as well.
    Input::ScreenCamera flat = Input::ScreenCamera::Orthographic({0, 0, -10}, 0, 1, {0, 0, 10, 10});
    EXPECT_FALSE(ScreenPointToRay(flat, {5, 5}, ray));
}

TEST_F(Physics2DTest, CameraCastFindsTheBallUnderATapWithinItsDistance) {
    Input::ScreenCamera cam =
        Input::ScreenCamera::Orthographic({0, 0, -10}, 5, 0, {0, 0, 1000, 2000});
    Box("ball", {1, 0, 0}, {1, 1}, Layers::WaterBall);
    // Its plane is 15 + 9.7 = 24.7 from the near plane, beyond a limit of 20 but within 30.
    Box("ball too far", {-1, 0, 15}, {1, 1}, Layers::WaterBall);
    // Covers the same pixels as the ball and lies nearer, so the ball is found first only if the
    // mask leaves this box out.
    Box("other layer", {1, 0, -1}, {1, 1}, Layers::Default);

    // At 200 pixels per unit, x = 700 is 1 unit right of the centre at 500, on the ball. 512 is
    // bit 9, the WaterBall layer.
    RaycastHit2D hit = GetRayIntersection(cam, {700, 1000}, 20, 512);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "ball");
    // Counted from the near plane at z = -9.7, not from the camera at -10.
    EXPECT_NEAR(hit.distance, 9.7f, 1e-3);
    EXPECT_NEAR(hit.point.x, 1, 1e-4);
    EXPECT_FALSE(GetRayIntersection(cam, {300, 1000}, 20, 512));
    // The default mask takes in both layers, so the nearer box now comes first.
    EXPECT_EQ(Names(GetRayIntersectionAll(cam, {700, 1000})),
              (std::vector<std::string>{"other layer", "ball"}));
    EXPECT_EQ(Names(GetRayIntersectionAll(cam, {300, 1000}, 30, 512)),
              std::vector<std::string>{"ball too far"});
}

// ---- bad shape values

TEST_F(Physics2DTest, BadShapeValuesAreRefusedAndLogged) {
    BoxCollider2D& box = Box("box", {0, 0, 0}, {2, 3});
    CircleCollider2D& circle = Circle("circle", {0, 0, 0}, 0.75f);
    // Starts after the shapes are built, so it counts only what the setters below log.
    Engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    box.SetSize({-1, 1});
    // The x value is good, yet the later check finds the size still (2, 3): a pair is taken or
    // refused as a whole.
    box.SetSize({1, inf});
    box.SetOffset({nan, 0});
    circle.SetRadius(-0.1f);
    circle.SetRadius(nan);

    EXPECT_EQ(box.size(), (Vector2{2, 3}));
    EXPECT_EQ(box.offset(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(circle.radius(), 0.75f);
    // One warning for each of the five refused calls.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 5u);
}

}  // namespace
}  // namespace Physics2D
