// VeloAnimator over a real state machine: "state" picks idle (0), open (1),
// close (2) or next (3); each clip ends with OnAnimatorComplete(state).
#include "ui/views/velo_animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/anim_test_support.h"
#include "platform/rx/test_recorder.h"

namespace Tavrinex::Navigation {
namespace {

using Rx::Testing::Events;
using Rx::Testing::Recorder;

// Records the clip-end calls it gets.
class SpyAnimator : public VeloAnimator {
  public:
    std::vector<int> completions;
    // OnAnimationEvent calls this virtually, so clip events are recorded here before the real
    // handling runs.
    void OnAnimatorComplete(int state) override {
        completions.push_back(state);
        VeloAnimator::OnAnimatorComplete(state);
    }
};

struct VeloAnimatorTest : Anim::Testing::AnimFixture {
    std::shared_ptr<Anim::AnimatorController> controller =
        std::make_shared<Anim::AnimatorController>("view");
    Engine::GameObject& go = Make("ChestView");
    Anim::Animator* machine = nullptr;
    SpyAnimator& velo = go.AddComponent<SpyAnimator>();

    VeloAnimatorTest() {
        controller->AddParameter("state", Anim::AnimatorControllerParameterType::Int);
        auto& base = controller->AddLayer("Base Layer");
        const char* names[] = {"idle", "open", "close", "next"};
        // Idle has no clip and so never reports an end. The other three get a half-second clip
        // whose event fires at 0.5 s and carries the state's own index, for example 2 for close.
        for (int s = 0; s < 4; ++s) {
            if (s == 0)
                base.AddState(names[s]);
            else
                base.AddState(names[s],
                              Anim::Testing::TimeClip(names[s], 0.5f, Anim::WrapMode::Once,
                                                      {{0.5f, "OnAnimatorComplete", s}}));
            // Any-state transitions let a new value interrupt whatever is playing, so close can
            // follow open without passing through idle.
            base.AddAnyStateTransition(names[s]).AddCondition(Anim::AnimatorConditionMode::Equals,
                                                              static_cast<float>(s), "state");
        }
        machine = &go.AddComponent<Anim::Animator>(controller);
        velo.animator = machine;
    }
    int State() const { return machine->GetInteger("state"); }
};

TEST_F(VeloAnimatorTest, OpenGivesOneAtItsClipsEndAndGoesBackToIdle) {
    Recorder<int> open;
    open.SubscribeTo(velo.Play(IAnimator::Open));
    EXPECT_EQ(State(), 1);  // set by Play, not by the subscription
    // Two frames reach 0.4 s, short of the clip's end at 0.5 s; the third reaches 0.6 s and
    // crosses it.
    Frames(2, 0.2);
    EXPECT_TRUE(open.events().empty());
    Frame(0.2);
    EXPECT_EQ(open.events(), (Events{"1", "C"}));
    // The parameter is back at 0 because the end of any state but Idle and Close asks for Idle.
    EXPECT_EQ(State(), 0);
    EXPECT_TRUE(go.activeSelf());
}

TEST_F(VeloAnimatorTest, CloseGivesTwoAndDeactivatesTheObject) {
    Recorder<int> close;
    close.SubscribeTo(velo.Play(IAnimator::Close));
    Frames(3, 0.2);
    // Three frames make 0.6 s, past the clip's end.
    EXPECT_EQ(close.events(), (Events{"2", "C"}));
    EXPECT_FALSE(go.activeSelf());
}

TEST_F(VeloAnimatorTest, ALaterPlayDropsTheEarlierStreamAndOnlyTheFinishedClipReportsItsEnd) {
    Recorder<int> open, close;
    open.SubscribeTo(velo.Play(IAnimator::Open));
    Frame(0.25);  // the open clip half played
    close.SubscribeTo(velo.Play(IAnimator::Close));
    // Left alone, the open clip would now be at 0.65 s and have reported its end; close is only at
    // 0.4 s. No completions therefore means the interrupted clip stayed silent.
    Frames(2, 0.2);
    EXPECT_TRUE(velo.completions.empty());
    Frame(0.2);
    EXPECT_EQ(velo.completions, (std::vector<int>{2}));
    // Neither a value nor a completion: the older subject was dropped, not ended.
    EXPECT_TRUE(open.events().empty());
    EXPECT_EQ(close.events(), (Events{"2", "C"}));
}

TEST_F(VeloAnimatorTest, AnOtherStatesEndGivesItAndReturnsToIdle) {
    Recorder<int> next;
    // State 3 has no case of its own in OnAnimatorComplete, so it takes the default branch. The
    // end is reported by hand, without running the clip.
    next.SubscribeTo(velo.Play(3));
    velo.OnAnimatorComplete(3);
    EXPECT_EQ(next.events(), (Events{"3", "C"}));
    EXPECT_EQ(State(), 0);
    EXPECT_TRUE(go.activeSelf());
}

TEST_F(VeloAnimatorTest, DisablingWithAPendingPlayGivesTheLastState) {
    Recorder<int> open;
    open.SubscribeTo(velo.Play(IAnimator::Open));
    // Deactivating the object runs OnDisable, which ends the stream within this call, with no
    // frame needed.
    go.SetActive(false);
    EXPECT_EQ(open.events(), (Events{"1", "C"}));
    go.SetActive(true);
    // Long enough for a whole clip after reactivation; the play has already ended, so its stream
    // must not emit again.
    Frames(3, 0.2);
    EXPECT_EQ(open.events(), (Events{"1", "C"}));
}

TEST_F(VeloAnimatorTest, WithoutAStateMachineItWarnsAndWaitsForTheDisable) {
    // Play still returns a live stream without a machine; only the parameter cannot be set.
    velo.animator.Reset();
    Recorder<int> open;
    open.SubscribeTo(velo.Play(IAnimator::Open));
    EXPECT_EQ(Warnings("ChestView's animator is null"), 1u);
    // These 0.6 s would have finished the clip had there been a machine to run it.
    Frames(3, 0.2);
    EXPECT_TRUE(open.events().empty());
    // Disabling just the component, with its object still active, ends the play as well.
    velo.SetEnabled(false);
    EXPECT_EQ(open.events(), (Events{"1", "C"}));
}

}  // namespace
}  // namespace Tavrinex::Navigation
