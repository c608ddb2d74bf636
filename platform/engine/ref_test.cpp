/*
 * Exercises Ref handles against real objects in a world: how they die with their object, what
 * dereferencing a dead one does, and how they compare, hash and cast. Handles are taken while the
 * object lives, the object is destroyed in some way, and the handle is then asked again. The last
 * tests create objects repeatedly to show that a reused slot does not bring an old handle or key
 * back.
 */
#include "platform/engine/ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/test_probe.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

using Testing::Probe;
using Testing::WorldFixture;

// Not derived from Object, so a Ref to it has to find the object behind it with dynamic_cast.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public Component, public IGreeter {
  public:
    std::string Greet() const override { return "hi from " + name(); }
};

// Every way an object can go: its handle is alive before and dead after,
// including the handles of its components.
struct DeathCase {
    const char* name;
    // Receives the fixture as well, because some ways of dying take effect only once a frame has
    // run.
    std::function<void(WorldFixture&, GameObject&)> kill;
};

class Death : public WorldFixture, public ::testing::WithParamInterface<DeathCase> {};

// Runs once per table row. The victim sits under a parent in its own scene, so the same setup
// serves the rows that destroy the parent or unload the scene.
TEST_P(Death, LeavesOnlyDeadHandles) {
    Scene& scene = world.CreateScene("Holder");
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& go = world.CreateGameObject("Victim", &parent.transform());
    // All three handles are taken before the kill; afterwards the reference go must not be used,
    // while the handles may still be asked.
    Ref<GameObject> goRef = go;
    Ref<Greeter> greeterRef = go.AddComponent<Greeter>();
    Ref<Transform> transformRef = go.transform();
    ASSERT_TRUE(goRef && greeterRef && transformRef);

    GetParam().kill(*this, go);

    EXPECT_FALSE(goRef.IsAlive());
    EXPECT_EQ(goRef.Get(), nullptr);
    // Comparing with nullptr tests for life, not for an empty handle, so a dead handle passes
    // although it still holds its id.
    EXPECT_TRUE(goRef == nullptr);
    EXPECT_FALSE(greeterRef);
    EXPECT_FALSE(transformRef);
}

