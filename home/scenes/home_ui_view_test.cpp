// The home screen over a real board and the real user store: completed tasks
// charged into the key bar, new keys, gems and charity energy from the host,
// the chest button, the outfit screen, the home tutorial, the theme and the
// clean-up of the user's data, all on the frame loop's clock.
#include "home/scenes/home_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/constants/game_constants_manager.h"
#include "core/user/i_user_status_sync.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "foundation/save_system/persistence_paths.h"
#include "foundation/utility/time_stamp_util.h"
#include "home/board/board_test_support.h"
#include "home/mascot/mascot_view_model.h"
#include "home/outfit/outfit_ui_view.h"
#include "home/outfit/outfit_ui_view_model.h"
#include "home/scenes/home_ui_view_builder.h"
#include "home/scenes/home_ui_view_model.h"
#include "home/scenes/i_chest_flow_launcher.h"
#include "home/scenes/i_home_tutorial_launcher.h"
#include "platform/engine/file_util.h"
#include "platform/engine/game_object.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/subject.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/theme/colors.h"
#include "ui/views/scene_router_context_stack_element.h"

namespace Mirelo::HomeScene {
namespace {

using namespace HomeUIViewStates;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int64_t kUserId = 42;
constexpr int64_t kNow = 1714521600;
// Running frames does not move this clock. It changes only where it is assigned, so chest times
// can be tested to the exact second.
int64_t g_now = kNow;

Json::DateTime Now() {
    return Json::DateTime::FromUnixTimeSeconds(g_now);
}

// A null state pointer fails each cast and comes out as "none", as does a state type not listed
// here.
std::string NameOf(const HomeUIViewStatePtr& s) {
    if (dynamic_cast<NormalState*>(s.get())) return "Normal";
    if (dynamic_cast<ChargeEnergyState*>(s.get())) return "ChargeEnergy";
    if (dynamic_cast<NewKeyState*>(s.get())) return "NewKey";
    if (dynamic_cast<ReceiveGemState*>(s.get())) return "ReceiveGem";
    if (dynamic_cast<ReceiveCharityEnergyState*>(s.get())) return "ReceiveCharityEnergy";
    return "none";
}

// Bytes become fractions of 1, so 105 gives about 0.412 and 255 gives 1. The tests compare the
// result for equality, with no tolerance, so a different way of dividing here could make equal
// colours differ.
Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Notes the user of each request and answers at once. A request made with isRethrow set fails the
// running test.
class CountingSync : public IUserStatusSync {
  public:
    std::vector<int64_t> userIds;
    Rx::Observable<Rx::Unit> SyncUserStatus(int64_t userId, bool isRethrow,
                                            std::optional<Utility::APIProvider::Config>) override {
        EXPECT_FALSE(isRethrow);
        userIds.push_back(userId);
        return Rx::Return(Rx::unit);
    }
};

// Each call makes a new context and notes the flag it was given. Defer runs its body on
// subscription, so activations counts flows that are followed, not flows that are merely created.
// The stream stays silent until a test pushes to leave.
class FakeChestFlow : public IChestFlowLauncher {
  public:
    std::vector<bool> syncFlags;
    std::shared_ptr<Tavrinex::Navigation::SceneRouterContext> context;
    Rx::Subject<Rx::Unit> leave;
    int activations = 0;
    Flow CreateChestFlow(bool shouldSyncChestStatue) override {
        syncFlags.push_back(shouldSyncChestStatue);
        context = std::make_shared<Tavrinex::Navigation::SceneRouterContext>("Chest");
        return {context, Rx::Defer([this] {
                    ++activations;
                    return leave.AsObservable();
                })};
    }
};

// Activate answers at once but keeps the end callback instead of running it, so a test decides
// when the script ends by calling onEnd. The int merely gives the opaque script pointer something
// to hold.
class FakeTutorials : public IHomeTutorialLauncher {
  public:
    bool finished = false;
    HomeUIView* viewSeen = nullptr;
    std::vector<std::string> activated;
    std::function<void()> onEnd;
    Script CreateHomeTutorial(HomeUIView& view) override {
        viewSeen = &view;
        return {"Tutorial_1", std::make_shared<int>(1)};
    }
    bool IsScriptFinished(const Script&) override { return finished; }
    Rx::Observable<Rx::Unit> Activate(const Script& script, std::function<void()> end) override {
        activated.push_back(script.name);
        onEnd = std::move(end);
        return Rx::Return(Rx::unit);
    }
};

// Tries the working directory and then each parent, and returns the first palette found, or empty
// text if there is none. From /src/build/tests it looks in that folder, /src/build, /src and then
// /. The colour tests therefore have to run at or below the folder that holds content.
std::string ShippedPalette() {
    for (std::filesystem::path at = std::filesystem::current_path(); !at.empty();
         at = at.parent_path()) {
        const auto file = at / "content/colors/data/colors.asset";
        if (std::filesystem::exists(file)) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        // The root is its own parent, so its path never becomes empty; without this check the loop
        // would not end there.
        if (at == at.parent_path()) break;
    }
    return {};
}

// Puts the screen together in code on top of the board fixture, with the model and view on one
// game object under an overlay canvas. Tests act through the host client, the user manager, the
// board or the pointer, run frames, and then read the recorded states, the widgets and the calls
// made to the bridge.
struct HomeUIViewTest : Testing::BoardFixture {
    std::string folder = Engine::MakeTempDirectory("mirelo-home-ui");
    std::shared_ptr<CountingSync> sync = std::make_shared<CountingSync>();
    std::shared_ptr<FakeChestFlow> chest = std::make_shared<FakeChestFlow>();
    std::shared_ptr<FakeTutorials> tutorials = std::make_shared<FakeTutorials>();
    Rx::CompositeDisposable subscriptions;
    Engine::GameObject* root = nullptr;
    HomeUIViewModel* model = nullptr;
    HomeUIView* view = nullptr;
    std::vector<std::string> states;
    int newKeyEvents = 0;

