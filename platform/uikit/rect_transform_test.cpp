/*
 * Checks how a rect's anchors, pivot, anchored position and size delta turn into its rect, local
 * position and world corners, and how those values follow when the local position, the parent or
 * the parent's size changes. Later tests put canvases and scalers on top and compare the resulting
 * scale factor and rect with a 400 x 800 screen. The tests build a small tree with the fixture's
 * Make helpers, change it through setters and read the result straight back; only the screen size
 * test forces a canvas update first. Refused input is checked through the fixture's log as well as
 * through the unchanged values.
 */
#include "platform/uikit/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/canvas_scaler.h"
#include "platform/uikit/ui_test_support.h"

namespace UiKit {
namespace {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

// Copies the value first, so the expression is evaluated once although both components are
// checked. The do/while wrapper makes the macro behave as a single statement, and the streamed
// text names the failing expression.
#define EXPECT_VEC2(actual, ex, ey)                \
    do {                                           \
        Vector2 v_ = (actual);                     \
        EXPECT_NEAR(v_.x, (ex), 1e-3f) << #actual; \
        EXPECT_NEAR(v_.y, (ey), 1e-3f) << #actual; \
    } while (0)

class RectTransformTest : public Testing::UiTest {
  protected:
    // A 200 x 100 parent centred on its own origin.
    RectTransform& parent = Make("Parent", nullptr, {200, 100});
};

// One row of inputs and expected results. The name serves both as the object's name and as the
// trace label on a failure.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vector2 localPosition;
    Vector2 offsetMin, offsetMax;
};

// The parent spans -100..100 by -50..50, so an anchor of (0, 0) lies at (-100, -50) and (1, 1) at
// (100, 50). The size is the anchor span plus sizeDelta: the inset row gives 200 - 20 = 180 by 100
// - 10 = 90. The local position is the anchor point picked by the pivot plus the anchored
// position: the bottom-left row gives -100 + 5 = -95 and -50 + 5 = -45.
TEST_F(RectTransformTest, PlacesItsRectFromAnchorsPivotAndOffsets) {
    const PlacementCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {50, 30},
         {-25, -15, 50, 30},
         {10, 20},
         {-15, 5},
         {35, 35}},
        {"stretched inset",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -10},
         {-90, -45, 180, 90},
         {0, 0},
         {10, 5},
         {-10, -5}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {20, 10},
         {0, 0, 20, 10},
         {-95, -45},
         {5, 5},
         {25, 15}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {20, 10},
         {-20, -10, 20, 10},
         {95, 45},
         {-25, -15},
         {-5, -5}},
        {"top bar",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, 0},
         {0, 40},
         {-100, -40, 200, 40},
         {0, 50},
         {0, -40},
         {0, 0}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = Make(c.name, &parent);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        // The rect is relative to the pivot, so its minimum is -pivot * size: a 50 x 30 rect with
        // a centred pivot starts at (-25, -15).
        EXPECT_EQ(rt.rect(), c.rect);
        EXPECT_VEC2(Vector2(rt.localPosition()), c.localPosition.x, c.localPosition.y);
        EXPECT_VEC2(rt.anchoredPosition(), c.anchoredPosition.x, c.anchoredPosition.y);
        // The offsets are the distances of the rect's corners from their anchors. In the centred
        // row the minimum is 10 - 25 = -15 and 20 - 15 = 5, and adding the 50 x 30 size gives (35,
        // 35).
        EXPECT_VEC2(rt.offsetMin(), c.offsetMin.x, c.offsetMin.y);
        EXPECT_VEC2(rt.offsetMax(), c.offsetMax.x, c.offsetMax.y);
    }
}

