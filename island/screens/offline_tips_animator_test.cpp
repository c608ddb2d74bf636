/*
 * Follows the playing flag through a full run, a start on an inactive object and a forced stop.
 * The fixture gives the animator no controller, so the test itself plays the state machine's part
 * and calls the exit hook.
 */
#include "island/screens/offline_tips_animator.h"

#include <gtest/gtest.h>

#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/engine/world.h"

namespace Mirelo::IslandScene {
namespace {

struct OfflineTipsAnimatorTest : Mirelo::Testing::BridgeFixture {
    OfflineTipsAnimator* tips = nullptr;
    Anim::Animator* animator = nullptr;
    Engine::GameObject* syncing = nullptr;
    Engine::GameObject* synced = nullptr;

    OfflineTipsAnimatorTest() {
        auto& world = Engine::World::Current();
        auto& go = world.CreateGameObject("OfflineTips");
        tips = &go.AddComponent<OfflineTipsAnimator>();
        animator = &go.AddComponent<Anim::Animator>();
        // Starts disabled, so a later AnimatorOn can only come from the indicator's own play call.
        animator->SetEnabled(false);
        syncing = &world.CreateGameObject("Syncing", &go.transform());
        synced = &world.CreateGameObject("Synced", &go.transform());
        tips->animator = animator;
        tips->synchronizingRoot = syncing;
        tips->synchronizingFinishRoot = synced;
    }
};

TEST_F(OfflineTipsAnimatorTest, OpenCloseAndTheClosingHookDriveOneRun) {
    tips->PlaySynchronizingOpen();
    EXPECT_TRUE(tips->AnimatorOn());
    EXPECT_TRUE(tips->AnimatorPlaying());
    tips->PlaySynchronizingClose();
    EXPECT_TRUE(tips->AnimatorPlaying()) << "until the closing state is left";
    SyncFinishCloseStateBehaviour hook;
    // The hook is given only the animator and finds the indicator through the animator's object,
    // which is why the fixture puts both components on one object.
    hook.OnStateExit(*animator, Anim::AnimatorStateInfo{}, 0);
    EXPECT_FALSE(tips->AnimatorPlaying());
}

TEST_F(OfflineTipsAnimatorTest, InactiveIndicatorPlaysNothingSoNobodyWaits) {
    // The animator sits on this same object, so the active check fails before the flag or the
    // animator is touched.
    tips->gameObject().SetActive(false);
    tips->PlaySynchronizingOpen();
    EXPECT_FALSE(tips->AnimatorPlaying());
    EXPECT_FALSE(tips->AnimatorOn());
}

TEST_F(OfflineTipsAnimatorTest, CloseAnimRootStopsAtOnceAndHidesBothParts) {
    tips->PlaySynchronizingOpen();
    // No closing state is played and no hook called: the flag has to fall within this call.
    tips->CloseAnimRoot();
    EXPECT_FALSE(tips->AnimatorPlaying());
    EXPECT_FALSE(tips->AnimatorOn());
    EXPECT_FALSE(syncing->activeSelf());
    EXPECT_FALSE(synced->activeSelf());
}

}  // namespace
}  // namespace Mirelo::IslandScene
