/*
 * Checks the component life cycle by running frames over small object trees and comparing the
 * exact order of callbacks with a written list. Probes append entries such as "a.Awake" to a log,
 * and Take returns what was logged since the last Take, so each comparison covers one stretch of a
 * test. Callbacks caused by SetActive, SetEnabled or SetParent show up right after the call, while
 * Start and the per-frame ones need a Frame. Hooks on a probe let a test change the world in the
 * middle of a pass. Frame lengths matter: physics moves in steps of 0.02, so a frame of 0.01 can
 * pass without a FixedUpdate.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/test_probe.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

using Testing::Probe;
using Testing::WorldFixture;
using Calls = std::vector<std::string>;

using Lifecycle = WorldFixture;

TEST_F(Lifecycle, ComponentOnLiveObjectWakesAtOnceAndStartsAtTheNextFrame) {
    GameObject& go = Make("A");
    AddProbe(go, "a");
    EXPECT_EQ(log.Take(), (Calls{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(log.Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(log.Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Where a component is added decides at which start point it starts.
struct AddCase {
    const char* name;
    const char* hostCallback;  // the host adds "n" during its first call of this
    // In the rows below, 0.02 gives each frame one physics step and 0.04 gives it two.
    double frameLength;
    Calls frame1, frame2;  // calls of "n" only
};

class AddedMidFrame : public WorldFixture, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddedMidFrame, StartsBeforeItsFirstUpdateAtTheNextStartPoint) {
    const AddCase& c = GetParam();
    GameObject& go = Make("Host");
    Probe& host = AddProbe(go, "host");
    // The hook stays installed, and FixedUpdate can run twice in a frame, so without this flag
    // later calls would add more probes named "n".
    bool added = false;
    auto add = [&](Probe& self) {
        if (added) return;
        added = true;
        AddProbe(self.gameObject(), "n");
    };
    // A std::string, so that == compares characters; between two const char pointers it would
    // compare addresses.
    std::string which = c.hostCallback;
    if (which == "Start") host.onStart = add;
    if (which == "FixedUpdate") host.onFixedUpdate = add;
    if (which == "Update") host.onUpdate = add;
    if (which == "LateUpdate") host.onLateUpdate = add;
    log.Take();

    // Empties the whole log but keeps only the new probe's calls: rfind with position 0 can match
    // only at the start, so "n.Start" passes and "host.Start" does not.
    auto callsOfNew = [&] {
        Calls out;
        for (auto& call : log.Take())
            if (call.rfind("n.", 0) == 0) out.push_back(call);
        return out;
    };
    Frame(c.frameLength);
    EXPECT_EQ(callsOfNew(), c.frame1);
    Frame(c.frameLength);
    EXPECT_EQ(callsOfNew(), c.frame2);
}

// What an already started component gets in a frame with one physics step.
const Calls kEveryStep = {"n.FixedUpdate", "n.Update", "n.LateUpdate"};

// In the two-step row the first step's pass is already running when "n" is added, so frame 1 shows
// one FixedUpdate for it and frame 2 shows two. The closing lambda turns the name field into the
// test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AddedMidFrame,
    ::testing::Values(
        // added during frame start: started before the frame's first physics step
        AddCase{"InStart",
                "Start",
                0.02,
                {"n.Awake", "n.OnEnable", "n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"},
                kEveryStep},
        // added in the first of two physics steps: started before the second
        AddCase{"InFixedUpdate",
                "FixedUpdate",
                0.04,
                {"n.Awake", "n.OnEnable", "n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"},
                {"n.FixedUpdate", "n.FixedUpdate", "n.Update", "n.LateUpdate"}},
        // added in the only physics step: started before Update
        AddCase{"InLastFixedUpdate",
                "FixedUpdate",
                0.02,
                {"n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"},
                kEveryStep},
        // added during Update or LateUpdate: nothing more until the next frame
        AddCase{"InUpdate",
                "Update",
                0.02,
                {"n.Awake", "n.OnEnable"},
                {"n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"}},
        AddCase{"InLateUpdate",
                "LateUpdate",
                0.02,
                {"n.Awake", "n.OnEnable"},
                {"n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, AwakeWaitsForActivationAndOnEnableFollowsEveryReactivation) {
    GameObject& go = Make("A");
    go.SetActive(false);
    AddProbe(go, "a");
    // A whole frame passes to show that Awake is tied to activation and not to the next start
    // point.
    Frame();
    EXPECT_EQ(log.Take(), Calls{});

    go.SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(log.Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    go.SetActive(false);
    EXPECT_EQ(log.Take(), Calls{"a.OnDisable"});
    Frame();
    EXPECT_EQ(log.Take(), Calls{});
    // Awake and Start have both run by now, so reactivation brings back OnEnable alone, followed
    // by the per-frame calls.
    go.SetActive(true);
    Frame();
    EXPECT_EQ(log.Take(), (Calls{"a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButGetsNothingElseUntilEnabled) {
    GameObject& go = Make("A");
    go.SetActive(false);
    Probe& a = AddProbe(go, "a");
    a.SetEnabled(false);
    // Awake depends only on the object being live, while OnEnable and Start also need the
    // component's own flag; that is why only Awake is logged.
    go.SetActive(true);
    Frame();
    EXPECT_EQ(log.Take(), Calls{"a.Awake"});
    EXPECT_FALSE(a.isActiveAndEnabled());

    // OnEnable runs inside this call; Start still waits for the start point of the frame below.
    a.SetEnabled(true);
    EXPECT_TRUE(a.isActiveAndEnabled());
    Frame();
    EXPECT_EQ(log.Take(),
              (Calls{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledBeforeItsStartPointStartsOnlyOnceReEnabled) {
    GameObject& go = Make("A");
    Probe& a = AddProbe(go, "a");
    // Falls between OnEnable, which ran in AddProbe, and the first start point, so the pending
    // Start must be held back without being lost.
    a.SetEnabled(false);
    Frame();
    EXPECT_EQ(log.Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    a.SetEnabled(true);
    // Two frames, so that a repeated Start would show up in the list.
    Frame();
    Frame();
    EXPECT_EQ(log.Take(), (Calls{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                 "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ActivationReachesChildrenParentsFirstAndRespectsTheirOwnFlags) {
    GameObject& parent = Make("P");
    GameObject& child = Make("C", &parent.transform());
    GameObject& grandchild = Make("G", &child.transform());
    AddProbe(parent, "p");
    AddProbe(child, "c");
    AddProbe(grandchild, "g");
    log.Take();

    parent.SetActive(false);
    EXPECT_EQ(log.Take(), (Calls{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
    // The grandchild's own flag was never touched; it is off only because an ancestor is.
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeSelf());

    child.SetActive(false);  // under an inactive parent: nothing changes yet
    EXPECT_EQ(log.Take(), Calls{});
    // The child's own flag is false by now, so activation stops there and does not reach the
    // grandchild behind it either.
    parent.SetActive(true);
    EXPECT_EQ(log.Take(), Calls{"p.OnEnable"});
    child.SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"c.OnEnable", "g.OnEnable"}));
}

TEST_F(Lifecycle, AChildAddedUnderAnInactiveParentWakesWithIt) {
    GameObject& parent = Make("P");
    parent.SetActive(false);
    GameObject& child = Make("C", &parent.transform());
    AddProbe(child, "c");
    EXPECT_EQ(log.Take(), Calls{});
    // Leaving the inactive parent makes the child live, so its first Awake and OnEnable run inside
    // SetParent, ahead of the parent notice.
    child.transform().SetParent(nullptr);
    EXPECT_EQ(log.Take(), (Calls{"c.Awake", "c.OnEnable", "c.ParentChanged"}));
    // Only OnDisable is logged: once back under the inactive parent the object is no longer live,
    // and parent notices go to live objects only.
    child.transform().SetParent(&parent.transform());
    EXPECT_EQ(log.Take(), Calls{"c.OnDisable"});
}

TEST_F(Lifecycle, PassesSkipComponentsDisabledMidPassAndAddEnabledOnesAfterIt) {
    GameObject& go = Make("A");
    Probe& a = AddProbe(go, "a");
    Probe& b = AddProbe(go, "b");
    Probe& c = AddProbe(go, "c");
    Frame();
    b.SetEnabled(false);
    Frame();  // b's stale entries are compacted away at the end of this frame
    log.Take();

    // Runs while the Update pass is under way. The re-enabled b joins after that pass, so it
    // misses Update but gets LateUpdate in the same frame; c is disabled before its turn and gets
    // neither.
    a.onUpdate = [&](Probe&) {
        b.SetEnabled(true);
        c.SetEnabled(false);
        a.onUpdate = nullptr;
    };
    Frame(0.01);  // no physics step
    EXPECT_EQ(log.Take(),
              (Calls{"a.Update", "b.OnEnable", "c.OnDisable", "a.LateUpdate", "b.LateUpdate"}));
    // Two frames of 0.01 add up to one physics step of 0.02, so FixedUpdate is back in this frame.
    Frame(0.01);
    EXPECT_EQ(log.Take(), (Calls{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                 "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtCleanupWithDisableThenDestroyParentsFirst) {
    GameObject& parent = Make("P");
    GameObject& child = Make("C", &parent.transform());
    AddProbe(parent, "p");
    AddProbe(child, "c");
    GameObject& killer = Make("K");
    Probe& k = AddProbe(killer, "k");
    Frame();
    log.Take();

    // Refs can still be asked about an object after its destruction, when the plain references
    // above must no longer be used.
    Ref<GameObject> parentRef = parent, childRef = child;
    bool aliveInLateUpdate = false;
    // By now p and c have had their Update. They still get LateUpdate, because Destroy only marks
    // them until the end of the frame.
    k.onUpdate = [&](Probe&) { Object::Destroy(parent); };
    k.onLateUpdate = [&](Probe&) {
        aliveInLateUpdate = parentRef.IsAlive() && parent.isPendingDestroy();
    };
    Frame(0.01);
    EXPECT_TRUE(aliveInLateUpdate);
    // Cleanup disables the whole subtree before it destroys any of it: both OnDisable calls come
    // ahead of the first OnDestroy.
    EXPECT_EQ(log.Take(),
              (Calls{"p.Update", "c.Update", "k.Update", "p.LateUpdate", "c.LateUpdate",
                     "k.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef.IsAlive());
    EXPECT_FALSE(childRef.IsAlive());
    // The hooks refer to parent, which no longer exists, so they must be gone before the next
    // frame runs.
    k.onUpdate = k.onLateUpdate = nullptr;
    Frame(0.01);
    EXPECT_EQ(log.Take(), (Calls{"k.FixedUpdate", "k.Update", "k.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyImmediateDuringAPassSkipsTheVictimAndKillsHandlesAtOnce) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    Probe& pa = AddProbe(a, "a");
    AddProbe(b, "b");
    Frame();
    log.Take();

    Ref<GameObject> bRef = b;
    bool deadRightAfter = false;
    pa.onUpdate = [&](Probe&) {
        // Runs b's OnDisable and OnDestroy inside this call, so they are logged between a.Update
        // and a.LateUpdate, and b never gets its Update.
        Object::DestroyImmediate(bRef.Get());
        deadRightAfter = !bRef.IsAlive();
        pa.onUpdate = nullptr;
    };
    Frame(0.01);
    EXPECT_TRUE(deadRightAfter);
    EXPECT_EQ(log.Take(), (Calls{"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}));
}

TEST_F(Lifecycle, AnObjectDestroyingItselfInItsOwnUpdateLeavesTheLoopRunning) {
    GameObject& a = Make("A");
    Probe& pa = AddProbe(a, "a");
    AddProbe(a, "a2");
    GameObject& b = Make("B");
    AddProbe(b, "b");
    Frame();
    log.Take();

    std::string nameAfter;
    pa.onUpdate = [&](Probe& self) {
        // Takes a2 down too, since it sits on the same object: a2 was due next in this pass, yet
        // it logs no Update.
        Object::DestroyImmediate(self.gameObject());
        nameAfter = self.name();  // the memory outlives the call, until Cleanup
    };
    Frame(0.01);
    EXPECT_EQ(nameAfter, "A");
    EXPECT_EQ(log.Take(), (Calls{"a.Update", "a.OnDisable", "a2.OnDisable", "a.OnDestroy",
                                 "a2.OnDestroy", "b.Update", "b.LateUpdate"}));
    Frame(0.01);
    EXPECT_EQ(log.Take(), (Calls{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

TEST_F(Lifecycle, OnDestroyComesOnlyForComponentsThatWoke) {
    GameObject& never = Make("Never");
    never.SetActive(false);
    AddProbe(never, "never");
    // This one wakes on being added and has its OnDisable at deactivation, which the Take below
    // discards. Destruction therefore adds OnDestroy alone, without a second OnDisable.
    GameObject& once = Make("Once");
    AddProbe(once, "once");
    once.SetActive(false);
    log.Take();

    Object::Destroy(never);
    Object::Destroy(once);
    Frame();
    EXPECT_EQ(log.Take(), Calls{"once.OnDestroy"});
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheOthers) {
    GameObject& go = Make("A");
    Probe& a = AddProbe(go, "a");
    AddProbe(go, "b");
    Frame();
    log.Take();
    Ref<Probe> aRef = a;
    // Called between frames, so the component lives through the next frame and goes in that
    // frame's cleanup.
    Object::Destroy(a);
    Frame(0.01);
    EXPECT_EQ(log.Take(), (Calls{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                 "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(aRef.IsAlive());
    EXPECT_EQ(go.GetComponents<Probe>().size(), 1u);
    Frame(0.01);
    EXPECT_EQ(log.Take(), (Calls{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

TEST_F(Lifecycle, AThrowingCallbackIsLoggedWithItsObjectAndTheFrameGoesOn) {
    LogCapture capture;
    GameObject& go = Make("Thrower");
    Probe& t = AddProbe(go, "t");
    AddProbe(Make("Other"), "o");
    // Throws in both frames. Two logged exceptions show that the hook is called again after a
    // failure, and two LateUpdate calls below show that the component stays enabled.
    t.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    Frame();
    Frame();
    EXPECT_EQ(capture.Count(LogType::Exception), 2u);
    EXPECT_TRUE(capture.Contains(LogType::Exception,
                                 "Update of Engine::Testing::Probe on 'Thrower': boom"));
    Calls calls = log.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "o.Update"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "t.LateUpdate"), 2);
}

TEST_F(Lifecycle, AThrowingAwakeStillEnablesTheComponent) {
    LogCapture capture;
    GameObject& go = Make("A");
    Probe::Hook thrower = [](Probe&) { throw std::runtime_error("bad awake"); };
    // The object must be inactive while the probe is added; on a live one Awake would run inside
    // AddProbe, before the hook could be set.
    go.SetActive(false);
    Probe& a = AddProbe(go, "a");
    a.onAwake = thrower;
    go.SetActive(true);
    EXPECT_TRUE(
        capture.Contains(LogType::Exception, "Awake of Engine::Testing::Probe on 'A': bad awake"));
    EXPECT_EQ(log.Take(), (Calls{"a.Awake", "a.OnEnable"}));
}

TEST_F(Lifecycle, HierarchyChangesNotifyTheMovedSubtreeAndBothParents) {
    GameObject& oldParent = Make("Old");
    GameObject& newParent = Make("New");
    GameObject& mover = Make("M", &oldParent.transform());
    // A probe one level below the moved object, to show that the parent notice goes down the whole
    // subtree.
    Make("MC", &mover.transform()).AddComponent<Probe>("mc", log);
    AddProbe(oldParent, "old");
    AddProbe(newParent, "new");
    AddProbe(mover, "m");
    log.Take();
    mover.transform().SetParent(&newParent.transform());
    // The order is part of the check: the moved subtree from the top down, then the old parent,
    // then the new one.
    EXPECT_EQ(log.Take(), (Calls{"m.ParentChanged", "mc.ParentChanged", "old.ChildrenChanged",
                                 "new.ChildrenChanged"}));
}

TEST(LifecycleTeardown, EndingTheRuntimeDestroysEveryObjectWithItsCallbacks) {
    // Declared outside the block because the callbacks under test run while the runtime is being
    // destroyed at its closing brace, and they write to this log.
    Testing::CallLog log;
    Ref<GameObject> ref;
    {
        // Must come before the runtime, which keeps a pointer to it; locals are destroyed in
        // reverse order, so the clock goes last.
        ManualClock clock;
        Runtime runtime(RuntimeOptions{.clock = &clock});
        GameObject& go = World::Current().CreateGameObject("A");
        go.AddComponent<Probe>("a", log);
        GameObject& keeper = World::Current().CreateGameObject("Keeper");
        keeper.AddComponent<Probe>("k", log);
        // Surviving scene loads does not exempt an object from the end of the runtime; it goes
        // after the objects of the ordinary scene.
        Object::DontDestroyOnLoad(keeper);
        ref = go;
        runtime.loop().Frame(0.01);
        log.Take();
    }
    EXPECT_EQ(log.Take(), (Calls{"a.OnDisable", "a.OnDestroy", "k.OnDisable", "k.OnDestroy"}));
    EXPECT_FALSE(ref.IsAlive());
}

}  // namespace
}  // namespace Engine