    HomeUIViewTest() {
        // An earlier test may have moved the clock, so it is set back first. The data path is
        // pointed at this test's own folder before the user manager is registered, which keeps
        // saved users from leaking between tests.
        g_now = kNow;
        Utility::TimeStampUtil::SetNowSourceForTesting(&Now);
        SaveSystem::PersistencePaths::SetPersistentDataPath(folder);
        bridge->Answer("getUserId", int64_t{kUserId});
        bridge->Answer("getLocalizedDateString", std::string("May 1"));
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        container.Register<UserManager>(
            [this] { return std::make_shared<UserManager>(container); });
        container.Register<GameConstantsManager>(
            [this] { return std::make_shared<GameConstantsManager>(container); });
        // These three are the fakes. The user and constants managers registered above are the real
        // ones, so the energy and keys in the tests come out of real charges.
        container.Add<IUserStatusSync>(sync);
        container.Add<IChestFlowLauncher>(chest);
        container.Add<IHomeTutorialLauncher>(tutorials);

        UiKit::UiSystem::Current().SetScreenSize(375, 667);
        Engine::GameObject& canvas = Engine::GameObject::Create<UiKit::RectTransform>("Canvas");
        canvas.AddComponent<UiKit::Canvas>().SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
        root = &Engine::GameObject::Create<UiKit::RectTransform>("HomeUIView", &canvas.transform());
        model = &root->AddComponent<HomeUIViewModel>(container);
        // The model and the view below get the same board, which is also the one the tests send
        // tasks to and explode balls on.
        model->containerView = board;
        view = &root->AddComponent<HomeUIView>();
        view->containerView = board;
        HomeUIViewBuilder::BuildTopBar(*view, canvas.transform(), container);
        // Subscribed before any frame has run, so the start-up states are recorded too;
        // StartScreen drops them.
        subscriptions.Add(model->ViewState().Subscribe(
            [this](const HomeUIViewStatePtr& s) { states.push_back(NameOf(s)); }));
        subscriptions.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                              *container.GetObject<Events::EventStore>(),
                              Events::EventNames::NewKeyAnimationDidComplete)
                              .Subscribe([this](const Events::Event&) { ++newKeyEvents; }));
    }
    ~HomeUIViewTest() override {
        // The callbacks write to states and newKeyEvents, which are declared after subscriptions
        // and so are destroyed before it. Disposing here ends the callbacks while both members
        // still exist.
        subscriptions.Dispose();
        // The palette, the time source and the data path are process-wide and would otherwise
        // carry over into the next test.
        Colors::SetInstance(nullptr);
        Utility::TimeStampUtil::SetNowSourceForTesting(nullptr);
        SaveSystem::PersistencePaths::Reset();
        // With an error code remove_all reports a failure instead of throwing, which matters
        // because an exception leaving a destructor ends the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    UserManager& users() { return *container.GetObject<UserManager>(); }

    // The screen's first frames: started, Normal applied and faded; the
    // constants loaded (5 energy per key).
    void StartScreen() {
        subscriptions.Add(container.GetObject<GameConstantsManager>()->Init().Subscribe());
        Advance(1);
        // Tests compare the whole list of states, so those from start-up must not be in it.
        states.clear();
    }
    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that falls just under a whole
        // number does not lose one: 0.1 s is 6 frames and 1.3 s is 78.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            runtime.loop().Frame(1.0 / 60);
    }
    // Stores a whole new record rather than editing the current one, so the arguments left out put
    // keys, chest time and gems back to 0. The 6 frames let the update arrive before the test goes
    // on.
    void SetUser(int energy, int keysLeft = 0, int64_t nextChestAt = 0, int gems = 0) {
        auto record = std::make_shared<SaveSystem::UserSaveData>();
        record->userId = kUserId;
        record->energy = energy;
        record->keysLeft = keysLeft;
        record->nextChestWithKeyAt = nextChestAt;
        record->gemAmount = gems;
        subscriptions.Add(users().Update(record).Subscribe());
        Advance(0.1);
    }
    // The host completes the first ball's task and charges it.
    void CompleteBall(bool great) {
        // The explosion comes before the charge because a charge with no explosion waiting is not
        // animated. The great flag is set on a copy of the task, not on the ball's own. No frames
        // are run here, so the caller has to advance. A failed assertion leaves only this helper,
        // not the test that called it.
        std::vector<Testing::FakeWaterBallView*> balls = ShownBalls();
        ASSERT_FALSE(balls.empty());
        Task task = *balls.front()->task();
        board->ExplodeWaterBall(balls.front());
        task.isGreatBall = great;
        subscriptions.Add(users().Charge({task}).Subscribe());
    }
    std::string BarText() { return view->progressbarKey->textPercentage->text(); }
    // Clicks the centre of a widget through the pointer.
    void Click(Engine::Component& widget) {
        // Corners 0 and 2 lie opposite each other, so their average is the centre: (10, 20) and
        // (50, 60) give (30, 40). Down and up share that point, which makes the press a click and
        // not a drag, and one frame follows.
        const auto corners = UiKit::RectTransform::Of(widget.gameObject())->GetWorldCorners();
        const Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                                     (corners[0].y + corners[2].y) / 2};
        UiKit::EventSystem::Current().PointerDown(0, centre);
        UiKit::EventSystem::Current().PointerUp(0, centre);
        runtime.loop().Frame(1.0 / 60);
    }
    Navigation::IStackElement* HomeTop() {
        // Null stands for both no stack and an empty one, so Peek is not called with nothing to
        // return.
        auto stack = Navigation::CurrentNavigationStack(view);
        return stack && stack->Count() > 0 ? stack->Peek().Get() : nullptr;
    }
};

