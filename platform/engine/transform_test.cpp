/*
 * Checks transforms through a real world: composed world values, cache invalidation, reparenting,
 * sibling order, path lookup and replacement of an object's transform. The tests run on
 * WorldFixture, build objects mainly with Make and compare vectors within a small tolerance. Where
 * an error is expected, a LogCapture is created first and its count read afterwards.
 */
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/test_probe.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

using Testing::WorldFixture;
using TransformTest = WorldFixture;

// The tolerance absorbs float rounding from the rotations and matrix products.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.childCount(); ++i)
        out.push_back(t.GetChild(i).gameObject().name());
    return out;
}

TEST_F(TransformTest, WorldValuesComposeParentTranslationRotationAndScale) {
    Transform& parent = Make("P").transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("C", &parent).transform();
    child.SetLocalPosition({1, 0, 0});

    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then
    // moved by the parent to (10, 2, 0).
    ExpectNear(child.position(), {10, 2, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(child.eulerAngles(), {0, 0, 90});
    ExpectNear(child.right(), {0, 1, 0});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -4, 1})), {3, -4, 1});
    // A vector takes rotation and scale but no translation, hence length 2; the direction on the
    // next line takes rotation alone and keeps length 1.
    ExpectNear(parent.TransformVector({1, 0, 0}), {0, 2, 0});
    ExpectNear(parent.TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(child.worldToLocalMatrix().MultiplyPoint(child.position()), {0, 0, 0});
}

TEST_F(TransformTest, MovingAnAncestorMovesCachedDescendants) {
    Transform& a = Make("A").transform();
    Transform& b = Make("B", &a).transform();
    Transform& c = Make("C", &b).transform();
    c.SetLocalPosition({0, 1, 0});
    ExpectNear(c.position(), {0, 1, 0});  // caches the whole chain
    // Only a is set, so c reads the new value only if the dirty mark travelled down through b.
    a.SetLocalPosition({5, 0, 0});
    ExpectNear(c.position(), {5, 1, 0});
    b.SetLocalScale({1, 3, 1});
    // The scale on b turns c's local (0, 1, 0) into (0, 3, 0), and a adds 5 on x.
    ExpectNear(c.position(), {5, 3, 0});
    c.SetPosition({0, 0, 0});
    // Undoing a's offset of 5 gives -5 on x; b's scale of 3 acts on a zero y.
    ExpectNear(c.localPosition(), {-5, 0, 0});
    ExpectNear(c.position(), {0, 0, 0});
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vector3 localAfter;
    Vector3 worldAfter;
};

class Reparent : public WorldFixture, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, KeepsWorldOrLocalValues) {
    Transform& from = Make("From").transform();
    from.SetLocalPosition({1, 1, 0});
    Transform& to = Make("To").transform();
    to.SetLocalPosition({10, 0, 0});
    to.SetLocalScale({2, 2, 1});
    Transform& t = Make("T", &from).transform();
    t.SetLocalPosition({2, 0, 0});  // world (3, 1, 0)

    t.SetParent(&to, GetParam().worldPositionStays);
    EXPECT_EQ(t.parent(), &to);
    ExpectNear(t.localPosition(), GetParam().localAfter);
    ExpectNear(t.position(), GetParam().worldAfter);
}

