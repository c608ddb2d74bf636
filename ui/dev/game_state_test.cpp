/*
 * Checks that a scene switch works on a snapshot of its handlers, and that the input simulator
 * removes its component but not its object.
 */
#include "ui/dev/game_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "ui/dev/fake_player_input_simulator.h"

namespace Mirelo {
namespace {

TEST(GameStateTest, SwitchSceneCallsTheHandlersRegisteredAtThatMoment) {
    GameState state;
    EXPECT_EQ(state.scene.Value(), GameState::Scene::Home);
    state.InvokeOnSwitchScene();  // none registered: nothing happens

    std::vector<std::string> calls;
    // Declared ahead and captured by reference, because the first handler needs an id that exists
    // only after the second is added.
    GameState::HandlerId second = 0;
    const GameState::HandlerId first = state.AddOnSwitchScene([&] {
        calls.push_back("first");
        state.RemoveOnSwitchScene(second);  // still called this time
    });
    second = state.AddOnSwitchScene([&] { calls.push_back("second"); });
    state.InvokeOnSwitchScene();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    state.InvokeOnSwitchScene();
    state.RemoveOnSwitchScene(first);
    state.InvokeOnSwitchScene();
    // The second call reaches only "first", and the third finds no handlers, so one entry is added
    // in all.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(FakePlayerInputSimulatorTest, RemovesItselfWhenItStarts) {
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    Engine::GameObject& object = Engine::World::Current().CreateGameObject("Simulator");
    object.AddComponent<FakePlayerInputSimulator>();
    ASSERT_NE(object.GetComponent<FakePlayerInputSimulator>(), nullptr);
    // Start runs in a frame and Destroy takes effect later, so a second frame leaves room for the
    // removal.
    runtime.loop().Frame(1.0 / 60);
    runtime.loop().Frame(1.0 / 60);
    EXPECT_EQ(object.GetComponent<FakePlayerInputSimulator>(), nullptr);
    EXPECT_TRUE(object.activeSelf());
}

}  // namespace
}  // namespace Mirelo