// Each case sets the energy, completes one ball and checks three moments: the stored result just
// after the charge, the particles once their delay is over, and the bar, states and events when
// all has settled.
TEST_F(HomeUIViewTest, ACompletedTaskChargesTheKeyBarAndAKeyShowsTheToastAndPublishes) {
    // A normal task is worth 1 energy and a great one 2, with 5 to a key. So 4 + 2 = 6 gives a key
    // and leaves 1, 3 + 1 = 4 gives none, and 4 + 1 = 5 gives a key and leaves 0.
    struct Case {
        const char* name;
        int energyBefore;
        bool great;
        int energyAfter;
        int keysLeft;
        // Where the particles fly: this many fifths along the bar.
        int particleTarget;
        std::vector<std::string> states;
        int newKeyEvents;
    };
    const Case cases[] = {
        {"great task from 4", 4, true, 1, 1, 1, {"ChargeEnergy", "NewKey", "Normal"}, 1},
        {"normal task from 3", 3, false, 4, 0, 4, {"ChargeEnergy", "Normal"}, 0},
        // A charge that ends on a key sends the particles to the bar's end.
        {"normal task from 4", 4, false, 0, 1, 5, {"ChargeEnergy", "NewKey", "Normal"}, 1},
    };
    StartScreen();
    // One task for each case, as every case uses up a ball.
    SendTasksAndSettle({Testing::MakeTask(1), Testing::MakeTask(2), Testing::MakeTask(3)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUser(c.energyBefore);
        model->lastEnergy = c.energyBefore;  // not the first charge since start-up
        // Puts the bar at the energy before the charge, as the previous case left it somewhere
        // else.
        view->progressbarKey->SetProgress(static_cast<float>(c.energyBefore), 5);
        states.clear();
        newKeyEvents = 0;
        // Lets the onTaskCompleted count below cover this case alone.
        bridge->Clear();

        CompleteBall(c.great);
        Advance(0.1);
        EXPECT_EQ(bridge->CallsTo("onTaskCompleted").size(), 1u);
        EXPECT_EQ(users().UserStatus().Value()->energy, c.energyAfter);
        EXPECT_EQ(users().UserStatus().Value()->keysLeft, c.keysLeft);
        EXPECT_EQ(model->totalAddKeys, c.keysLeft);
        if (c.keysLeft > 0) {
            EXPECT_EQ(view->toastNewKey->textKeyCount->text(), "+1");
        }

        Advance(0.2);  // past the particles' delay
        // The target is a count of fifths, not the energy left. From 4 a normal task leaves 0, yet
        // the particles fly to 5 of 5, the full bar. A great one leaves 1, and they fly to 1 of 5.
        const Engine::Vector3 target = view->progressbarKey->GetProgressScreenPosition(
            static_cast<float>(c.particleTarget), 5);
        EXPECT_EQ(view->explosionParticleController->attractPosition(),
                  (Engine::Vector3{target.x, target.y, -3}));
        EXPECT_EQ(view->explosionParticleController->particleCountPerEmition(), 5);
        EXPECT_FLOAT_EQ(view->explosionParticleController->attractDelay(), 0.915f);

        // Long enough for the bar's run and, where a key was earned, for the toast's 1.5 s as
        // well.
        Advance(6);
        EXPECT_EQ(BarText(), std::to_string(c.energyAfter) + " / 5");
        EXPECT_THAT(states, ElementsAreArray(c.states));
        EXPECT_EQ(newKeyEvents, c.newKeyEvents);
        EXPECT_EQ(model->totalAddKeys, 0);  // claimed
        // Keys claimed: the next case starts from none.
        subscriptions.Add(users().Update(std::make_shared<SaveSystem::UserSaveData>()).Subscribe());
    }
}

TEST_F(HomeUIViewTest, TheNewKeyStateLastsItsFadesAndTheToastsLife) {
    StartScreen();
    SendTasksAndSettle({Testing::MakeTask(1), Testing::MakeTask(2)});
    SetUser(4);
    model->lastEnergy = 4;
    CompleteBall(true);
    // Charge then New Key, once the bar has run (0.5 s + 0.2 s + two laps).
    for (int i = 0; i < 240 && states.size() < 2; ++i)
        runtime.loop().Frame(1.0 / 60);
    // The loop above stops on the frame that records the second state. Its limit of 240 frames, or
    // 4 s, makes a missing state fail here instead of hanging the test.
    ASSERT_THAT(states, ElementsAre("ChargeEnergy", "NewKey"));
    runtime.loop().Frame(1.0 / 60);  // the view applies it
    EXPECT_EQ(newKeyEvents, 1);      // at the state's start
    // The toast fades in (0.5 s) and then stays 1 s.
    Advance(1.3);
    // About 1.3 s into a state that lasts 0.5 + 1 = 1.5 s, so Normal must not have come yet. The
    // next 0.4 s carries it to about 1.7 s, past the end.
    EXPECT_EQ(states.size(), 2u);
    Advance(0.4);
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "NewKey", "Normal"));
}

