// SceneRouterContext: loading its scene once for the routers that attach,
// currentRouter, unloading after the last detach, and the views it holds.
#include "ui/routing/scene_router_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ui/routing/routing_test_support.h"

namespace Tavrinex::Navigation {
namespace {

using Rx::Testing::Events;
using Rx::Testing::Recorder;
using Testing::BackdropRouter;
using Testing::RoutingFixture;
using Testing::ScreenRouter;

// Checks when a context loads and unloads its scene and which views and routers it keeps
// meanwhile. The fixture shares one context among the routers of a test and records its load and
// unload events, while sceneBuilds counts how often the scene was really built. Attach brings a
// router up to its open view, and a value on its model's result detaches it again. Detaching
// changes the context's state at once, but the scene itself goes only in a later Frame.
struct ContextFixture : RoutingFixture {
    std::shared_ptr<SceneRouterContext> context = Context();
    Recorder<Rx::Unit> loads, unloads;
    ContextFixture() {
        // The events have no replay, so both recorders must subscribe before the first router
        // attaches.
        loads.SubscribeTo(context->LoadSceneCompleteEvent());
        unloads.SubscribeTo(context->UnloadSceneCompleteEvent());
    }
    // `id` must equal the context's id, or MakeRouter throws. The caller ends the flow through the
    // model's result; dropping the returned pointer does not detach the router.
    std::shared_ptr<ScreenRouter> Attach(const char* id = Testing::kScene) {
        auto router = MakeRouter<ScreenRouter>(context, id);
        router->Activate().Subscribe();
        Frame();
        return router;
    }
};

TEST_F(ContextFixture, CurrentRouterNamesTheLastAttachedAndTheSceneUnloadsAfterTheLastDetach) {
    auto a = Attach();
    auto b = Attach();
    EXPECT_EQ(sceneBuilds, 1);
    EXPECT_EQ(loads.events().size(), 1u);
    EXPECT_EQ(context->currentRouter(), b);

    b->GetViewModel()->result.OnNext(0);
    // DetachRouter clears currentRouter only when the list becomes empty, so a detached router can
    // still be named here.
    EXPECT_EQ(context->currentRouter(), b);  // still the last to attach
    auto c = Attach();
    EXPECT_EQ(context->currentRouter(), c);
    c->GetViewModel()->result.OnNext(0);
    // Gives an unload, had one been started, the time to finish; `a` is still attached, so none
    // was.
    Frame();
    EXPECT_NE(LoadedScene(), nullptr);
    EXPECT_TRUE(unloads.events().empty());

    a->GetViewModel()->result.OnNext(0);
    EXPECT_EQ(context->currentRouter(), nullptr);
    EXPECT_TRUE(context->IsEmpty());
    Frame();
    EXPECT_EQ(LoadedScene(), nullptr);
    EXPECT_EQ(unloads.events(), (Events{"()"}));
    EXPECT_EQ(sceneBuilds, 1);

    // A later visit loads it again.
    auto d = Attach();
    EXPECT_EQ(sceneBuilds, 2);
    EXPECT_EQ(loads.events().size(), 2u);
    EXPECT_EQ(context->currentRouter(), d);
    d->GetViewModel()->result.OnNext(0);
}

// The scene is loaded past the context, so the one build is not the context's and its load event
// stays silent.
TEST_F(ContextFixture, ASceneThatIsAlreadyLastIsNotLoadedAgain) {
    Engine::LoadSceneAsync(Testing::kScene);
    Frame();
    ASSERT_FALSE(context->IsNeedLoadScene());
    auto a = Attach();
    EXPECT_EQ(sceneBuilds, 1);
    EXPECT_TRUE(loads.events().empty());
    EXPECT_EQ(context->currentRouter(), a);

    // Only the last scene is looked at: "RoutingTest" is still loaded, yet with "Above" after it
    // the answer is true.
    world.CreateScene("Above");
    EXPECT_TRUE(context->IsNeedLoadScene());
    a->GetViewModel()->result.OnNext(0);
}

TEST_F(RoutingFixture, AContextWithoutASceneNameNeverLoadsOne) {
    auto context = Context("");
    EXPECT_FALSE(context->IsNeedLoadScene());
    world.CreateScene("Host");
    auto router = MakeRouter<ScreenRouter>(context, "");
    router->Activate().Subscribe();
    Frame();
    EXPECT_EQ(sceneBuilds, 0);
    EXPECT_EQ(context->currentRouter(), router);
    router->GetViewModel()->result.OnNext(0);
    Frame();
    // With an empty name UnloadScene returns early, so the last detach leaves the host scene
    // alone.
    EXPECT_NE(world.GetSceneByName("Host"), nullptr);
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 0u);
}

// Being made with the context is not enough: a router is listed only by AttachRouter, and this one
// was never activated.
TEST_F(ContextFixture, DetachingARouterItDoesNotHoldIsAnArgumentError) {
    auto stranger = MakeRouter<ScreenRouter>(context);
    try {
        context->DetachRouter(stranger);
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Router can not be found");
    }
}

TEST_F(ContextFixture, DetachAllEndsAFlowWhoseStreamsWereDroppedAndFreesItsRouters) {
    std::weak_ptr<ScreenRouter> a, b;
    Engine::Ref<Testing::ScreenView> viewA, viewB;
    {
        // The block's end drops these two pointers; if they lived on, the weak ones below could
        // not expire.
        auto first = MakeRouter<ScreenRouter>(context);
        auto second = MakeRouter<ScreenRouter>(context);
        Rx::Disposable one = first->Activate().Subscribe();
        Frame();
        Rx::Disposable two = second->Activate().Subscribe();
        Frame();
        // Disposing the subscription does not detach: the router stays listed and its view alive.
        one.Dispose();
        two.Dispose();
        a = first;
        b = second;
        viewA = first->GetView();
        viewB = second->GetView();
    }
    // Nobody can hand the routers a result any more; they hold the context
    // and it holds them.
    ASSERT_FALSE(a.expired());
    ASSERT_FALSE(b.expired());
    ASSERT_TRUE(viewA.IsAlive());
    ASSERT_TRUE(viewB.IsAlive());

    // Detaches `second`, then `first`. Each detach clears the router's context, which breaks the
    // ownership cycle, and only the second one empties the list and starts the single unload.
    context->DetachAll();
    EXPECT_TRUE(context->IsEmpty());
    EXPECT_EQ(context->currentRouter(), nullptr);
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(b.expired());
    EXPECT_FALSE(viewA.IsAlive());
    EXPECT_FALSE(viewB.IsAlive());
    Frame();
    EXPECT_EQ(LoadedScene(), nullptr);
    EXPECT_EQ(unloads.events(), (Events{"()"}));

    context->DetachAll();  // nothing left: no error
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 0u);
}