// The tree is complete before the parent is resized, so the expectations hold only if the change
// reaches existing children and grandchildren.
TEST_F(RectTransformTest, ChildrenKeepAnchoredPositionsAndStretchWhenTheParentResizes) {
    RectTransform& corner = Make("Corner", &parent, {20, 20});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetAnchoredPosition({-10, -10});
    RectTransform& fill = Make("Fill", &parent);
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({-20, -20});
    RectTransform& inner = Make("Inner", &fill);
    inner.SetAnchors({0, 0}, {1, 0});
    inner.SetPivot({0.5f, 0});
    inner.SetSizeDelta({0, 10});

    // Half the new size puts the top-right anchor at (200, 150). The corner child, 10 in from it
    // on both axes, therefore lands at (190, 140), while the filling child becomes 400 - 20 by 300
    // - 20.
    parent.SetSizeDelta({400, 300});

    EXPECT_VEC2(corner.anchoredPosition(), -10, -10);
    EXPECT_VEC2(Vector2(corner.localPosition()), 190, 140);
    EXPECT_EQ(fill.rect(), Rect(-190, -140, 380, 280));
    // The grandchild follows its stretched parent's new bottom edge.
    EXPECT_EQ(inner.rect(), Rect(-190, 0, 380, 10));
    // The fill is 280 high around its centre, so its bottom edge, where this child's anchors and
    // pivot sit, is at -140.
    EXPECT_VEC2(Vector2(inner.localPosition()), 0, -140);
}

// Setting one offset must leave the other where it was, although both are derived from the same
// position and size. That is why both are read back only after the second setter has run.
TEST_F(RectTransformTest, OffsetsMoveOneEdgeEach) {
    RectTransform& panel = Make("Panel", &parent);
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetSizeDelta({0, 0});
    panel.SetOffsetMax({0, -54});
    panel.SetOffsetMin({0, 34});
    EXPECT_VEC2(panel.offsetMax(), 0, -54);
    EXPECT_VEC2(panel.offsetMin(), 0, 34);
    EXPECT_EQ(panel.rect().height, 100 - 54 - 34);
    // Bottom edge 34 above the parent's, top edge 54 below it.
    auto corners = panel.GetWorldCorners();
    // Corner 0 is at the bottom and corner 1 at the top. They end at -16 and -4, which agrees with
    // the height of 12 left over from 100 - 54 - 34.
    EXPECT_NEAR(corners[0].y, -50 + 34, 1e-4f);
    EXPECT_NEAR(corners[1].y, 50 - 54, 1e-4f);
}

TEST_F(RectTransformTest, SizesAlongOneAxisKeepingAnchors) {
    RectTransform& stretched = Make("Stretched", &parent);
    stretched.SetAnchors({0, 0}, {1, 1});
    // The requested width is absolute, so the stored delta has to make up the difference to the
    // 200 wide anchor span: 150 - 200 = -50. The y delta stays at 100 because only the horizontal
    // axis is touched.
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_EQ(stretched.rect().width, 150);
    EXPECT_VEC2(stretched.sizeDelta(), -50, 100);

    RectTransform& edge = Make("Edge", &parent);
    edge.SetPivot({0.5f, 0.5f});
    // Insetting from an edge moves the anchors of that axis onto the edge and leaves the other
    // axis alone, so y is still anchored at 0.5. The right side then ends at 100 - 10 = 90.
    edge.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 30);
    EXPECT_VEC2(edge.anchorMin(), 1, 0.5f);
    EXPECT_NEAR(edge.worldRect().xMax(), 100 - 10, 1e-4f);
    EXPECT_NEAR(edge.worldRect().width, 30, 1e-4f);
    // A second call for the other axis builds on the first; the top side ends at 50 - 5 = 45.
    edge.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
    EXPECT_NEAR(edge.worldRect().yMax(), 50 - 5, 1e-4f);
    EXPECT_NEAR(edge.worldRect().height, 20, 1e-4f);
}

// The child covers 0..10 by -5..5 in the parent's space. With the parent scaled by (2, 3) and
// moved to (1000, 500), that becomes 1000..1020 by 485..515, hence a world size of 20 x 30.
// Corners 0 and 2 are diagonal opposites, bottom-left and top-right, so the two of them fix the
// whole rect.
TEST_F(RectTransformTest, WorldCornersFollowTheParentsTransform) {
    parent.SetLocalPosition({1000, 500, 0});
    parent.SetLocalScale({2, 3, 1});
    RectTransform& child = Make("Child", &parent, {10, 10}, {5, 0});
    auto corners = child.GetWorldCorners();
    EXPECT_VEC2(Vector2(corners[0]), 1000 + 2 * 0, 500 - 3 * 5);
    EXPECT_VEC2(Vector2(corners[2]), 1000 + 2 * 10, 500 + 3 * 5);
    EXPECT_EQ(child.worldRect(), Rect(1000, 485, 20, 30));
}