TEST_F(HomeUIViewTest, AChargeDuringTheNewKeyToastSetsTheBarAndItsKeysWaitForTheNextCharge) {
    StartScreen();
    SendTasksAndSettle({Testing::MakeTask(1), Testing::MakeTask(2), Testing::MakeTask(3)});
    SetUser(4);
    model->lastEnergy = 4;
    CompleteBall(true);  // 1 key, energy 1
    // Runs only until the toast's state is recorded, so that the second charge falls inside it.
    for (int i = 0; i < 240 && states.size() < 2; ++i)
        runtime.loop().Frame(1.0 / 60);
    ASSERT_THAT(states, ElementsAre("ChargeEnergy", "NewKey"));

    // Back to 4, so the next great task again makes 6: one key, with 1 left over.
    SetUser(4);
    CompleteBall(true);  // refused as a state: another key, energy 1
    Advance(0.1);
    EXPECT_EQ(BarText(), "1 / 5");
    // The first key is already claimed by the toast on screen, so only the second one is counted
    // as waiting.
    EXPECT_EQ(model->totalAddKeys, 1);
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "NewKey"));
    Advance(3);
    // The waiting key does not open a toast by itself when the first one ends; the screen goes
    // back to Normal.
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "NewKey", "Normal"));

    // The next charge shows both keys.
    CompleteBall(false);  // energy 2, no key
    Advance(0.1);
    EXPECT_EQ(view->toastNewKey->textKeyCount->text(), "+1");
    Advance(6);
    // The last charge goes from 1 to 2 and earns no key of its own, so its NewKey state comes from
    // the key that was left waiting.
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "NewKey", "Normal", "ChargeEnergy", "NewKey",
                                    "Normal"));
    EXPECT_EQ(BarText(), "2 / 5");
}

