// Inhabitants in a scene: the views an island record shows, a figure's random
// base states and walks on the frame clock, and taps that make figures jump.
#include "island/world/inhabitants_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/world/inhabitant.h"
#include "island/world/inhabitant_state_behaviours.h"
#include "island/world/inhabitant_view.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_override_controller.h"
#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/touch.h"
#include "platform/physics2d/box_collider_2d.h"

namespace Mirelo::IslandScene {
namespace {

using Anim::AnimatorControllerParameterType;

// The figure controller's parameters, one state.
std::shared_ptr<Anim::AnimatorController> FigureController() {
    // Each call builds a new controller, so a test can add states and transitions to its own
    // without changing another figure's. With no transitions here, nothing consumes a trigger once
    // it is set.
    auto c = std::make_shared<Anim::AnimatorController>("figure");
    c->AddParameter("Click", AnimatorControllerParameterType::Trigger);
    c->AddParameter("StartWalk", AnimatorControllerParameterType::Trigger);
    c->AddParameter("EndWalk", AnimatorControllerParameterType::Trigger);
    c->AddParameter("BaseState", AnimatorControllerParameterType::Int);
    c->AddLayer("Base Layer").AddState("stop");
    return c;
}

// Builds a small world whose time moves by hand. The member order matters: the clock must exist
// before the runtime that takes its address, and the runtime before the scene created in the
// current world. Nothing is registered in the container, so a figure that tries to play its sound
// finds no audio service there.
struct InhabitantsWorld : ::testing::Test {
    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    DIContainer container;

    void Frame(double dt = 0.1) { runtime.loop().Frame(dt); }