// The router keeps its reference to the dead view, so GetView returns an equal but dead one and
// does not build a replacement from the template.
TEST_F(ContextFixture, APrefabRoutersDestroyedViewStaysDeadAndIsNeverMadeAgain) {
    auto router = Attach();
    Engine::Ref<Testing::ScreenView> view = router->GetView();
    router->GetViewModel()->result.OnNext(0);
    Frame();

    Engine::Ref<Testing::ScreenView> again = router->GetView();
    EXPECT_EQ(again, view);
    EXPECT_FALSE(again.IsAlive());
    EXPECT_EQ(again.Get(), nullptr);
    EXPECT_EQ(router->GetViewObject(), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Testing::ScreenView>(true).empty());
    // Going through a dead reference throws, where Get() gives null.
    EXPECT_THROW(again->UpdateUI(), Engine::DeadObjectError);
}

// PutUnderTopScene must leave such a view alone, as it would otherwise make the object its own
// parent.
TEST_F(ContextFixture, AFoundViewThatIsTheScenesRootStaysWhereItIs) {
    // The backdrop sits under the scene's root; make it the root itself.
    Engine::LoadSceneAsync(Testing::kScene);
    Frame();
    // Removes the original root, so that the object created next is the first root of the scene.
    Engine::Object::DestroyImmediate(LoadedScene()->GetRootGameObjects().front());
    auto& root = LoadedScene()->CreateGameObject("BackdropRoot");
    auto& found = root.AddComponent<Testing::BackdropView>();

    auto router = MakeRouter<BackdropRouter>(context);
    router->Activate().Subscribe();
    Frame();
    EXPECT_EQ(router->GetView().Get(), &found);
    EXPECT_EQ(found.transform().parent(), nullptr);
    EXPECT_EQ(found.inits, 1);
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 0u);
    router->GetViewModel()->result.OnNext(0);
}

}  // namespace
}  // namespace Tavrinex::Navigation
