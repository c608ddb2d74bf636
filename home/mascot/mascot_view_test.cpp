// The mascot's stage: transitions, positions, talking and its 6 s close, the
// outfit swap, and the touches on the character (through the pointer's ray
// against its collider) and on actionable bubbles.
#include "home/mascot/mascot_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/utility/time_stamp_util.h"
#include "home/mascot/mascot_test_fixture.h"
#include "home/outfit/outfit_ui_view_model.h"
#include "platform/physics2d/pointer_collider_dispatcher.h"

namespace Mirelo::HomeScene {
namespace {

using Status = TaskStore::Status;
using S = MascotViewStatePtr;

// Members are initialised in the order they are declared, so root must stay above the components
// added to it and the stage parented to it.
struct MascotViewTest : Testing::MascotFixture {
    Engine::GameObject& root = Engine::GameObject::Create("MascotView");
    MascotViewModel& model = root.AddComponent<MascotViewModel>(container);
    OutfitUIViewModel& outfits = root.AddComponent<OutfitUIViewModel>(container);
    MascotView* view = nullptr;
    Engine::GameObject& stage = Engine::GameObject::Create("Stage", &root.transform());
    Physics2D::PointerColliderDispatcher& pointer = Physics2D::PointerColliderDispatcher::Current();

    // Builds the stage by hand and sets the view's references before a test runs its first Frame,
    // so they are in place when the view starts.
    MascotViewTest() {
        Engine::GameObject& mascotParent = Engine::GameObject::Create("Mascots", &stage.transform());
        Engine::GameObject& themeParent = Engine::GameObject::Create("Themes", &stage.transform());
        auto& down = MakeBubble<MascotViewDialogueDown>("Down", &stage.transform());
        auto& up = MakeBubble<MascotViewDialogueUp>("Up", &stage.transform());
        // Both bubbles begin hidden, so one found active later was opened by the view.
        down.SetIsActive(false);
        up.SetIsActive(false);
        view = &root.AddComponent<MascotView>(container);
        view->mascotScene = &stage;
        view->mascotParent = &mascotParent.transform();
        view->themeParent = &themeParent.transform();
        view->dialogueDown = &down;
        view->dialogueUp = &up;
        view->_outfitUIViewModel = &outfits;
        pointer.SetCamera(*camera);
        // The dispatcher comes from Current() and is not made by this fixture, so the pointer is
        // cleared to keep a press from one test out of the next.
        pointer.SetPointer(std::nullopt);
    }