    // The animator is added before the Inhabitant because the figure looks for it as soon as it is
    // enabled. Passing false for withAnimator gives the figure that has none to find.
    Inhabitant& Figure(const std::string& name, Engine::GameObject* parent = nullptr,
                       bool withAnimator = true) {
        auto& object = scene.CreateGameObject(name);
        if (parent) object.transform().SetParent(&parent->transform());
        if (withAnimator) object.AddComponent<Anim::Animator>(FigureController());
        return object.AddComponent<Inhabitant>(container);
    }
    // The figures are children of the view's object but are switched on and off by their own
    // flags, so the view stays active while its figures are hidden.
    InhabitantView& View(int id, int figures) {
        auto& object = scene.CreateGameObject("Inhabitant " + std::to_string(id));
        auto& view = object.AddComponent<InhabitantView>();
        auto data = std::make_shared<Data::InhabitantData>();
        data->id = id;
        view.SetInhabitantData(data);
        for (int i = 0; i < figures; ++i)
            view.controllers.emplace_back(&Figure("figure", &object));
        return view;
    }
    // The index is built after the list of visible ids is filled in, so that it covers them.
    static SaveSystem::IslandSaveData Record(std::vector<int> visible) {
        SaveSystem::IslandSaveData record(1);
        record.visibleCharacterGids = std::move(visible);
        record.BuildIndex();
        return record;
    }
    // Gives one digit per figure in the order of controllers: two shown figures read "11", two
    // hidden ones "00". activeSelf is the figure's own flag, so an inactive parent does not turn
    // its digit to 0.
    static std::string Shown(const InhabitantView& view) {
        std::string shown;
        for (const auto& figure : view.controllers)
            shown += figure->gameObject().activeSelf() ? '1' : '0';
        return shown;
    }
};

TEST_F(InhabitantsWorld, TheRecordShowsExactlyTheUnlockedInhabitantsWithAllTheirFigures) {
    auto& controller = scene.CreateGameObject("Inhabitants").AddComponent<InhabitantsController>();
    InhabitantView& one = View(1, 2);
    InhabitantView& two = View(2, 1);
    InhabitantView& asleep = View(3, 1);

    // Id 2 is left out, so its figure, active since its creation, must be switched off by the
    // update.
    const auto first = Record({1, 3});
    controller.UpdateInhabitantViews(&first);
    EXPECT_EQ(Shown(one), "11");
    EXPECT_EQ(Shown(two), "0");
    EXPECT_EQ(Shown(asleep), "1");

    // The second record leaves out id 3 as well, yet its figure keeps the "1" from the first
    // update, since the rebuilt index no longer holds its view.
    asleep.gameObject().SetActive(false);
    const auto second = Record({2});
    controller.UpdateInhabitantViews(&second);
    EXPECT_EQ(Shown(one), "00");
    EXPECT_EQ(Shown(two), "1");
    EXPECT_EQ(Shown(asleep), "1") << "an inactive view is not found, so not updated";

    controller.UpdateInhabitantViews(nullptr);
    EXPECT_EQ(Shown(one), "00");
    EXPECT_EQ(Shown(two), "0");
}

TEST_F(InhabitantsWorld, AFigureStartsStoppedThenDrawsItsStatesAndWalksOnlyWhenAllowed) {
    for (bool canWalk : {false, true}) {
        SCOPED_TRACE(canWalk ? "with override" : "without override");
        Inhabitant& figure = Figure("walker");
        if (canWalk)
            figure.SetAnimatorOverrideController(
                std::make_shared<Anim::AnimatorOverrideController>(FigureController()));
        // Set before the first frame because Start copies the ranges. Equal ends make each hold
        // 0.3 s, which keeps the draws frequent and their number predictable.
        figure.stopRandomTime = figure.idleRandomTime = figure.idleFastRandomTime = {0.3f, 0.3f};
        Frame();
        EXPECT_EQ(figure.currentState(), Inhabitant::BaseAnimationState::stop);
        EXPECT_EQ(figure.animator()->GetInteger("BaseState"), 0);
        // One frame of 0.1 s has already been taken from the 2 s delay, which leaves 1.9.
        EXPECT_NEAR(figure.stateChangeRemainingTime(), Inhabitant::kStartDelay - 0.1, 1e-4);

        int draws = 0, walks = 0;
        auto previous = figure.stateChangeRemainingTime();
        for (int i = 0; i < 600; ++i) {
            const bool wasWalking = figure.isWalking();
            Frame();
            // The timer falls on every frame without a draw, so a rise marks a new draw. This
            // works because a new hold of 0.3 s is longer than what was left before it.
            if (figure.stateChangeRemainingTime() > previous) {
                ++draws;
                EXPECT_EQ(figure.animator()->GetInteger("BaseState"),
                          static_cast<int>(figure.currentState()));
                if (!wasWalking && figure.isWalking()) {
                    ++walks;
                    EXPECT_EQ(figure.currentState(), Inhabitant::BaseAnimationState::idle);
                    // This controller has no walk state to run the hook, so the test calls it by
                    // hand. Otherwise the flag would stay set and no second walk could be counted.
                    figure.OnWalkExit();  // the walk state's exit hook
                }
            }
            previous = figure.stateChangeRemainingTime();
        }
        // The start delay takes about 20 of the 600 frames. A hold of 0.3 s lasts three or four
        // frames, so the remaining 580 give at least about 145 draws.
        EXPECT_GT(draws, 100);
        if (canWalk) {
            // About 30 in 100 draws start a walk, and the bounds leave wide room for chance: with
            // 145 draws some 43 walks are expected, and 25 to 71 pass.
            EXPECT_GT(walks, draws / 6);
            EXPECT_LT(walks, draws / 2);
        } else {
            EXPECT_EQ(walks, 0);
        }
        // Hidden so that this figure no longer updates while the second pass runs its own.
        figure.gameObject().SetActive(false);
    }
}

TEST_F(InhabitantsWorld, AZeroRangeLeavesTheFigureInTheStateItDrew) {
    Inhabitant& figure = Figure("still");
    figure.stopRandomTime = figure.idleRandomTime = figure.idleFastRandomTime = {0, 0};
    // 30 frames make 3 s, enough to outlast the 2 s delay and reach the one draw. That draw sets
    // the timer to 0, and Update then returns before drawing again.
    for (int i = 0; i < 30; ++i)
        Frame();
    const auto state = figure.currentState();
    EXPECT_FLOAT_EQ(figure.stateChangeRemainingTime(), 0);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(figure.currentState(), state);

    // OnEnable runs within SetActive, so the restart can be checked without another frame.
    figure.gameObject().SetActive(false);
    figure.gameObject().SetActive(true);
    EXPECT_EQ(figure.currentState(), Inhabitant::BaseAnimationState::stop) << "shown again";
    EXPECT_FLOAT_EQ(figure.stateChangeRemainingTime(), Inhabitant::kStartDelay);
}

TEST_F(InhabitantsWorld, AFigureWithoutAnimatorLogsAndStaysStill) {
    Inhabitant& figure = Figure("statue", nullptr, false);
    Frame();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "_inhabitantAnimator is null on statue"));
    // OnEnable returns before it sets the timer, which keeps its initial 0, so Update has nothing
    // to count down.
    EXPECT_FLOAT_EQ(figure.stateChangeRemainingTime(), 0);
}

