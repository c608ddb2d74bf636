/*
 * Checks which components the lookups find, and in what order, on a small tree with an inactive
 * branch and a disabled component. Each marker carries a text tag, and the Tags helpers turn a
 * result into a list of tags, so one comparison covers both membership and order. The cases move
 * outwards from the object itself to its children, its parents and finally all loaded scenes. They
 * share one tree, built anew for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene_registry.h"
#include "platform/engine/test_probe.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

using Testing::WorldFixture;

// Has no tie to Component, so finding a component through it shows that lookups also match
// unrelated interfaces.
struct ITagged {
    virtual ~ITagged() = default;
    virtual std::string tag() const = 0;
};

class Marker : public Component, public ITagged {
  public:
    explicit Marker(std::string t = {}) : _tag(std::move(t)) {}
    std::string tag() const override { return _tag; }

  private:
    std::string _tag;
};

// Also a Marker and an ITagged, so it turns up in lookups for either as well as for its own type.
class SpecialMarker final : public Marker {
  public:
    using Marker::Marker;
};

class Other : public Component {};

std::vector<std::string> Tags(const std::vector<Marker*>& ms) {
    std::vector<std::string> out;
    for (auto* m : ms)
        out.push_back(m->tag());
    return out;
}
// A separate overload is needed because a vector of Marker pointers does not convert to a vector
// of ITagged pointers.
std::vector<std::string> Tags(const std::vector<ITagged*>& ms) {
    std::vector<std::string> out;
    for (auto* m : ms)
        out.push_back(m->tag());
    return out;
}

// Root(r) -> [ A(a) -> [ A1 inactive (a1) -> [ A1x (a1x) ] ], B(b, b2 disabled) ]
struct LookupTree : WorldFixture {
    // Members are initialised in the order they are declared, so a parent must stand above its
    // children. A is made before B, which puts it first in the depth-first results.
    GameObject& root = Make("Root");
    GameObject& a = Make("A", &root.transform());
    GameObject& a1 = Make("A1", &a.transform());
    GameObject& a1x = Make("A1x", &a1.transform());
    GameObject& b = Make("B", &root.transform());

    void SetUp() override {
        root.AddComponent<Marker>("r");
        a.AddComponent<Marker>("a");
        a1.AddComponent<Marker>("a1");
        a1x.AddComponent<SpecialMarker>("a1x");
        b.AddComponent<Other>();
        b.AddComponent<Marker>("b");
        // Disabled but on an active object: lookups go by the object's state, so b2 is still found
        // without includeInactive.
        b.AddComponent<Marker>("b2").SetEnabled(false);
        // Also makes a1x inactive in the hierarchy, although its own flag stays on.
        a1.SetActive(false);
    }
};

TEST_F(LookupTree, OwnObjectLookupsMatchBaseTypesAndInterfaces) {
    EXPECT_EQ(b.GetComponent<Marker>()->tag(), "b");
    EXPECT_EQ(b.GetComponent<ITagged>()->tag(), "b");
    EXPECT_EQ(Tags(b.GetComponents<Marker>()), (std::vector<std::string>{"b", "b2"}));
    // The four are the transform, Other, b and b2.
    EXPECT_EQ(b.GetComponents<Component>().size(), 4u);  // transform included
    EXPECT_EQ(b.GetComponent<Transform>(), &b.transform());
    EXPECT_EQ(a.GetComponent<Other>(), nullptr);
    Other* other = nullptr;
    EXPECT_TRUE(b.TryGetComponent(other));
    EXPECT_EQ(other, b.GetComponent<Other>());
    // A failed try also overwrites the pointer, which held a valid component until now, with null.
    EXPECT_FALSE(a.TryGetComponent(other));
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(a1x.GetComponent<SpecialMarker>()->GetComponent<Marker>()->tag(), "a1x");
}

TEST_F(LookupTree, ChildrenLookupsGoDepthFirstAndSkipInactiveUnlessAsked) {
    EXPECT_EQ(Tags(root.GetComponentsInChildren<Marker>()),
              (std::vector<std::string>{"r", "a", "b", "b2"}));
    EXPECT_EQ(Tags(root.GetComponentsInChildren<Marker>(true)),
              (std::vector<std::string>{"r", "a", "a1", "a1x", "b", "b2"}));
    EXPECT_EQ(Tags(root.GetComponentsInChildren<ITagged>(true)),
              (std::vector<std::string>{"r", "a", "a1", "a1x", "b", "b2"}));
    // The only SpecialMarker is on A1x, below the inactive A1.
    EXPECT_EQ(root.GetComponentInChildren<SpecialMarker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<SpecialMarker>(true)->tag(), "a1x");
    EXPECT_EQ(root.GetComponentInChildren<Other>(), b.GetComponent<Other>());
    EXPECT_EQ(a1.GetComponentInChildren<Marker>(), nullptr);  // itself inactive
}

TEST_F(LookupTree, ParentLookupsClimbToTheRoot) {
    EXPECT_EQ(a1x.GetComponentInParent<Marker>(true)->tag(), "a1x");
    // a1x and a1 are inactive in the hierarchy; A is the first active one
    EXPECT_EQ(a1x.GetComponentInParent<Marker>()->tag(), "a");
    EXPECT_EQ(Tags(a1x.GetComponentsInParent<Marker>(true)),
              (std::vector<std::string>{"a1x", "a1", "a", "r"}));
    // Other is on B, a sibling branch that the climb from A1x never enters.
    EXPECT_EQ(a1x.GetComponentInParent<Other>(true), nullptr);
}

TEST_F(LookupTree, FindsRunOverLoadedScenesInLoadOrderThenDepthFirst) {
    SceneRegistry::Register("LookupSecond",
                            [](Scene& s) { s.CreateGameObject("S").AddComponent<Marker>("s"); });
    GameObject& keep = Make("Keep");
    keep.AddComponent<Marker>("keep");
    // Only queues the load; the scene is built during the next frame, so the find right below does
    // not see "s".
    world.LoadSceneAsync("LookupSecond");
    EXPECT_EQ(Tags(world.FindObjectsOfType<Marker>()),
              (std::vector<std::string>{"r", "a", "b", "b2", "keep"}));  // not loaded yet
    Frame();
    // Takes the object out of its scene, and its place in the results moves from before "s" to
    // after it.
    Object::DontDestroyOnLoad(keep);
    EXPECT_EQ(Tags(world.FindObjectsOfType<Marker>()),
              (std::vector<std::string>{"r", "a", "b", "b2", "s", "keep"}));
    EXPECT_EQ(Tags(world.FindObjectsOfType<ITagged>(true)),
              (std::vector<std::string>{"r", "a", "a1", "a1x", "b", "b2", "s", "keep"}));
    EXPECT_EQ(world.FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<SpecialMarker>(true)->tag(), "a1x");
    EXPECT_EQ(FindObjectOfType<Marker>()->tag(), "r");
    // transforms are components like any other
    EXPECT_EQ(world.FindObjectsOfType<Transform>(true).size(), 7u);
    // Seven transforms (Root, A, A1, A1x, B, Keep, S) plus nine others: eight markers and one
    // Other.
    EXPECT_EQ(world.FindObjectsOfType<Component>(true).size(), 7u + 9u);
}

TEST_F(LookupTree, FindsSkipObjectsBeingDestroyed) {
    std::vector<std::string> seen;
    // The hook runs while A is being destroyed, so the search happens at a moment when A's marker
    // is on its way out; "a" must already be missing.
    a.AddComponent<Testing::Probe>("p", log).onDestroy = [&](Testing::Probe&) {
        seen = Tags(world.FindObjectsOfType<Marker>());
    };
    Object::DestroyImmediate(a);
    EXPECT_EQ(seen, (std::vector<std::string>{"r", "b", "b2"}));
}

}  // namespace
}  // namespace Engine