TEST_F(HomeUIViewTest, ExplosionsWaitForTheNextChargeAndAChargeWithoutOneIsNotAnimated) {
    StartScreen();
    SendTasksAndSettle({Testing::MakeTask(1), Testing::MakeTask(2), Testing::MakeTask(3)});
    SetUser(1);
    std::vector<Testing::FakeWaterBallView*> balls = ShownBalls();
    ASSERT_GE(balls.size(), 2u);
    board->ExplodeWaterBall(balls[0]);
    board->ExplodeWaterBall(balls[1]);
    Advance(0.1);
    // Exploding the balls changes no state by itself; the screen waits for the user's energy to be
    // charged.
    EXPECT_TRUE(states.empty());
    subscriptions.Add(users().Charge({*balls[0]->task(), *balls[1]->task()}).Subscribe());
    Advance(0.1);
    // One charge of two tasks gives one ChargeEnergy for each waiting explosion, not one for the
    // whole charge.
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "ChargeEnergy"));
    Advance(4);
    states.clear();
    // This task has no exploded ball behind it, and the two earlier explosions are used up. The
    // energy still grows, 1 + 2 + 1 = 4, but no state follows.
    subscriptions.Add(users().Charge({Testing::MakeTask(9)}).Subscribe());
    Advance(4);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(users().UserStatus().Value()->energy, 4);
}

TEST_F(HomeUIViewTest, TheFirstChargeAfterAClearStartsFromTheEnergyBeforeIt) {
    StartScreen();
    SendTasksAndSettle({Testing::MakeTask(1), Testing::MakeTask(2)});
    SetUser(3);
    // Deliberately not the stored energy of 3, so a bar that starts from this old value would show
    // 2 and fail below.
    model->lastEnergy = 2;
    OnHostThread([&] { client().CleanUserData(); });
    Advance(0.1);
    EXPECT_EQ(BarText(), "0 / 0");
    // With -1 the model holds no previous energy, which makes the next charge count as a first
    // one.
    EXPECT_EQ(model->lastEnergy, -1);

    // Collects each new bar text once, in order, so the check does not depend on the exact frame
    // of a change. The first entry is the text after one frame and the second is the first change
    // from it.
    std::vector<std::string> seen;
    CompleteBall(false);  // 3 -> 4
    for (int i = 0; i < 30; ++i) {
        runtime.loop().Frame(1.0 / 60);
        if (seen.empty() || seen.back() != BarText()) seen.push_back(BarText());
    }
    // Set at once to the energy before the charge, then animated.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1], "3 / 5");
    Advance(3);
    EXPECT_EQ(BarText(), "4 / 5");
}

