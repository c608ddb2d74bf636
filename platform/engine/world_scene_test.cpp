/*
 * Exercises scene loading, unloading and template instantiation in a World. Probe components write
 * a line to a shared log for their life cycle callbacks, the builders add lines of their own, and
 * the tests compare that log with the expected order. Load and unload requests only queue work, so
 * a test calls Frame() to let them finish. log.Take() returns the lines gathered so far and
 * empties the log, which is why some tests call it just to drop the setup's lines before the part
 * they check.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/test_probe.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

using Testing::Probe;
using Testing::WorldFixture;
using Calls = std::vector<std::string>;

// Scenes whose builders record into the fixture's log.
struct SceneTest : WorldFixture {
    void SetUp() override {
        for (const char* name : {"Alpha", "Beta"}) {
            // The builder runs later, inside Frame(), so it captures name by value: the pointer
            // refers to a string literal and stays valid after the loop variable has gone.
            SceneRegistry::Register(name, [this, name](Scene& scene) {
                log.Add(std::string("build ") + name);
                GameObject& root = scene.CreateGameObject(std::string(name) + "Root");
                root.AddComponent<Probe>(name, log);
                // made by code inside the builder: lands in the scene being built
                GameObject::Create("Extra", &root.transform())
                    .AddComponent<Probe>(std::string(name) + "X", log);
                // Logged as the builder's last act, so a wake-up during building would show up
                // between "build" and "built".
                log.Add(std::string("built ") + name);
            });
        }
    }
    // Follows GetLoadedScenes, so the names come in load order and the DontDestroyOnLoad scene is
    // left out.
    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> out;
        for (Scene* s : world.GetLoadedScenes())
            out.push_back(s->name());
        return out;
    }
};

TEST_F(SceneTest, AnAdditiveLoadCompletesAtTheNextFrameAndWakesItsObjectsTogether) {
    // The handle has to stay in a variable: a discarded one would remove the listener at once.
    auto loaded = world.AddSceneLoadedListener([&](Scene& s, LoadSceneMode mode) {
        log.Add("loaded " + s.name() + (mode == LoadSceneMode::Additive ? " additive" : ""));
    });
    SceneOperation op = world.LoadSceneAsync("Alpha");
    // Read before the completion callback is attached, so it shows the state LoadSceneAsync itself
    // left behind.
    bool completedInCall = op.isDone();
    op.OnCompleted([&](const SceneOperation& o) { log.Add("done " + o.sceneName()); });
    EXPECT_FALSE(completedInCall);
    EXPECT_EQ(world.GetSceneByName("Alpha"), nullptr);

    Frame();
    EXPECT_TRUE(op.succeeded());
    ASSERT_NE(op.scene(), nullptr);
    EXPECT_EQ(op.scene()->name(), "Alpha");
    EXPECT_EQ(world.GetActiveScene(), op.scene());
    // One root, because "Extra" was created as a child of AlphaRoot.
    EXPECT_EQ(op.scene()->rootCount(), 1);
    // The load finishes at the start of the frame, so the new objects go through all the later
    // phases of that same frame. The listener runs before the operation's own callback, and both
    // run before the first Start. Within a phase the parent's probe comes before the child's.
    EXPECT_EQ(log.Take(),
              (Calls{"build Alpha", "built Alpha", "Alpha.Awake", "Alpha.OnEnable", "AlphaX.Awake",
                     "AlphaX.OnEnable", "loaded Alpha additive", "done Alpha", "Alpha.Start",
                     "AlphaX.Start", "Alpha.FixedUpdate", "AlphaX.FixedUpdate", "Alpha.Update",
                     "AlphaX.Update", "Alpha.LateUpdate", "AlphaX.LateUpdate"}));
}

TEST_F(SceneTest, LoadsAndUnloadsRunInRequestOrder) {
    auto unloaded =
        world.AddSceneUnloadedListener([&](Scene& s) { log.Add("unloaded " + s.name()); });
    world.LoadSceneAsync("Alpha");
    Frame();
    log.Take();
    // A Ref can still be asked whether the object lives after it has been destroyed; a plain
    // reference could not.
    Ref<GameObject> alphaRoot = world.GetSceneByName("Alpha")->GetRootGameObjects()[0];

    SceneOperation unload = world.UnloadSceneAsync("Alpha");
    SceneOperation load = world.LoadSceneAsync("Beta");
    // The unload is only queued here, so the object is still alive until the next frame starts.
    EXPECT_TRUE(alphaRoot.IsAlive());
    Frame(0.01);
    Calls calls = log.Take();
    // Only the head of the log matters: Beta's own wake-up and updates follow in the same frame.
    // These six lines prove that Alpha was torn down, and its listener told, before Beta's builder
    // began.
    Calls firstSix(calls.begin(), calls.begin() + 6);
    EXPECT_EQ(firstSix, (Calls{"Alpha.OnDisable", "AlphaX.OnDisable", "Alpha.OnDestroy",
                               "AlphaX.OnDestroy", "unloaded Alpha", "build Beta"}));
    EXPECT_TRUE(unload.succeeded());
    EXPECT_TRUE(load.succeeded());
    EXPECT_FALSE(alphaRoot.IsAlive());
    EXPECT_EQ(LoadedNames(), Calls{"Beta"});
    EXPECT_EQ(world.GetActiveScene()->name(), "Beta");
}

TEST_F(SceneTest, AdditiveScenesKeepLoadOrderAndTheActiveSceneMovesOnWhenItGoes) {
    world.LoadSceneAsync("Alpha");
    world.LoadSceneAsync("Beta");
    Frame();
    EXPECT_EQ(LoadedNames(), (Calls{"Alpha", "Beta"}));
    EXPECT_EQ(world.sceneCount(), 2);
    EXPECT_EQ(world.GetSceneAt(1)->name(), "Beta");
    EXPECT_EQ(world.GetSceneAt(2), nullptr);
    // Alpha finished first, while no scene was active, and so became the active one. Beta's
    // additive load does not take that over.
    EXPECT_EQ(world.GetActiveScene()->name(), "Alpha");

    GameObject& byCode = GameObject::Create("ByCode");
    EXPECT_EQ(byCode.scene()->name(), "Alpha");
    ASSERT_TRUE(world.SetActiveScene(*world.GetSceneByName("Beta")));
    EXPECT_EQ(GameObject::Create("ByCode2").scene()->name(), "Beta");

    // Beta is the active scene at this point, so its unload forces the world to choose another;
    // Alpha is the one left.
    world.UnloadSceneAsync(*world.GetSceneByName("Beta"));
    Frame();
    EXPECT_EQ(world.GetActiveScene()->name(), "Alpha");
}

TEST_F(SceneTest, ASingleLoadUnloadsEverythingButDontDestroyOnLoadFirst) {
    world.LoadSceneAsync("Alpha");
    Frame();
    // Keeper has no parent and so joins the active scene, Alpha. Without the move below, both
    // objects would be destroyed along with it.
    GameObject& keeperChild = Make("KeeperChild", &Make("Keeper").transform());
    keeperChild.AddComponent<Probe>("keeper", log);
    Object::DontDestroyOnLoad(keeperChild);  // takes its whole root along
    Ref<GameObject> keeperRef = keeperChild;
    log.Take();

    world.LoadSceneAsync("Beta", LoadSceneMode::Single);
    Frame(0.01);
    Calls calls = log.Take();
    Calls firstFive(calls.begin(), calls.begin() + 5);
    EXPECT_EQ(firstFive, (Calls{"Alpha.OnDisable", "AlphaX.OnDisable", "Alpha.OnDestroy",
                                "AlphaX.OnDestroy", "build Beta"}));
    // The DontDestroyOnLoad scene does not count as loaded here, although FindObjectsOfType below
    // does search it.
    EXPECT_EQ(LoadedNames(), Calls{"Beta"});
    EXPECT_EQ(world.GetActiveScene()->name(), "Beta");
    // An ASSERT, because the lines after it use the plain reference keeperChild, which is only
    // valid while the object lives.
    ASSERT_TRUE(keeperRef.IsAlive());
    EXPECT_TRUE(keeperChild.scene()->isDontDestroyOnLoad());
    EXPECT_EQ(keeperChild.transform().parent()->gameObject().name(), "Keeper");
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 3u);  // Beta, BetaX, keeper
}

TEST_F(SceneTest, AnUnregisteredSceneLogsAnErrorAndFailsWhileTheLoopGoesOn) {
    LogCapture capture;
    // A probe outside the failing load, used at the end to show that Update still ran in that
    // frame.
    AddProbe(Make("Runner"), "run");
    SceneOperation op = world.LoadSceneAsync("Nowhere");
    // The error is logged during the request itself, while the operation stays pending until the
    // next frame starts.
    EXPECT_TRUE(capture.Contains(LogType::Error, "Scene 'Nowhere' couldn't be loaded"));
    EXPECT_FALSE(op.isDone());
    Frame();
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.succeeded());
    EXPECT_THROW(std::rethrow_exception(op.error()), SceneLoadError);
    EXPECT_EQ(op.scene(), nullptr);
    Calls calls = log.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "run.Update"), calls.end());
}

TEST_F(SceneTest, UnloadingASceneThatIsNotLoadedFails) {
    LogCapture capture;
    // Alpha is registered but was never loaded, so the lookup by name finds nothing when the
    // unload runs.
    SceneOperation byName = world.UnloadSceneAsync("Alpha");
    // Asking for the scene also creates it, so this is an existing scene that refuses to be
    // unloaded.
    SceneOperation ddol = world.UnloadSceneAsync(world.dontDestroyOnLoadScene());
    Frame();
    EXPECT_TRUE(byName.isDone());
    EXPECT_FALSE(byName.succeeded());
    EXPECT_FALSE(ddol.succeeded());
    EXPECT_TRUE(capture.Contains(LogType::Error,
                                 "Scene 'Alpha' couldn't be unloaded because it is not loaded."));
    EXPECT_TRUE(capture.Contains(LogType::Error, "Scene 'DontDestroyOnLoad' couldn't be unloaded"));
}

TEST_F(SceneTest, AThrowingBuilderFailsTheLoadAndLeavesNoScene) {
    LogCapture capture;
    SceneRegistry::Register("Broken", [this](Scene& scene) {
        // Creates an object before the throw, so there is something half-built to get rid of.
        scene.CreateGameObject("Half").AddComponent<Probe>("half", log);
        throw std::runtime_error("no content");
    });
    SceneOperation op = world.LoadSceneAsync("Broken");
    Frame();
    EXPECT_FALSE(op.succeeded());
    EXPECT_TRUE(capture.Contains(LogType::Exception, "Loading scene 'Broken': no content"));
    EXPECT_EQ(world.GetSceneByName("Broken"), nullptr);
    // Passing true includes inactive objects, so a leftover that never woke would be found as
    // well.
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), nullptr);
    // No OnDestroy either, since that callback only goes to components that had Awake.
    EXPECT_EQ(log.Take(), Calls{});  // nothing ever woke
}

TEST_F(SceneTest, OperationsTurnIntoTasksThatCompleteOrFaultWithThem) {
    LogCapture capture;
    Async::Task<void> loaded = world.LoadSceneAsync("Alpha").ToTask();
    // The failure is already known at this point, yet ToTask does not throw; the error arrives
    // through the task once the frame has run.
    Async::Task<void> missing = world.LoadSceneAsync("Nowhere").ToTask();
    EXPECT_FALSE(loaded.IsCompleted());
    EXPECT_FALSE(missing.IsCompleted());
    Frame();
    EXPECT_TRUE(loaded.IsSucceeded());
    ASSERT_TRUE(missing.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(missing.Error()), SceneLoadError);
}

TEST_F(SceneTest, ObjectsByCodeGoToAnUntitledSceneWhenNoneIsLoaded) {
    EXPECT_EQ(world.GetActiveScene(), nullptr);
    GameObject& go = Make("Loose");
    ASSERT_NE(go.scene(), nullptr);
    EXPECT_EQ(go.scene()->name(), "Untitled");
    // Loaded and active without a Frame() call, unlike a scene requested through LoadSceneAsync.
    EXPECT_TRUE(go.scene()->isLoaded());
    EXPECT_EQ(world.GetActiveScene(), go.scene());
}

TEST_F(SceneTest, SceneListenersStopWhenTheirHandleGoes) {
    int calls = 0;
    {
        // The handle dies at the end of this block, so Alpha's load is counted and Beta's is not:
        // calls stays at 1.
        auto handle = world.AddSceneLoadedListener([&](Scene&, LoadSceneMode) { ++calls; });
        world.LoadSceneAsync("Alpha");
        Frame();
    }
    world.LoadSceneAsync("Beta");
    Frame();
    EXPECT_EQ(calls, 1);
}

// Templates

struct TemplateTest : WorldFixture {
    void SetUp() override {
        TemplateRegistry::Register("Card", [this](GameObject& root) {
            root.transform().SetLocalPosition({5, 0, 0});
            root.AddComponent<Probe>("card", log);
            GameObject::Create("Icon", &root.transform()).AddComponent<Probe>("icon", log);
            // Judges by the log, so an Awake line from earlier in the test that has not been taken
            // yet would also count as "something awoke".
            log.Add(awakeCount() == 0 ? "built, nothing awake" : "built, something awoke");
        });
    }
    int awakeCount() {
        int n = 0;
        // Adds 1 for a line such as "card.Awake" and 0 for "card.OnEnable". It reads the calls
        // directly so that the log is not emptied.
        for (auto& c : log.calls)
            n += c.find(".Awake") != std::string::npos;
        return n;
    }
};

TEST_F(TemplateTest, InstantiateBuildsThenPlacesTheRootUnderItsParentAndWakesIt) {
    GameObject& list = Make("List");
    list.transform().SetLocalPosition({100, 0, 0});
    GameObject& card = world.Instantiate("Card", &list.transform());
    EXPECT_EQ(card.name(), "Card");
    EXPECT_EQ(card.transform().parent(), &list.transform());
    EXPECT_EQ(card.scene(), list.scene());
    // The root keeps its local x of 5 under a parent at 100, which gives 105 in world space.
    EXPECT_EQ(card.transform().position().x, 105.0f);
    ASSERT_NE(card.transform().Find("Icon"), nullptr);
    EXPECT_EQ(log.Take(), (Calls{"built, nothing awake", "card.Awake", "card.OnEnable",
                                 "icon.Awake", "icon.OnEnable"}));

    GameObject& loose = Object::Instantiate("Card");
    EXPECT_EQ(loose.transform().parent(), nullptr);
    EXPECT_EQ(loose.scene(), world.GetActiveScene());
}

TEST_F(TemplateTest, AnInactiveTemplateRootStaysAsleep) {
    TemplateRegistry::Register("Hidden", [this](GameObject& root) {
        root.AddComponent<Probe>("hidden", log);
        // Switched off while still being built, so the root is already inactive when the finished
        // template would wake.
        root.SetActive(false);
    });
    GameObject& go = world.Instantiate("Hidden");
    EXPECT_EQ(log.Take(), Calls{});
    go.SetActive(true);
    // The first activation wakes the component inside SetActive itself; no Frame() is needed.
    EXPECT_EQ(log.Take(), (Calls{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(TemplateTest, AnUnknownTemplateIsAClearError) {
    try {
        world.Instantiate("NoSuchCard");
        // Reached only if Instantiate returns. An exception of another type would not match the
        // catch below and would fail the test too.
        FAIL() << "no error";
    } catch (const TemplateNotFoundError& e) {
        EXPECT_STREQ(e.what(), "No object template is registered under the name 'NoSuchCard'.");
    }
}

TEST_F(TemplateTest, AThrowingTemplateBuilderLeavesNothingBehind) {
    TemplateRegistry::Register("Bad", [this](GameObject& root) {
        GameObject::Create("Part", &root.transform()).AddComponent<Probe>("part", log);
        throw std::runtime_error("bad template");
    });
    EXPECT_THROW(world.Instantiate("Bad"), std::runtime_error);
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), nullptr);
    // Runs a Cleanup phase as well, so a late callback from the discarded objects would still
    // reach the log.
    Frame();
    EXPECT_EQ(log.Take(), Calls{});
}

TEST_F(TemplateTest, InstantiateInsideASceneBuilderLandsInThatScene) {
    SceneRegistry::Register("Deck", [](Scene& scene) {
        Object::Instantiate("Card", &scene.CreateGameObject("Table").transform());
        Object::Instantiate("Card");
    });
    // Main is loaded and active at once. A card placed by the active-scene rule would therefore
    // land there, and the root counts below would show it.
    world.CreateScene("Main");
    world.LoadSceneAsync("Deck");
    Frame();
    Scene* deck = world.GetSceneByName("Deck");
    ASSERT_NE(deck, nullptr);
    // The roots are Table and the card without a parent; the other card hangs under Table.
    EXPECT_EQ(deck->rootCount(), 2);
    EXPECT_EQ(world.GetSceneByName("Main")->rootCount(), 0);
    Calls calls = log.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "card.Start"), 2);
}

}  // namespace
}  // namespace Engine