// WorldStays: (3, 1, 0) less the parent's (10, 0, 0) is (-7, 1, 0), and dividing by (2, 2, 1)
// gives (-3.5, 0.5, 0). LocalStays: (2, 0, 0) is scaled to (4, 0, 0) and moved to (14, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Table, Reparent,
    ::testing::Values(ReparentCase{"WorldStays", true, {-3.5f, 0.5f, 0}, {3, 1, 0}},
                      ReparentCase{"LocalStays", false, {2, 0, 0}, {14, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, ReparentingToRootKeepsTheSceneAndWorldPosition) {
    Transform& p = Make("P").transform();
    p.SetLocalPosition({4, 0, 0});
    Transform& c = Make("C", &p).transform();
    c.SetParent(nullptr);
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_EQ(c.gameObject().scene(), p.gameObject().scene());
    ExpectNear(c.position(), {4, 0, 0});
    // C has joined P among the roots of the scene.
    EXPECT_EQ(p.gameObject().scene()->rootCount(), 2);
}

TEST_F(TransformTest, ACycleIsRefusedWithALoggedError) {
    LogCapture capture;
    Transform& a = Make("A").transform();
    Transform& b = Make("B", &a).transform();
    // Both forms of a cycle are tried: an object under itself, then under its own child. Each logs
    // one error and leaves the links as they were.
    b.SetParent(&b);
    a.SetParent(&b);
    EXPECT_EQ(capture.Count(LogType::Error), 2u);
    EXPECT_TRUE(capture.Contains(LogType::Error,
                                 "cannot make 'A' a child of itself or of its descendant 'B'"));
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(TransformTest, SiblingOrderCanBeReadAndChangedAndClamps) {
    Transform& p = Make("P").transform();
    for (const char* n : {"a", "b", "c", "d"})
        Make(n, &p);
    // The reference survives the moves below, because reordering shifts the owning pointers and
    // not the objects.
    Transform& c = p.GetChild(2);
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    c.SetAsFirstSibling();
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"c", "a", "b", "d"}));
    c.SetAsLastSibling();
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"a", "b", "d", "c"}));
    // 99 is clamped to 3, the last index, so "a" goes to the end.
    p.GetChild(0).SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"b", "d", "c", "a"}));
    // -5 is clamped to 0, so "a" returns to the front.
    p.GetChild(3).SetSiblingIndex(-5);
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"a", "b", "d", "c"}));
    EXPECT_EQ(p.GetChild(2).GetSiblingIndex(), 2);
    EXPECT_THROW(p.GetChild(4), std::out_of_range);
    EXPECT_THROW(p.GetChild(-1), std::out_of_range);

    // roots are ordered in their scene
    Make("Q");
    Transform& r = Make("R").transform();
    r.SetAsFirstSibling();
    auto roots = p.gameObject().scene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name(), "R");
    // The roots were made as P, Q, R; moving R first gives R, P, Q, which puts P at index 1.
    EXPECT_EQ(p.GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindFollowsAPathOfChildNamesIncludingInactiveOnes) {
    Transform& root = Make("Root").transform();
    Transform& panel = Make("Panel", &root).transform();
    Make("Button", &panel);
    Transform& second = Make("Button", &panel).transform();
    Transform& label = Make("Label", &second).transform();
    second.gameObject().SetActive(false);
    // Gives the first Button a Label too, made after the one under the inactive second Button, so
    // the lookup below shows that sibling order decides and not creation order.
    Make("Label", &panel.GetChild(0));

    EXPECT_EQ(root.Find("Panel"), &panel);
    EXPECT_EQ(root.Find("Panel/Button"), &panel.GetChild(0));
    EXPECT_EQ(panel.Find("Button/Label"), &panel.GetChild(0).GetChild(0));  // first match only
    EXPECT_EQ(second.Find("Label"), &label);
    // Covers an empty path, missing names, and leading, trailing and doubled slashes.
    for (const char* bad : {"", "Nope", "Panel/", "/Panel", "Panel//Button", "Panel/Nope"})
        EXPECT_EQ(root.Find(bad), nullptr) << bad;
    EXPECT_TRUE(label.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(label));
    EXPECT_EQ(&label.root(), &root);
}

// Stands in for a UI toolkit's rect transform.
class BoxTransform : public Transform {
  public:
    Vector2 size{100, 50};
    // Counts CopyFrom calls, so the test can tell that a swap copies exactly once.
    int copied = 0;

  protected:
    void CopyFrom(const Transform& previous) override {
        // Without the base call the replacement would keep its default position instead of (1, 2,
        // 3).
        Transform::CopyFrom(previous);
        ++copied;
    }
};

TEST_F(TransformTest, ATransformSubclassCanBeChosenAtCreationOrSwappedInLater) {
    GameObject& made = GameObject::Create<BoxTransform>("Made");
    ASSERT_NE(dynamic_cast<BoxTransform*>(&made.transform()), nullptr);
    EXPECT_EQ(made.GetComponent<BoxTransform>(), &made.transform());

    GameObject& go = Make("Go");
    go.transform().SetLocalPosition({1, 2, 3});
    Transform& child = Make("Child", &go.transform()).transform();
    child.SetLocalPosition({1, 0, 0});
    // Caches the child's world position under the old transform. Unless the swap marks the
    // children dirty, the last check would still read (2, 2, 3), since the fresh box is itself
    // dirty and its setter stops early.
    ExpectNear(child.position(), {2, 2, 3});
    Ref<Transform> oldRef = go.transform();

    BoxTransform& box = go.AddComponent<BoxTransform>();
    EXPECT_EQ(&go.transform(), &box);
    EXPECT_EQ(box.copied, 1);
    EXPECT_FALSE(oldRef.IsAlive());
    ExpectNear(box.localPosition(), {1, 2, 3});
    EXPECT_EQ(child.parent(), &box);
    // The new transform takes the old one's slot instead of being added beside it.
    EXPECT_EQ(go.GetComponents<Transform>().size(), 1u);
    box.SetLocalPosition({0, 0, 0});
    ExpectNear(child.position(), {1, 0, 0});
}

TEST_F(TransformTest, ATransformCannotBeDisabledOrDestroyedOnItsOwn) {
    LogCapture capture;
    GameObject& go = Make("A");
    Transform& t = go.transform();
    t.SetEnabled(false);
    Object::Destroy(t);
    Object::DestroyImmediate(t);
    // Runs a frame's cleanup, so a Destroy that had been queued by mistake would take effect
    // before the checks.
    Frame();
    EXPECT_EQ(capture.Count(LogType::Error), 3u);
    EXPECT_TRUE(t.enabled());
    EXPECT_TRUE(Ref<GameObject>(go).IsAlive());
    EXPECT_EQ(&go.transform(), &t);
}

}  // namespace
}  // namespace Engine