// Runs the placement backwards: the anchor is at (-100, -50), so a local position of (-60, -10)
// reads as an anchored position of (40, 40). The z value passes through unchanged, since anchors
// have no depth.
TEST_F(RectTransformTest, AnchoredPositionFollowsTheLocalPosition) {
    RectTransform& rt = Make("Moved", &parent);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetLocalPosition({-60, -10, 3});
    EXPECT_VEC2(rt.anchoredPosition(), 40, 40);
    EXPECT_EQ(rt.anchoredPosition3D().z, 3);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlace) {
    RectTransform& other = Make("Other", nullptr, {50, 50});
    other.SetLocalPosition({300, 0, 0});
    RectTransform& rt = Make("Moved", &parent, {10, 10}, {20, 20});
    // Taken before the move, as the world rect is what must survive it. The centre stays at (20,
    // 20) in the world, so measured from the new parent at (300, 0) the anchored position becomes
    // 20 - 300 = -280, 20.
    const Rect before = rt.worldRect();
    rt.SetParent(&other, true);
    EXPECT_EQ(rt.worldRect(), before);
    EXPECT_VEC2(rt.anchoredPosition(), -280, 20);
}

// One bad component refuses the whole vector: the valid 0 beside the NaN or the infinity is not
// stored either. Each of the three calls logs its own error, and the anchored position message
// names the object.
TEST_F(RectTransformTest, RefusesValuesThatAreNotFinite) {
    RectTransform& rt = Make("Target", &parent, {30, 30}, {1, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rt.SetAnchoredPosition({nan, 0});
    rt.SetSizeDelta({0, std::numeric_limits<float>::infinity()});
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, nan);
    EXPECT_VEC2(rt.anchoredPosition(), 1, 2);
    EXPECT_VEC2(rt.sizeDelta(), 30, 30);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "anchoredPosition of 'Target'"));
}

// Setting one component must leave its neighbour alone. A property this component doesn't handle
// gives false from the setter and an empty optional from the getter, rather than an error.
TEST_F(RectTransformTest, AnswersAnimationClipsForItsVectors) {
    RectTransform& rt = Make("Animated", &parent, {30, 30}, {0, 0});
    EXPECT_TRUE(rt.SetAnimatedFloat("m_AnchoredPosition.y", 12));
    EXPECT_TRUE(rt.SetAnimatedFloat("m_SizeDelta.x", 44));
    EXPECT_VEC2(rt.anchoredPosition(), 0, 12);
    EXPECT_EQ(rt.GetAnimatedFloat("m_SizeDelta.x"), 44.0f);
    EXPECT_FALSE(rt.GetAnimatedFloat("m_LocalScale.x").has_value());
    EXPECT_FALSE(rt.SetAnimatedFloat("m_AnchoredPosition.z", 1));
}

TEST_F(RectTransformTest, GroupsAndImagesAnswerAnimationClips) {
    auto& group = parent.gameObject().AddComponent<CanvasGroup>();
    // An out-of-range value still counts as handled; it is limited to 1 instead of being refused.
    EXPECT_TRUE(group.SetAnimatedFloat("m_Alpha", 1.5f));
    EXPECT_EQ(group.alpha(), 1) << "clamped";
    EXPECT_TRUE(group.SetAnimatedFloat("m_Alpha", 0.25f));
    EXPECT_EQ(group.GetAnimatedFloat("m_Alpha"), 0.25f);
    Image& image = MakeImage("Image", parent);
    // The colour is reachable under both the "color" and the "m_Color" prefix. Starting from
    // white, the two writes change alpha and green only, which leaves (1, 0, 1, 0.5).
    EXPECT_TRUE(image.SetAnimatedFloat("color.a", 0.5f));
    EXPECT_TRUE(image.SetAnimatedFloat("m_Color.g", 0.0f));
    EXPECT_EQ(image.color(), Engine::Color(1, 0, 1, 0.5f));
    EXPECT_TRUE(image.SetAnimatedFloat("m_FillAmount", 0.4f));
    EXPECT_EQ(image.fillAmount(), 0.4f);
    // Property names belong to one component type: the image doesn't answer for the group's alpha,
    // nor the group for the image's colour.
    EXPECT_FALSE(image.GetAnimatedFloat("m_Alpha").has_value());
    EXPECT_FALSE(group.SetAnimatedFloat("color.a", 1));
}