INSTANTIATE_TEST_SUITE_P(Table, Death,
                         ::testing::Values(DeathCase{"DestroyAndFrame",
                                                     [](WorldFixture& f, GameObject& go) {
                                                         Object::Destroy(go);
                                                         f.Frame();
                                                     }},
                                           DeathCase{"DestroyImmediate",
                                                     [](WorldFixture&, GameObject& go) {
                                                         Object::DestroyImmediate(go);
                                                     }},
                                           DeathCase{"ParentDestroyed",
                                                     [](WorldFixture&, GameObject& go) {
                                                         // Only the parent is destroyed by name; the victim
                                                         // and its components have to go along with it.
                                                         Object::DestroyImmediate(
                                                             go.transform().parent()->gameObject());
                                                     }},
                                           DeathCase{"SceneUnloaded",
                                                     [](WorldFixture& f, GameObject&) {
                                                         // The name must match the scene created in the test
                                                         // body. The unload is asynchronous, so a frame
                                                         // follows.
                                                         f.world.UnloadSceneAsync("Holder");
                                                         f.Frame();
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroy only marks the object: the handle still resolves until the frame has run, unlike with
// DestroyImmediate.
TEST_F(WorldFixture, AHandleStaysAliveUntilDestroyTakesEffect) {
    GameObject& go = Make("A");
    Ref<GameObject> ref = go;
    Object::Destroy(go);
    EXPECT_TRUE(ref.IsAlive());
    Frame();
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(WorldFixture, DereferencingADeadHandleThrowsNamingTheType) {
    Ref<Greeter> ref = Make("A").AddComponent<Greeter>();
    EXPECT_EQ(ref->Greet(), "hi from A");
    // Destroys just the component; the handle keeps its id, which is how the message can say
    // destroyed rather than empty.
    Object::DestroyImmediate(ref.Get());
    try {
        (void)ref->Greet();
        FAIL() << "no DeadObjectError";
    } catch (const DeadObjectError& e) {
        // The name comes from typeid of the handle's T, so it includes the namespaces.
        EXPECT_NE(std::string(e.what()).find(
                      "'Engine::(anonymous namespace)::Greeter' has been destroyed"),
                  std::string::npos)
            << e.what();
    }
    // A default handle has no pointer, so it throws the same error type without ever having had an
    // object.
    Ref<Greeter> empty;
    EXPECT_THROW(*empty, DeadObjectError);
}

// The throw must stay inside the one Update call: it is logged, and later callbacks and frames
// still run.
TEST_F(WorldFixture, ADeadHandleUsedInsideUpdateIsLoggedAndTheLoopGoesOn) {
    LogCapture capture;
    Ref<Greeter> gone = Make("Gone").AddComponent<Greeter>();
    Object::DestroyImmediate(gone.Get());
    Probe& user = Make("User").AddComponent<Probe>("user", log);
    // Throws on every update, so the two frames below give exactly two logged exceptions.
    user.onUpdate = [&](Probe&) { (void)gone->Greet(); };
    Frame();
    Frame();
    EXPECT_EQ(capture.Count(LogType::Exception), 2u);
    EXPECT_TRUE(capture.Contains(LogType::Exception,
                                 "Update of Engine::Testing::Probe on 'User': The object of type"));
    auto calls = log.Take();
    // LateUpdate of the same component ran in both frames, so the failed Update did not switch it
    // off.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "user.LateUpdate"), 2);
}

TEST_F(WorldFixture, AnInterfaceHandleFollowsTheComponentBehindIt) {
    Greeter& greeter = Make("A").AddComponent<Greeter>();
    // The cast gives the handle an IGreeter pointer, while its id comes from the Object part of
    // the same component.
    Ref<IGreeter> ref = static_cast<IGreeter*>(&greeter);
    EXPECT_EQ(ref->Greet(), "hi from A");
    EXPECT_EQ(RefCast<Greeter>(ref).Get(), &greeter);
    // The component is a Greeter and not a Probe, so dynamic_cast yields null and the new handle
    // is empty even though the object lives.
    EXPECT_FALSE(RefCast<Probe>(Ref<Component>(greeter)).IsAlive());
    Object::DestroyImmediate(greeter);
    EXPECT_FALSE(ref.IsAlive());
    // Casting a dead handle starts from a null Get(), so the result is an empty handle, not a dead
    // one.
    EXPECT_FALSE(RefCast<Greeter>(ref).IsAlive());
}

TEST_F(WorldFixture, HandlesCompareByIdentityAndHashByKey) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    Ref<GameObject> a1 = a, a2 = a, bRef = b;
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, bRef);
    // Equal handles must hash alike to work as keys in unordered containers; the hash uses only
    // the id's key.
    EXPECT_EQ(std::hash<Ref<GameObject>>()(a1), std::hash<Ref<GameObject>>()(a2));
    Object::DestroyImmediate(a);
    EXPECT_EQ(a1, a2);  // still the same (dead) object
    // A dead handle keeps its id and so differs from an empty one, though both compare equal to
    // nullptr.
    EXPECT_NE(a1, Ref<GameObject>());
}

// Slot indexes can repeat in a later runtime, so the index alone must not be enough to make an old
// handle resolve.
TEST(RefAcrossRuntimes, AHandleFromAnEarlierRuntimeNeverResolvesAgain) {
    Ref<GameObject> old;
    ObjectId oldId;
    {
        ManualClock clock;
        Runtime runtime(RuntimeOptions{.clock = &clock});
        old = World::Current().CreateGameObject("Old");
        // Copied out so that the index can be compared after the first runtime is gone.
        oldId = old.id();
    }
    ManualClock clock;
    Runtime runtime(RuntimeOptions{.clock = &clock});
    bool slotReused = false;
    // Creates up to 64 objects until one lands on the old index.
    for (int i = 0; i < 64 && !slotReused; ++i)
        slotReused = World::Current().CreateGameObject("New").id().index == oldId.index;
    // Without reuse the old handle would look dead for the simpler reason that its slot is empty,
    // and the checks below would prove little.
    ASSERT_TRUE(slotReused) << "the test needs the old slot to be reused";
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(WorldFixture, ComponentKeysAreNeverReused) {
    GameObject& go = Make("A");
    std::set<uint64_t> keys;
    for (int i = 0; i < 50; ++i) {
        Greeter& g = go.AddComponent<Greeter>();
        // insert reports false in second when the key was already in the set, so one repeat in the
        // 50 rounds fails the test.
        EXPECT_TRUE(keys.insert(g.key()).second);
        Object::DestroyImmediate(g);
        Frame();  // frees the memory, so slots get reused
    }
}

}  // namespace
}  // namespace Engine