    S State() { return model.CurrentMascotViewState().Value(); }
    // Runs two frames, after which the model has chosen its state and the view has begun any
    // transition it needs.
    void HostTasks(int count) {
        std::vector<Task> tasks;
        for (int i = 0; i < count; ++i) {
            Task task;
            task.id = i + 1;
            tasks.push_back(task);
        }
        client().SetTasks(tasks, false, 1);
        Frame();
        Frame();
    }
    // The stage animator's reports at the end of its hide and show.
    void Hidden() {
        // No animation has to play out: the test makes the animator's report itself. Reporting
        // Hide lets the stage move and the outfit change out of sight; reporting Show ends the
        // transition and lets the line be said.
        view->OnAnimationCompleted(static_cast<int>(MascotAnimationState::Hide));
        Frame();
    }
    void Shown() {
        view->OnAnimationCompleted(static_cast<int>(MascotAnimationState::Show));
        Frame();
    }
    // Runs transitions until the stage stands still.
    void SettleStage() {
        // The limit of four rounds makes a transition that never ends show up as a failed
        // expectation and not as a hang.
        for (int i = 0; i < 4 && view->isTransitionRunning(); ++i) {
            Hidden();
            Shown();
        }
        // The character grows in with the stage's show animation.
        if (Mascot* mascot = view->currentMascot()) mascot->transform().SetLocalScale({1, 1, 1});
        Frame();
    }
    float StageY() { return stage.transform().position().y; }
    // Screen pixels of a world point (the camera shows 234 pixels a unit).
    static Engine::Vector2 ScreenOf(Engine::Vector3 world) {
        // The world origin falls on pixel (540, 1170), and the point (0, 1) on (540, 1404). At 234
        // pixels a unit, the 10 units of view height make 2340 pixels.
        return {540 + 234 * world.x, 1170 + 234 * world.y};
    }
    // Aims at where the character stands now, so it works at either stage position. Call
    // SettleStage first: a character must exist, and a newly swapped one has zero scale until it
    // grows in.
    void PressMascot(bool pressed) {
        const Engine::Vector2 at = ScreenOf(view->currentMascot()->transform().position());
        pointer.SetPointer(Physics2D::PointerState{at, pressed, false});
        Frame();
    }
    void TapMascot() {
        PressMascot(true);
        PressMascot(false);
        Frame();
    }
    std::string BubbleText(MascotViewDialogueGeneric* bubble) {
        // A missing bubble gives a readable mismatch in place of a null dereference.
        return bubble ? bubble->textDialogue->text() : std::string("<no bubble>");
    }
};

TEST_F(MascotViewTest, TheFirstStateMovesTheStageBehindATransitionAndThenTalks) {
    HostTasks(2);
    Frame();
    Frame();
    EXPECT_TRUE(stage.activeInHierarchy());
    EXPECT_TRUE(view->isTransitionRunning());
    EXPECT_EQ(model.lastProposedAnimationState(), MascotAnimationState::Hide);
    // The line must wait for both halves of the transition, so the bubble is checked as closed
    // here and again after the hide.
    EXPECT_FALSE(view->dialogueDown->isActive());

    Hidden();
    const float h = 10;
    // Subtracting h / 2 turns a height above the bottom edge into a world y: 10 * 94 * 3 / 2340 is
    // about 1.205, which puts the stage at about -3.795.
    EXPECT_NEAR(StageY(), h * (30 + 64) * 3 / 2340 - h / 2, 1e-5);
    EXPECT_EQ(model.CurrentPosition(), Position::Down);
    EXPECT_EQ(model.lastProposedAnimationState(), MascotAnimationState::Show);
    EXPECT_FALSE(view->dialogueDown->isActive());

    Shown();
    EXPECT_FALSE(view->isTransitionRunning());
    ASSERT_TRUE(view->dialogueDown->isActive());
    const std::string said = BubbleText(view->dialogueDown.Get());
    // With tasks left the line is picked at random, so either is accepted. The bubble shows the
    // key itself unless a test puts another text in texts.
    EXPECT_TRUE(said == "mascot_1_chat" || said == "mascot_1_encourage") << said;
    ASSERT_NE(view->currentMascot(), nullptr);
    EXPECT_EQ(view->currentMascot()->animationState(), Mascot::AnimationState::Speak);
}

TEST_F(MascotViewTest, FinishingTheLastTaskMovesTheMascotUpToSayTheGoldLine) {
    HostTasks(2);
    SettleStage();
    ASSERT_EQ(model.CurrentPosition(), Position::Down);
    HostTasks(0);
    ASSERT_EQ(State(), S(MascotViewState::TopNormalFinish()));
    EXPECT_TRUE(view->isTransitionRunning());
    Hidden();
    // The upper place is 3.3 units above the bottom edge, a world y of -1.7.
    EXPECT_NEAR(StageY(), 10 * 0.33f - 5, 1e-5);
    Shown();
    EXPECT_EQ(view->CurrentDialog(), view->dialogueUp.Get());
    EXPECT_EQ(BubbleText(view->dialogueUp.Get()), "mascot_1_finish");
    EXPECT_EQ(view->dialogueUp->currentDialogueType(), DialogueType::Gold);
}

TEST_F(MascotViewTest, APlainLineClosesSixSecondsAfterItWasLastShown) {
    HostTasks(2);
    SettleStage();
    MascotViewDialogueGeneric* bubble = view->CurrentDialog();
    ASSERT_TRUE(bubble && bubble->isActive());
    Run(4);
    // Talking again restarts the six seconds. The bubble is still open 9.5 s after it was first
    // shown, which is 5.5 s after this call, and is closing at 6.1 s after it.
    view->ExecuteTalk(TalkOption::Chat, false);
    Run(5.5);
    EXPECT_TRUE(bubble->isActive());
    EXPECT_NE(bubble->state, MascotViewDialogueState::Close);
    Run(0.6);
    // Closing takes two steps: the state turns to Close first, and the object goes inactive only
    // after the closing has played.
    EXPECT_EQ(bubble->state, MascotViewDialogueState::Close);
    Run(0.5);
    EXPECT_FALSE(bubble->isActive());
}

TEST_F(MascotViewTest, TheDailyReviewLineStaysOpenAndItsBubbleStartsTheReview) {
    const int64_t now = Utility::TimeStampUtil::NowInSeconds();
    // The range brackets the present moment, so the review is under way. No tasks were set, which
    // is why the upper review state is expected and not the lower one.
    client().SetDailyReviewTimeRange(now - 100, now + 1000, true);
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(State(), S(MascotViewState::TopDailyReview()));
    SettleStage();
    MascotViewDialogueGeneric* bubble = view->CurrentDialog();
    ASSERT_TRUE(bubble && bubble->isActive());
    EXPECT_EQ(BubbleText(bubble), "mascot_review");
    // Ten seconds is well past the six after which a plain line would close.
    Run(10);
    EXPECT_TRUE(bubble->isActive());
    EXPECT_TRUE(bubble->isInteractable());

    // The count is zero before the press, so the call counted below comes from the bubble and not
    // from showing the line.
    EXPECT_EQ(bridge->Count("startDailyReview"), 0u);
    UiKit::PointerEventData press;
    // The event is built by hand, so it has to name the bubble's object as the thing under the
    // pointer. Down and up get the same event, as in a click that does not move.
    press.pointerCurrentRaycast.gameObject = &bubble->gameObject();
    bubble->btnDialogue->OnPointerDown(press);
    bubble->btnDialogue->OnPointerUp(press);
    Frame();
    EXPECT_EQ(bridge->Count("startDailyReview"), 1u);
    EXPECT_EQ(bridge->Count("startCapturingIdea"), 0u);
}

// Follows the same path as the review bubble but must end in the other host call. The list is left
// empty because an invitation is not made while tasks remain.
TEST_F(MascotViewTest, TheIdeaInvitationBubbleStartsTheIdeaCapture) {
    client().SetIsCaptureIdeaRequired(true);
    Frame();
    Frame();
    ASSERT_EQ(State(), S(MascotViewState::CaptureIdea()));
    SettleStage();
    MascotViewDialogueGeneric* bubble = view->CurrentDialog();
    ASSERT_TRUE(bubble && bubble->isActive());
    UiKit::PointerEventData press;
    press.pointerCurrentRaycast.gameObject = &bubble->gameObject();
    bubble->btnDialogue->OnPointerDown(press);
    bubble->btnDialogue->OnPointerUp(press);
    Frame();
    EXPECT_EQ(bridge->Count("startCapturingIdea"), 1u);
}

TEST_F(MascotViewTest, ATapReactsAndTalksAgainWithOrWithoutAStateChange) {
    auto logged = ListenAnalytics();
    // One task set and then removed makes a clean day, whose first state is the finish line.
    HostTasks(1);
    HostTasks(0);
    SettleStage();
    ASSERT_EQ(State(), S(MascotViewState::TopNormalFinish()));

    // The finished-day line gives way to chat: a new state, said with the
    // speak animation, without a transition (same place).
    TapMascot();
    EXPECT_EQ(State(), S(MascotViewState::TopNormalChat()));
    EXPECT_FALSE(view->isTransitionRunning());
    EXPECT_EQ(BubbleText(view->dialogueUp.Get()), "mascot_1_chat");
    EXPECT_EQ(view->currentMascot()->animationState(), Mascot::AnimationState::Speak);

    // Chat again: the same state, so the click animation and a new line.
    view->currentMascot()->OnAnimationCompleted(static_cast<int>(Mascot::AnimationState::Speak));
    Run(1);
    // The second tap says the same key, so the text is changed to show that the bubble was really
    // filled again; otherwise the old text would pass the check too.
    texts["mascot_1_chat"] = "again";
    TapMascot();
    EXPECT_EQ(State(), S(MascotViewState::TopNormalChat()));
    EXPECT_EQ(view->currentMascot()->animationState(), Mascot::AnimationState::Click);
    EXPECT_EQ(BubbleText(view->dialogueUp.Get()), "again");
    view->currentMascot()->OnAnimationCompleted(static_cast<int>(Mascot::AnimationState::Click));
    EXPECT_EQ(view->currentMascot()->animationState(), Mascot::AnimationState::Idle1);

    // Each of the two taps logs one click, whether or not it changed the state. Only entries equal
    // to the whole string are counted, so other events do not matter.
    EXPECT_EQ(std::count(logged->begin(), logged->end(), "component_click component_name=tada"), 2);
}

TEST_F(MascotViewTest, ALongPressOpensTheOutfitScreenOnceAndItsReleaseIsATap) {
    auto logged = ListenAnalytics();
    int opened = 0;
    auto sub = model.OpenOutfitUIViewEvent().Subscribe([&](const Rx::Unit&) { ++opened; });
    HostTasks(2);
    SettleStage();
    PressMascot(true);
    // The checks fall at about 0.4, 0.7 and 1.7 s of holding: too short, long enough, and still
    // held without opening the screen a second time.
    Run(0.4);
    EXPECT_EQ(opened, 0);
    Run(0.3);
    EXPECT_EQ(opened, 1);
    Run(1);
    EXPECT_EQ(opened, 1);
    PressMascot(false);
    Frame();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(std::count(logged->begin(), logged->end(),
                         "component_action app_action=long_press location=home_page type=tada "
                         "user_action=long_press"),
              1);
    // The release after a long press still counts as a tap, so one click is logged beside the long
    // press.
    EXPECT_EQ(std::count(logged->begin(), logged->end(), "component_click component_name=tada"), 1);
    sub.Dispose();
}

TEST_F(MascotViewTest, AnotherOutfitReplacesCharacterAndBackdropBehindOneTransition) {
    HostTasks(2);
    SettleStage();
    ASSERT_NE(view->currentMascot(), nullptr);
    // These references turn false once their objects are destroyed, which lets the test follow the
    // old character and backdrop after the view has dropped them.
    Engine::Ref<Mascot> first(view->currentMascot());
    Engine::Ref<MascotTheme> firstTheme(view->currentTheme());
    EXPECT_EQ(first->gameObject().name(), MascotTemplate(0));

    outfits.ApplyOutfit(2);
    Frame();
    Frame();
    EXPECT_TRUE(view->isTransitionRunning());
    // The old character stays until the stage is hidden, so the swap is not seen.
    EXPECT_EQ(view->currentMascot(), first.Get());
    Hidden();
    ASSERT_NE(view->currentMascot(), nullptr);
    EXPECT_EQ(view->currentMascot()->gameObject().name(), MascotTemplate(2));
    EXPECT_EQ(view->currentTheme()->gameObject().name(), ThemeTemplate(2));
    // The new character starts at zero scale and grows in with the show animation.
    EXPECT_EQ(view->currentMascot()->transform().localScale(), (Engine::Vector3{0, 0, 0}));
    Shown();
    Frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstTheme);
    // The old outfit's assets must be fully released and the new one's held exactly once; a higher
    // count would mean a load that was never given back.
    EXPECT_EQ(Assets::Catalog::Current().ReferenceCount(Data::OutfitData::AssetKey(0)), 0);
    EXPECT_EQ(Assets::Catalog::Current().ReferenceCount(Data::OutfitData::AssetKey(2)), 1);
    // The backdrop takes the theme's colours.
    EXPECT_EQ(view->currentTheme()->_background->color(), Testing::ToColor({209, 230, 255, 255}));
}

TEST_F(MascotViewTest, TheWinterThemeShowsSnowAndRecoloursTheBubbles) {
    Engine::GameObject& snow = Engine::GameObject::Create("Snow", &root.transform());
    // The snow is made for this test alone and has to be assigned before the first frame, like the
    // references set in the fixture.
    view->_winterThemeSnow = &snow;
    Frame();
    Frame();
    EXPECT_FALSE(snow.activeSelf());
    client().SetWinterTheme(true);
    Frame();
    EXPECT_TRUE(snow.activeSelf());
    EXPECT_EQ(view->dialogueUp->currentTheme(),
              MascotView::MascotViewThemes(MascotView::ThemeStyle::Winter));
    // The check above compares against the view's own table, so this one pins a literal colour
    // that a wrong table entry could not satisfy.
    EXPECT_EQ(view->dialogueUp->currentTheme().BackgroundColor, (Gfx::Color32{26, 41, 99, 255}));
}

}  // namespace
}  // namespace Mirelo::HomeScene