// Canvas scalers: the canvas's rect is the screen (400 x 800 here) divided
// by the scale factor, and its scale is the factor.
struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    float scaleFactor;
    Vector2 reference;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
};

TEST_F(RectTransformTest, CanvasScalersSetTheCanvasScaleFactor) {
    using Mode = CanvasScaler::ScaleMode;
    using Match = CanvasScaler::ScreenMatchMode;
    // A 200 x 200 reference on the 400 x 800 screen gives ratios of 2 in width and 4 in height.
    // Expand takes the smaller and Shrink the larger, while matching blends the two in log space.
    const ScalerCase cases[] = {
        {"constant pixel size",
         Mode::ConstantPixelSize,
         2.5f,
         {},
         Match::MatchWidthOrHeight,
         0,
         2.5f},
        {"match width", Mode::ScaleWithScreenSize, 1, {200, 200}, Match::MatchWidthOrHeight, 0, 2},
        {"match height", Mode::ScaleWithScreenSize, 1, {200, 200}, Match::MatchWidthOrHeight, 1, 4},
        // 2^(lerp(log2 2, log2 4, 0.5)) = 2^1.5
        {"half way",
         Mode::ScaleWithScreenSize,
         1,
         {200, 200},
         Match::MatchWidthOrHeight,
         0.5f,
         2.8284271f},
        {"expand", Mode::ScaleWithScreenSize, 1, {200, 200}, Match::Expand, 0, 2},
        {"shrink", Mode::ScaleWithScreenSize, 1, {200, 200}, Match::Shrink, 0, 4},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas(c.name);
        auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(c.mode);
        scaler.SetScaleFactor(c.scaleFactor);
        // The constant size row leaves its reference empty, so it isn't handed to the scaler.
        if (c.mode == Mode::ScaleWithScreenSize) scaler.SetReferenceResolution(c.reference);
        scaler.SetScreenMatchMode(c.match);
        scaler.SetMatchWidthOrHeight(c.matchWidthOrHeight);
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
        RectTransform& rt = rectOf(canvas);
        EXPECT_NEAR(rt.rect().width, 400 / c.expected, 1e-2f);
        EXPECT_NEAR(rt.rect().height, 800 / c.expected, 1e-2f);
        EXPECT_NEAR(rt.localScale().x, c.expected, 1e-4f);
        // The canvas covers the screen in world units (= pixels).
        EXPECT_EQ(rt.worldRect(), Rect(0, 0, 400, 800));
        // Removes this row's canvas at once, so that it isn't still alive when the next row builds
        // its own.
        Engine::Object::DestroyImmediate(&canvas.gameObject());
    }
}

// The scaler keeps reporting the 0 it was given; the fallback applies to the canvas, whose rect
// then equals the full screen size instead of being divided by zero.
TEST_F(RectTransformTest, AScaleFactorOfZeroFallsBackToOneWithAWarning) {
    Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.SetScaleFactor(0);
    EXPECT_EQ(scaler.scaleFactor(), 0);
    EXPECT_EQ(canvas.scaleFactor(), 1);
    EXPECT_EQ(rectOf(canvas).rect().size(), Vector2(400, 800));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "scale factor"));
}

TEST_F(RectTransformTest, OverlayCanvasFollowsTheScreenSize) {
    Canvas& canvas = MakeCanvas();
    RectTransform& bar = Make("Bar", &rectOf(canvas), {0, 50});
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    // The bar is stretched along the top edge, so it takes the new width of 1080, and its bottom
    // edge lies at 2340 - 50 = 2290.
    UiSystem::Current().SetScreenSize(1080, 2340);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(bar.worldRect(), Rect(0, 2290, 1080, 50));
}

}  // namespace
}  // namespace UiKit
