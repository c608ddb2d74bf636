// The simulated routers: one screen routing to another of a second scene
// context and back, and a screen that ends at once.
#include "ui/routing/simulate/simulated_routers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/routing/routing_test_support.h"

namespace Tavrinex::Navigation::Simulate {
namespace {

using Rx::Testing::Events;
using Rx::Testing::Recorder;

// Registers the view templates and, for each context id, a scene holding one root object. The
// destructor removes both kinds of entry, so nothing registered here is left for the next test.
struct SimulatedRoutersTest : Testing::RoutingFixture {
    SimulatedRoutersTest() {
        RegisterViewTemplates();
        // The builder copies the pointer, which leads to a namespace-scope record and not to the
        // loop variable, so it stays valid when the scene is built later.
        for (const auto* scene : {&SimulatedScene01, &SimulatedScene02, &SimulatedScene03})
            Engine::SceneRegistry::Register(
                scene->Id, [scene](Engine::Scene& s) { s.CreateGameObject(scene->Id + "Root"); });
    }
    ~SimulatedRoutersTest() override {
        for (const auto* scene : {&SimulatedScene01, &SimulatedScene02, &SimulatedScene03})
            Engine::SceneRegistry::Unregister(scene->Id);
        for (const auto* view : {&SimulateUIView01, &SimulateUIView02, &SimulateUIView03})
            Engine::TemplateRegistry::Unregister(view->path);
    }
    bool Loaded(const RouterContextMetadata& scene) const {
        return world.GetSceneByName(scene.Id) != nullptr;
    }
};

TEST_F(SimulatedRoutersTest, TheFirstScreenRoutesToTheSecondSceneAndBack) {
    auto router =
        MakeRouter<SimulatedRouter01>(std::make_shared<SceneRouterContext>(SimulatedScene01.Id));
    Recorder<std::string> result;
    result.SubscribeTo(router->Activate());
    Frame();
    ASSERT_TRUE(Loaded(SimulatedScene01));
    ASSERT_NE(router->GetView().Get(), nullptr);
    EXPECT_TRUE(router->GetView()->gameObject().activeInHierarchy());

    router->GetViewModel()->ToSimulatedRouter02();
    Frame();
    ASSERT_TRUE(Loaded(SimulatedScene02));
    auto* second = world.FindObjectOfType<SimulatedUIView02>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(logs.Contains("SimulateUIView02 init"));
    // The Ref is taken while the view is alive, because after the back call the raw pointer could
    // not tell whether its object still exists.
    Engine::Ref<SimulatedUIView02> secondRef(second);

    second->viewModel->BackToSimulatedRouter01();
    // The view is gone within the call itself, while its scene is checked only after one more
    // frame.
    EXPECT_FALSE(secondRef.IsAlive());
    Frame();
    EXPECT_FALSE(Loaded(SimulatedScene02));
    EXPECT_TRUE(Loaded(SimulatedScene01));
    // The pair ends the second screen alone; the first one's result stays open until Back.
    EXPECT_TRUE(result.events().empty());

    router->Back("done");
    // Take(1) completes right after the first value, so "done" is followed at once by the
    // completion mark.
    EXPECT_EQ(result.events(), (Events{"done", "C"}));
    EXPECT_EQ(router->resultValue, "done");
    Frame();
    EXPECT_FALSE(Loaded(SimulatedScene01));
}

TEST_F(SimulatedRoutersTest, TheThirdScreenEndsWithTrueOnceAttached) {
    auto router =
        MakeRouter<SimulatedRouter03>(std::make_shared<SceneRouterContext>(SimulatedScene03.Id));
    Recorder<bool> result;
    result.SubscribeTo(router->Activate());
    // Execute has its value ready, yet nothing arrives during Activate: the router first needs a
    // frame to attach. The result true is then recorded as "1".
    EXPECT_TRUE(result.events().empty());
    Frame();
    EXPECT_EQ(result.events(), (Events{"1", "C"}));
    EXPECT_TRUE(logs.Contains("SimulateUIView03 init"));
    Frame();
    EXPECT_FALSE(Loaded(SimulatedScene03));
}

}  // namespace
}  // namespace Tavrinex::Navigation::Simulate
