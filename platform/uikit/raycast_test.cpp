// UI ray casts: which graphics a screen point hits, front first.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/gfx/scene/camera.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/rect_mask_2d.h"
#include "platform/uikit/ui_test_support.h"

namespace UiKit {
namespace {

using Engine::Vector2;

// Casts screen points into small canvases and compares the names of the objects hit.
class RaycastTest : public Testing::UiTest {
  protected:
    // Keeps the order in which RaycastAll returns its hits, so comparing with an expected list
    // checks the order as well as the members.
    std::vector<std::string> Hits(Vector2 point) {
        std::vector<std::string> names;
        for (const RaycastResult& hit : EventSystem::Current().RaycastAll(point))
            names.push_back(hit.gameObject->name());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, HitsAreOrderedFrontFirstAndFiltered) {
    // The screen is 400 x 800; canvas (0, 0) is the screen's centre (200, 400).
    Canvas& lower = MakeCanvas("Lower", 0);
    RectTransform& root = rectOf(lower);
    // On screen Back covers x 100..300, y 300..500, and Front x 150..250, y 350..450. Child sits
    // (30, 30) from Front's centre and covers x 220..240, y 420..440.
    MakeImage("Back", root, {200, 200});
    Image& front = MakeImage("Front", root, {100, 100});
    MakeImage("Child", *front.rectTransform(), {20, 20}, {30, 30});
    MakeImage("NoTarget", root, {50, 50}, {-100, -300}).SetRaycastTarget(false);
    RectTransform& group = Make("Group", &root, {100, 100}, {100, 300});
    // Ghost is still a target itself; the group above it is what takes it out of the ray cast.
    group.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    MakeImage("Ghost", group, {50, 50});
    RectTransform& viewport = Make("Viewport", &root, {50, 50}, {-100, 200});
    // The mask covers x 75..125, y 575..625 on screen and the image below it x 50..150, y
    // 550..650, so (140, 600) is in the image only.
    viewport.gameObject().AddComponent<RectMask2D>();
    MakeImage("Inside", viewport, {100, 100});
    MakeImage("Hidden", root, {50, 50}, {100, -300}).gameObject().SetActive(false);
    Canvas& upper = MakeCanvas("Upper", 5);
    MakeImage("Top", rectOf(upper), {10, 10});

    struct Case {
        const char* name;
        Vector2 point;
        Names expected;
    };
    const Case cases[] = {
        {"higher canvas, then drawing order", {200, 400}, {"Top", "Front", "Back"}},
        {"a child in front of its parent", {230, 430}, {"Child", "Front", "Back"}},
        {"only the large one", {120, 400}, {"Back"}},
        {"edge belongs to the rect", {250, 450}, {"Front", "Back"}},
        {"not a raycast target", {100, 100}, {}},
        {"group that does not block", {300, 700}, {}},
        {"inside the mask", {100, 600}, {"Inside"}},
        {"in the image but outside its mask", {140, 600}, {}},
        {"inactive object", {300, 100}, {}},
        {"off the screen", {-50, 400}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hits(c.point), c.expected);
    }
}

TEST_F(RaycastTest, ChangesToTheHierarchyShowInTheNextRaycast) {
    RectTransform& root = rectOf(MakeCanvas());
    Image& a = MakeImage("A", root);
    Image& b = MakeImage("B", root);
    EXPECT_EQ(Hits({200, 400}), (Names{"B", "A"}));
    // Later siblings are drawn on top, which is why B came first; making A the last sibling swaps
    // the order.
    a.transform().SetAsLastSibling();
    EXPECT_EQ(Hits({200, 400}), (Names{"A", "B"}));
    b.SetEnabled(false);
    EXPECT_EQ(Hits({200, 400}), (Names{"A"}));
    // Moves A's centre to screen x 350, away from the first point and under the second.
    a.rectTransform()->SetAnchoredPosition({150, 0});
    EXPECT_EQ(Hits({200, 400}), (Names{}));
    EXPECT_EQ(Hits({350, 400}), (Names{"A"}));
}

TEST_F(RaycastTest, NonInteractableGroupsStillBlock) {
    RectTransform& root = rectOf(MakeCanvas());
    MakeImage("Behind", root);
    RectTransform& group = Make("Group", &root);
    group.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    MakeImage("Disabled", group);
    auto hits = EventSystem::Current().RaycastAll({200, 400});
    // A wrong count must end the test here, because the lines below index into the list.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Disabled");
    // A group that is not interactable still catches the hit and only flags it; Behind lies
    // outside the group and keeps its flag.
    EXPECT_FALSE(hits[0].interactable);
    EXPECT_TRUE(hits[1].interactable);
}

TEST_F(RaycastTest, NestedGroupsAndIgnoreParentGroups) {
    RectTransform& root = rectOf(MakeCanvas());
    RectTransform& outer = Make("Outer", &root);
    outer.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    RectTransform& inner = Make("Inner", &outer);
    auto& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
    MakeImage("Image", inner);
    EXPECT_EQ(Hits({200, 400}), (Names{}));
    // The outer group's setting reached the image through the inner group; ignoring parent groups
    // cuts that link, so the image is hit again.
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_EQ(Hits({200, 400}), (Names{"Image"}));
}

TEST_F(RaycastTest, ScaledAndRotatedRectsAreHitWhereTheyAreDrawn) {
    RectTransform& root = rectOf(MakeCanvas());
    Image& image = MakeImage("Diamond", root, {100, 100});
    image.transform().SetLocalEulerAngles({0, 0, 45});
    // The corners of the turned square point along the axes, 70.7 from the centre.
    EXPECT_EQ(Hits({200 + 65, 400}), (Names{"Diamond"}));
    // A point is in the diamond while |x| + |y| from the centre stays below 70.7: 65 + 0 does, 45
    // + 45 = 90 does not, though the unturned square would give the opposite answers. Doubling the
    // scale raises the limit to 141.4, which lets 90 in.
    EXPECT_EQ(Hits({200 + 45, 400 + 45}), (Names{}));
    image.transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(Hits({200 + 45, 400 + 45}), (Names{"Diamond"}));
}

TEST_F(RaycastTest, CameraCanvasesAreHitThroughTheirCamera) {
    auto& cameraObject = Engine::GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<Gfx::Camera>();
    camera.SetOrthographicSize(5);
    cameraObject.transform().SetPosition({10, 0, -10});

    RectTransform& root = rectOf(MakeCanvas("Camera canvas"));
    Canvas& canvas = *root.gameObject().GetComponent<Canvas>();
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    // The plane lies 5 in front of a camera at z -10, hence the z of -5 below. An orthographic
    // size of 5 is half the view's height, hence 10 world units over h pixels.
    canvas.SetPlaneDistance(5);
    // The canvas fills the camera's view: one canvas unit is 10 / height world units.
    const float w = float(camera.pixelWidth()), h = float(camera.pixelHeight());
    EXPECT_EQ(root.rect().size(), Vector2(w, h));
    EXPECT_NEAR(root.position().x, 10, 1e-4f);
    EXPECT_NEAR(root.position().z, -5, 1e-4f);
    EXPECT_NEAR(root.localScale().y, 10.0f / h, 1e-6f);

    // The panel's centre is at w / 2 + w / 4 = 0.75 w and it is w / 4 wide, so it covers 0.625 w
    // to 0.875 w and leaves the middle of the view free.
    MakeImage("Panel", root, {w / 4, h / 4}, {w / 4, 0});
    EXPECT_EQ(Hits({w * 0.75f, h * 0.5f}), (Names{"Panel"}));
    EXPECT_EQ(Hits({w * 0.5f, h * 0.5f}), (Names{}));

    // Without a camera a camera canvas acts as an overlay of the screen.
    Engine::Object::DestroyImmediate(&cameraObject);
    EXPECT_EQ(canvas.worldCamera(), nullptr);
    // Brings the canvas up to date with the loss of its camera; as an overlay its centre is the
    // screen point (200, 400).
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Hits({200 + w / 4, 400}), (Names{"Panel"}));
}

TEST_F(RaycastTest, WorldSpaceCanvasWithoutACameraIsNotHitAndSaysSoOnce) {
    RectTransform& root = rectOf(MakeCanvas("World"));
    root.gameObject().GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    // If world units were read as pixels the sign would lie right under the tested point, so the
    // miss comes from the missing camera and not from the place.
    root.SetLocalPosition({200, 400, 0});
    MakeImage("Sign", root);
    EXPECT_EQ(Hits({200, 400}), (Names{}));
    // The second cast is there for the warning count below, which must stay at one.
    EXPECT_EQ(Hits({200, 400}), (Names{}));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "has no camera"));
}

TEST_F(RaycastTest, APointThatIsNotFiniteHitsNothingAndIsLogged) {
    RectTransform& root = rectOf(MakeCanvas());
    // Covers the whole screen, so a finite point does hit it, as the last check shows.
    MakeImage("Everything", root, {1000, 1000});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Hits({nan, 10}), (Names{}));
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUi({10, nan}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "not finite"));
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUi({10, 10}));
}

TEST_F(RaycastTest, AZeroSizeRectIsNeverHit) {
    RectTransform& root = rectOf(MakeCanvas());
    // The tested point lies exactly on this flat image, and edges count as inside, so only the
    // zero height keeps it from being hit.
    MakeImage("Flat", root, {100, 0});
    MakeImage("Empty", root, {0, 0});
    EXPECT_EQ(Hits({200, 400}), (Names{}));
}

}  // namespace
}  // namespace UiKit