// Uses a real state machine, so the hooks are run by the animator and not by the test. The figure
// has no override controller, so a random draw during the test cannot start a walk of its own.
TEST_F(InhabitantsWorld, TheWalkStateEndsTheFiguresWalkAndTheClickStateResetsItsTrigger) {
    auto controller = FigureController();
    auto& layer = controller->layers.front();
    layer.defaultState = "stop";
    layer.AddState("walk")
        .AddBehaviour<InhabitantWalkStateBehaviour>()
        .AddTransition("stop")
        .AddCondition(Anim::AnimatorConditionMode::If, 0, "EndWalk");
    // The jump ends by itself at its exit time, while the walk above waits for "EndWalk".
    layer.AddState("jump")
        .AddBehaviour<InhabitantClickStateBehaviour>()
        .AddTransition("stop")
        .hasExitTime = true;
    layer.AddAnyStateTransition("walk").AddCondition(Anim::AnimatorConditionMode::If, 0,
                                                     "StartWalk");
    layer.AddAnyStateTransition("jump").AddCondition(Anim::AnimatorConditionMode::If, 0, "Click");
    auto& object = scene.CreateGameObject("walker");
    auto& animator = object.AddComponent<Anim::Animator>(controller);
    auto& figure = object.AddComponent<Inhabitant>(container);
    // Showing the figure has set "EndWalk", and the stop state has no transition that uses it. It
    // is therefore still pending when the walk begins, which is the case checked below.
    Frame();

    figure.StartWalk();
    Frame();
    EXPECT_TRUE(figure.isWalking());
    EXPECT_FALSE(animator.GetBool("EndWalk")) << "reset on entering the walk";
    figure.EndWalk();
    Frame();
    EXPECT_FALSE(figure.isWalking()) << "the walk's exit ends it";
    EXPECT_FALSE(animator.GetBool("StartWalk"));

    figure.OnInhabitantClick();
    Frame();
    // The warning stands in for the sound: with no audio service in the container, it shows that
    // entering the jump state called the figure.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[Inhabitant :] ")) << "the jump sound";
    // 20 frames give the jump 2 s to reach its exit time and run the exit hook.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(animator.GetBool("Click"));
}

TEST_F(InhabitantsWorld, ATapOnAFigureMakesItJumpAndOtherTapsDoNothing) {
    auto& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Gfx::Camera>();
    scene.CreateGameObject("Inhabitants").AddComponent<InhabitantsController>();

    // The three boxes lie apart, at (1, 0), (-2, 0) and (0, 2), so a tap at the centre of one
    // cannot hit another.
    Inhabitant& figure = Figure("jumper");
    figure.gameObject().transform().SetPosition({1, 0, 0});
    figure.gameObject().AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{1, 1});
    Inhabitant& shy = Figure("shy");
    shy.SetAllowClick(false);
    shy.gameObject().transform().SetPosition({-2, 0, 0});
    shy.gameObject().AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{1, 1});
    auto& rock = scene.CreateGameObject("rock");
    rock.transform().SetPosition({0, 2, 0});
    rock.AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{1, 1});
    Frame();

    int touchId = 0;
    // Sends a touch down and up at the same screen point 0.02 s apart, so that it counts as a tap.
    // Each call uses a new touch id, and both frames have run when it returns.
    auto tap = [&](Engine::Vector3 world) {
        const Engine::Vector3 s = camera.WorldToScreenPoint(world);
        auto& source = Input::Touch::Current().source();
        source.PushTouch(++touchId, Input::TouchPhase::Began, {s.x, s.y});
        Frame(0.02);
        source.PushTouch(touchId, Input::TouchPhase::Ended, {s.x, s.y});
        Frame(0.02);
    };
    // No transition in this controller consumes "Click", so the trigger still reads true after the
    // frames of a tap.
    auto clicked = [](Inhabitant& f) { return f.animator()->GetBool("Click"); };

    // The taps that must do nothing come first: once "Click" is set it stays set, and a later
    // check for false would prove nothing.
    tap({0, 2, 0});   // a collider without a figure
    tap({4, -3, 0});  // nothing there
    tap({-2, 0, 0});  // a figure that ignores taps
    EXPECT_FALSE(clicked(figure));
    EXPECT_FALSE(clicked(shy));
    {
        // Taps the very point that succeeds below, so the UI test is the one difference. The block
        // limits how long the override is held.
        auto overUi = Input::Touch::Current().SetOverGuiTest([](Engine::Vector2) { return true; });
        tap({1, 0, 0});
        EXPECT_FALSE(clicked(figure)) << "on the UI";
    }
    tap({1, 0, 0});
    EXPECT_TRUE(clicked(figure));
}

}  // namespace
}  // namespace Mirelo::IslandScene