// Both counters go through the same steps, so one body checks them on a single timeline: shown at
// the current amount, changed on arrival, faded out, then one user sync.
TEST_F(HomeUIViewTest, HostGemsAndCharityEnergyFlyInThenNormalHidesTheCounterAndSyncs) {
    struct Case {
        const char* name;
        std::function<void(Bridge::Client::VeloClient&)> call;
        std::function<UserGemAmount*(HomeUIView&)> counter;
        std::function<UserGemAmount*(HomeUIView&)> other;
        // A max of -1 marks a counter without an upper limit, and the checks on MaxAmount and
        // TargetAmount are then skipped.
        int current, target, max;
        const char* state;
    };
    const Case cases[] = {
        {"gems", [](auto& c) { c.AddGems(10, 15); },
         [](HomeUIView& v) { return v.userGemAmount.Get(); },
         [](HomeUIView& v) { return v.userCharityEnergyAmount.Get(); }, 10, 15, -1, "ReceiveGem"},
        {"charity", [](auto& c) { c.AddCharityEnergy(3, 7, 20); },
         [](HomeUIView& v) { return v.userCharityEnergyAmount.Get(); },
         [](HomeUIView& v) { return v.userGemAmount.Get(); }, 3, 7, 20, "ReceiveCharityEnergy"},
    };
    StartScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        states.clear();
        // The list of syncs grows across the cases, so each one is measured from its own starting
        // size.
        const size_t syncsBefore = sync->userIds.size();
        UserGemAmount* counter = c.counter(*view);
        OnHostThread([&] { c.call(client()); });
        Advance(0.1);
        EXPECT_EQ(counter->GemAmount(), c.current);
        EXPECT_TRUE(counter->gameObject().activeSelf());
        EXPECT_FALSE(c.other(*view)->gameObject().activeSelf());
        // The button may still be fading at this point. Active at alpha 0.8 passes, and so does
        // inactive; only active and above 0.99 fails.
        EXPECT_FALSE(view->btnChest->gameObject().activeSelf() &&
                     view->btnChest->GetComponent<UiKit::CanvasGroup>()->alpha() > 0.99f);
        if (c.max > 0) {
            EXPECT_EQ(counter->MaxAmount, c.max);
            EXPECT_EQ(counter->TargetAmount, c.target);
        }
        // The fades (the toast's 0.5 s the longest), the flight 0.5 s: the
        // target shows on arrival.
        Advance(0.8);
        // About 0.9 s in, before 0.5 s of fade and 0.5 s of flight are over. The next 0.3 s passes
        // the 1 s mark, where the amount changes.
        EXPECT_EQ(counter->GemAmount(), c.current);
        Advance(0.3);
        EXPECT_EQ(counter->GemAmount(), c.target);
        EXPECT_THAT(states, ElementsAre(c.state));
        // 0.8 s after the arrival Normal fades the counter out; then a sync.
        Advance(0.8);
        EXPECT_EQ(states.size(), 2u);
        EXPECT_EQ(states.back(), "Normal");
        Advance(0.5);
        EXPECT_FALSE(counter->gameObject().activeSelf());
        EXPECT_EQ(sync->userIds.size(), syncsBefore + 1);
        EXPECT_EQ(sync->userIds.back(), kUserId);
    }
}

// Frames do not move the clock, so each step sets the time by hand and then runs a second of
// frames for the button to notice it.
TEST_F(HomeUIViewTest, TheChestButtonTurnsGoldWithinASecondOfTheChestTime) {
    Colors::SetInstance(Colors::FromJson(ShippedPalette()));
    SetUser(0, 2, kNow + 30);
    StartScreen();
    const auto background = [&] { return view->btnChest->_backgroundImage->color(); };
    EXPECT_FALSE(view->chestBtnIsGold());
    EXPECT_EQ(background(),
              ToColor(HomeUIView::HomeUIViewThemes::Default().ChestButtonBackgroundColor));
    g_now = kNow + 29;
    Advance(1);
    EXPECT_FALSE(view->chestBtnIsGold());
    // The limit is inclusive: at 29 s the button is still plain, at exactly 30 s it is gold.
    g_now = kNow + 30;
    Advance(1);
    EXPECT_TRUE(view->chestBtnIsGold());
    EXPECT_EQ(background(),
              ToColor(HomeUIView::HomeUIViewThemes::Default().ChestButtonGoldBackgroundColor));
    // Without keys it is plain again.
    SetUser(0, 0, kNow);
    Advance(1);
    EXPECT_FALSE(view->chestBtnIsGold());
}

TEST_F(HomeUIViewTest, TheChestButtonPutsTheChestVisitOnHomesStack) {
    StartScreen();
    // Drops the calls made during start-up, so the single panel call below is the one caused by
    // the click.
    bridge->Clear();
    Click(*view->btnChest);
    // One flow, created with the request to sync the chest status.
    ASSERT_EQ(chest->syncFlags, (std::vector<bool>{true}));
    auto* element = dynamic_cast<Tavrinex::Navigation::SceneRouterContextStackElement*>(HomeTop());
    ASSERT_TRUE(element);
    // The element on top must carry the very context the launcher made, and the count of 1 shows
    // that its activation was followed too.
    EXPECT_EQ(element->context, chest->context);
    EXPECT_EQ(chest->activations, 1);
    ASSERT_EQ(bridge->CallsTo("setBottomPanelVisibility").size(), 1u);
    EXPECT_FALSE(bridge->CallsTo("setBottomPanelVisibility")[0].args.at(0).Get<bool>());
    // The leave reason changes nothing here; a second visit is a new flow.
    chest->leave.OnNext(Rx::unit);
    Advance(0.6);
    Click(*view->btnChest);
    EXPECT_EQ(chest->syncFlags.size(), 2u);
}

TEST_F(HomeUIViewTest, TheOutfitScreenIsPushedOnlyWhenTheHostHasSentOutfits) {
    Engine::GameObject& mascot = Engine::GameObject::Create("Mascot");
    auto& mascotModel = mascot.AddComponent<MascotViewModel>(container);
    Engine::GameObject& outfits = Engine::GameObject::Create<UiKit::RectTransform>("Outfits");
    outfits.AddComponent<OutfitUIViewModel>(container);
    auto& outfitView = outfits.AddComponent<OutfitUIView>();
    // Both links are in place before the first frames, so the screen starts with them.
    view->mascotViewModel = &mascotModel;
    view->outfitUIView = &outfitView;
    StartScreen();

    mascotModel.OpenOutfitUIView();
    Advance(0.1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "OutfitUIView is off"));
    // The request is refused with a warning and home stays on top of its own stack.
    EXPECT_EQ(HomeTop(), static_cast<Navigation::IStackElement*>(view));

    // An empty list still counts as sent. What opens the screen is that the host has set outfits,
    // not how many there are.
    outfitView.SetOutfits(std::vector<Outfits::Outfit>{});
    mascotModel.OpenOutfitUIView();
    Advance(0.1);
    EXPECT_EQ(HomeTop(), static_cast<Navigation::IStackElement*>(&outfitView));
}

TEST_F(HomeUIViewTest, TheHostsTutorialRequestRunsTheScriptUnlessItHasFinished) {
    StartScreen();
    // Whether the script runs depends on the launcher's answer at the time of the request, so the
    // same request can be sent twice with different results.
    tutorials->finished = true;
    OnHostThread([&] { client().StartHomeTutorial(); });
    Advance(0.1);
    EXPECT_TRUE(tutorials->activated.empty());

    tutorials->finished = false;
    OnHostThread([&] { client().StartHomeTutorial(); });
    Advance(0.1);
    EXPECT_THAT(tutorials->activated, ElementsAre("Tutorial_1"));
    EXPECT_EQ(tutorials->viewSeen, view);
    ASSERT_TRUE(model->tutorialScript());
    // The host is told only when the script ends, not when it starts. Until then the model keeps
    // the script, and onEnd both reports its name and lets it go.
    EXPECT_TRUE(bridge->CallsTo("completeTutorial").empty());
    tutorials->onEnd();
    ASSERT_EQ(bridge->CallsTo("completeTutorial").size(), 1u);
    EXPECT_EQ(bridge->CallsTo("completeTutorial")[0].args.at(0).Get<std::string>(), "Tutorial_1");
    EXPECT_FALSE(model->tutorialScript());
}

TEST_F(HomeUIViewTest, TheWinterThemeRecoloursTheDateAndTheMenuIcon) {
    // Set before the screen starts, so its first colours already come from this palette.
    Colors::SetInstance(Colors::FromJson(ShippedPalette()));
    StartScreen();
    const Engine::Color winter = ToColor({105, 126, 201, 255});
    // Guards the check below: if the date had this colour from the start, the test would pass
    // without any theme change.
    EXPECT_NE(view->textDate->color(), winter);
    OnHostThread([&] { client().SetWinterTheme(true); });
    Advance(0.1);
    EXPECT_EQ(view->textDate->color(), winter);
    EXPECT_EQ(view->btnMenu->iconImage()->color(), winter);
    EXPECT_EQ(view->textDate->text(), "May 1");
}

}  // namespace
}  // namespace Mirelo::HomeScene
