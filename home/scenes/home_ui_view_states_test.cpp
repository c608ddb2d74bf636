/*
 * Drives the real view model and view through state changes on simulated frames, and checks which
 * elements show, which changes are refused and which state follows when a flow ends. The view's
 * four flows are replaced by ones that finish only when a test ends them, while the fades still
 * run on frame time. A typical test hands a state to the model, runs frames so that the view
 * applies it, ends the flow, runs frames again and reads the recorded state names. The fixture
 * settles start-up and clears that record first, so each test sees only the changes it causes.
 */
#include "home/scenes/home_ui_view_states.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/user/user_manager.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "home/scenes/home_ui_view.h"
#include "home/scenes/home_ui_view_model.h"
#include "home/scenes/new_key_toast.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/rx/operators/creation.h"
#include "platform/rx/subject.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/scenes/scene_switch_test_fixture.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::HomeScene {
namespace {

using namespace HomeUIViewStates;
using ::testing::ElementsAre;

// A flow that ends when the test says so, counting who waits for it.
struct Flow {
    Rx::Subject<Rx::Unit> done;
    int subscriptions = 0;
    Rx::Observable<Rx::Unit> Make() {
        // The deferral counts at subscription, not when Make is called, so a flow that was built
        // but is still held back by the fades leaves the count at 0.
        return Rx::Defer([this] {
            ++subscriptions;
            return done.AsObservable();
        });
    }
    // Emits without completing the subject, so the same flow can be waited for and ended again,
    // and one call reaches every subscriber present at that moment.
    void End() { done.OnNext(Rx::unit); }
};

class FlowHomeUIView : public HomeUIView {
  public:
    Flow charge, newKey, gem, charity;
    std::vector<int> chargedEnergies;

  protected:
    Rx::Observable<Rx::Unit> StartChargeFlow(Engine::Vector3, int energy) override {
        // Recorded when the view asks for the flow, whereas charge.subscriptions rises only when
        // the view subscribes to it.
        chargedEnergies.push_back(energy);
        return charge.Make();
    }
    Rx::Observable<Rx::Unit> StartNewKeyFlow() override { return newKey.Make(); }
    Rx::Observable<Rx::Unit> StartReceiveGemFlow(int, int) override { return gem.Make(); }
    Rx::Observable<Rx::Unit> StartReceiveCharityEnergyFlow(int, int, int) override {
        return charity.Make();
    }
};

// Casts of a null state all fail, so null gives "none", as would a state type not listed here.
std::string NameOf(const HomeUIViewStatePtr& s) {
    if (dynamic_cast<NormalState*>(s.get())) return "Normal";
    if (dynamic_cast<ChargeEnergyState*>(s.get())) return "ChargeEnergy";
    if (dynamic_cast<NewKeyState*>(s.get())) return "NewKey";
    if (dynamic_cast<ReceiveGemState*>(s.get())) return "ReceiveGem";
    if (dynamic_cast<ReceiveCharityEnergyState*>(s.get())) return "ReceiveCharityEnergy";
    return "none";
}

// lastEnergy defaults to 0 here and not to the type's own -1, because -1 marks the first charge
// since start-up, which sets the bar differently.
std::shared_ptr<ChargeEnergyState> Charge(int energy, int lastEnergy = 0) {
    auto s = std::make_shared<ChargeEnergyState>();
    s->energy = energy;
    s->lastEnergy = lastEnergy;
    return s;
}
std::shared_ptr<ReceiveGemState> Gems(int current, int target) {
    auto s = std::make_shared<ReceiveGemState>();
    s->currentGems = current;
    s->targetGems = target;
    return s;
}
std::shared_ptr<ReceiveCharityEnergyState> Charity(int current, int target) {
    auto s = std::make_shared<ReceiveCharityEnergyState>();
    s->currentEnergy = current;
    s->targetEnergy = target;
    s->maxEnergy = 100;
    return s;
}

struct HomeUIStatesTest : Testing::SceneSwitchFixture {
    Engine::GameObject* root = nullptr;
    HomeUIViewModel* model = nullptr;
    FlowHomeUIView* view = nullptr;
    std::vector<std::string> states;
    int newKeyEvents = 0;

    HomeUIStatesTest() {
        // No frame runs before the Advance at the end of this constructor, so the user store is
        // registered and all the view's widgets are set by the time the model and view start.
        Engine::World::Current().CreateScene("Home");
        container.Register<UserManager>(
            [this] { return std::make_shared<UserManager>(container); });
        Engine::GameObject& canvas = Engine::GameObject::Create<UiKit::RectTransform>("Canvas");
        canvas.AddComponent<UiKit::Canvas>();
        root = &Engine::GameObject::Create<UiKit::RectTransform>("HomeUIView", &canvas.transform());
        model = &root->AddComponent<HomeUIViewModel>(container);
        view = &root->AddComponent<FlowHomeUIView>();
        view->btnMenu = &Widget<ZtButton>("Menu", container);
        view->btnChest = &Widget<ZtButton>("Chest", container);
        auto& bar = Widget<NonClipProgressbar>("Bar", container);
        bar.textPercentage = &Text("BarText", bar.gameObject());
        view->progressbarKey = &bar;
        auto& date = Widget<ZtText>("Date", container);
        date.autoSetTextByKey = false;
        date.gameObject().AddComponent<UiKit::TextComponent>();
        view->textDate = &date;
        auto& gems = Widget<UserGemAmount>("Gems");
        // Widget adds the CanvasGroup before the component it returns, so this lookup finds one.
        gems.canvasGroup = gems.GetComponent<UiKit::CanvasGroup>();
        view->userGemAmount = &gems;
        auto& charity = Widget<UserGemAmount>("Charity");
        charity.canvasGroup = charity.GetComponent<UiKit::CanvasGroup>();
        view->userCharityEnergyAmount = &charity;
        view->toastNewKey = &Widget<NewKeyToast>("Toast");

        // A reactive property hands its current value to a new subscriber, so the first Normal
        // lands in states right here.
        subscriptions.Add(model->ViewState().Subscribe(
            [this](const HomeUIViewStatePtr& s) { states.push_back(NameOf(s)); }));
        subscriptions.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                              *events, Events::EventNames::NewKeyAnimationDidComplete)
                              .Subscribe([this](const Events::Event&) { ++newKeyEvents; }));
        Advance(1);  // started, Normal applied and faded
        // Drops the start-up entries, so the expected lists in the tests begin with the first
        // state a test sets.
        states.clear();
    }

    template <class W, class... Args>
    W& Widget(const std::string& name, Args&... args) {
        Engine::GameObject& go =
            Engine::GameObject::Create<UiKit::RectTransform>(name, &root->transform());
        go.AddComponent<UiKit::CanvasGroup>();
        return go.AddComponent<W>(args...);
    }
    Widgets::CountText& Text(const std::string& name, Engine::GameObject& parent) {
        Engine::GameObject& go =
            Engine::GameObject::Create<UiKit::RectTransform>(name, &parent.transform());
        go.AddComponent<UiKit::TextComponent>();
        auto& text = go.AddComponent<Widgets::CountText>(container);
        text.autoSetTextByKey = false;
        return text;
    }

    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.1 seconds is 6 frames and 1 second is 60.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            Frame(1.0 / 60);
    }

    // Which elements show: active and opaque (the toast only turns transparent).
    std::string Shown() {
        auto shows = [](Engine::Component* c) {
            auto* group = c->GetComponent<UiKit::CanvasGroup>();
            // An element without a CanvasGroup counts as hidden. The 0.99 threshold accepts a
            // finished fade that ends a rounding error short of 1.
            return c->gameObject().activeSelf() && group && group->alpha() > 0.99f;
        };
        std::string out;
        // The order here is the order of the names in the result, each followed by a space, so
        // expected strings must match it, as in "chest bar ".
        const std::pair<const char*, Engine::Component*> elements[] = {
            {"menu ", view->btnMenu.Get()},       {"chest ", view->btnChest.Get()},
            {"bar ", view->progressbarKey.Get()}, {"date ", view->textDate.Get()},
            {"gems ", view->userGemAmount.Get()}, {"charity ", view->userCharityEnergyAmount.Get()},
            {"toast ", view->toastNewKey.Get()}};
        for (const auto& [name, c] : elements)
            if (shows(c)) out += name;
        return out;
    }
};

TEST_F(HomeUIStatesTest, EachStateShowsItsElementsAndLeavesUnsetCountersAsTheyWere) {
    struct Step {
        std::function<HomeUIViewStatePtr()> make;
        std::string shown;
    };
    // The order of the steps matters, as each starts from what the previous one left. The gems
    // shown by the fifth step are still there in the sixth, whose state leaves that counter unset,
    // and the last Normal hides both counters.
    const Step steps[] = {
        {[] { return std::make_shared<NormalState>(); }, "menu chest date "},
        {[] { return Charge(2); }, "chest bar "},
        {[] { return std::make_shared<NewKeyState>(); }, "chest toast "},
        {[] { return std::make_shared<NormalState>(); }, "menu chest date "},
        {[] { return Gems(1, 5); }, "gems "},             // the charity counter stays hidden
        {[] { return Charity(1, 5); }, "gems charity "},  // the gem counter stays shown
        {[] { return std::make_shared<NormalState>(); }, "menu chest date "},
    };
    EXPECT_EQ(Shown(), "menu chest date ");  // start-up
    for (const auto& step : steps) {
        const HomeUIViewStatePtr state = step.make();
        SCOPED_TRACE(NameOf(state));
        ASSERT_TRUE(model->UpdateViewState(state));
        // One second covers the fades. No replaced flow is ended in this test, so none of them
        // moves the model on to another state before the check.
        Advance(1);
        EXPECT_EQ(Shown(), step.shown);
    }
}

TEST_F(HomeUIStatesTest, OnlyAChargeDuringTheNewKeyStateIsRefused) {
    const std::vector<std::function<HomeUIViewStatePtr()>> makers = {
        [] { return std::make_shared<NormalState>(); }, [] { return Charge(1); },
        [] { return std::make_shared<NewKeyState>(); }, [] { return Gems(0, 1); },
        [] { return Charity(0, 1); }};
    for (const auto& from : makers) {
        // Five states from and five to give 25 pairs, of which one is refused.
        for (const auto& to : makers) {
            const HomeUIViewStatePtr a = from(), b = to();
            SCOPED_TRACE(NameOf(a) + " -> " + NameOf(b));
            // Without this reset the previous pair would leak in: after ChargeEnergy to NewKey the
            // model stays in NewKey, and the next pair's opening charge would be refused.
            model->BackToNormalState();
            ASSERT_TRUE(model->UpdateViewState(a));
            const bool refused = NameOf(a) == "NewKey" && NameOf(b) == "ChargeEnergy";
            EXPECT_EQ(model->CanUpdateCurrentViewState(b), !refused);
            EXPECT_EQ(model->UpdateViewState(b), !refused);
            // Compares instances, not kinds, so a refusal must leave the very object a in place
            // even when both states are of the same type.
            EXPECT_EQ(model->ViewState().Value(), refused ? a : b);
        }
    }
}

TEST_F(HomeUIStatesTest, AChargeWithANewKeyShowsTheKeyAndThenGoesBackToNormal) {
    // Set by hand because no ball explodes here. With 1 key waiting, the end of the charge leads
    // to NewKey; the next test leaves it at 0 and gets Normal.
    model->totalAddKeys = 1;
    model->UpdateViewState(Charge(1));
    Frame(1.0 / 60);
    // The charge flow runs while the bar fades in.
    EXPECT_EQ(view->charge.subscriptions, 1);
    view->charge.End();
    Frames(2, 1.0 / 60);  // the flow's end, then the new state, on the main thread
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "NewKey"));
    EXPECT_EQ(newKeyEvents, 1);
    // The toast's time starts once the fades are over.
    EXPECT_EQ(view->newKey.subscriptions, 0);
    // NewKeyState waits for its fades, so its flow is subscribed during this second and not in the
    // two frames above.
    Advance(1);
    EXPECT_EQ(view->newKey.subscriptions, 1);
    view->newKey.End();
    Frame(1.0 / 60);
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "NewKey", "Normal"));
    EXPECT_EQ(view->chargedEnergies, (std::vector<int>{1}));
}

TEST_F(HomeUIStatesTest, AChargeWithoutANewKeyGoesBackToNormal) {
    // totalAddKeys is still 0, so the end of the charge skips the new-key state and its event.
    model->UpdateViewState(Charge(3));
    Frame(1.0 / 60);
    view->charge.End();
    Frame(1.0 / 60);
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "Normal"));
    EXPECT_EQ(newKeyEvents, 0);
}

TEST_F(HomeUIStatesTest, ANewChargeRestartsTheFlowAndTheOldOneNeverCompletes) {
    model->UpdateViewState(Charge(1));
    Frame(1.0 / 60);
    model->UpdateViewState(Charge(2));
    Frame(1.0 / 60);
    EXPECT_EQ(view->chargedEnergies, (std::vector<int>{1, 2}));
    // Counts subscriptions ever made, not those still alive. That the first was dropped shows
    // below, where one End yields a single Normal; two live subscriptions would have yielded two.
    EXPECT_EQ(view->charge.subscriptions, 2);
    // Both subscriptions wait on one subject here: one end, one completion.
    view->charge.End();
    Frame(1.0 / 60);
    EXPECT_THAT(states, ElementsAre("ChargeEnergy", "ChargeEnergy", "Normal"));
}

TEST_F(HomeUIStatesTest, ACounterCutShortBeforeItsFlowJumpsToItsTarget) {
    view->userGemAmount->SetGemAmount(1);
    model->UpdateViewState(Gems(1, 7));
    // Six frames are too few for the fade, so the gem flow has not been subscribed when the
    // charity state replaces it. The counter then goes from 1 straight to its target 7.
    Advance(0.1);  // still fading in
    model->UpdateViewState(Charity(3, 9));
    Frame(1.0 / 60);
    EXPECT_EQ(view->userGemAmount->GemAmount(), 7);
    Advance(1);
    EXPECT_EQ(view->gem.subscriptions, 0);
    EXPECT_EQ(view->charity.subscriptions, 1);
    // A counter whose flow has begun is left to it.
    EXPECT_NE(view->userCharityEnergyAmount->GemAmount(), 9);
    // The charity flow has been subscribed by now, so this change must not force its counter to 9.
    // The replaced flow never moves the counter itself, so a 9 could come only from such a jump.
    model->UpdateViewState(Gems(7, 8));
    Advance(0.1);
    EXPECT_NE(view->userCharityEnergyAmount->GemAmount(), 9);
}

TEST_F(HomeUIStatesTest, AStartedFlowFollowedByNormalStillCompletesIntoNormal) {
    model->UpdateViewState(Gems(0, 3));
    Advance(1);
    ASSERT_EQ(view->gem.subscriptions, 1);
    // Unlike a new charge, which drops the charge before it, Normal leaves the running gem flow
    // subscribed. Its end therefore sets Normal a second time, and that fresh instance is recorded
    // too.
    model->BackToNormalState();
    Frame(1.0 / 60);
    view->gem.End();
    Frame(1.0 / 60);
    EXPECT_THAT(states, ElementsAre("ReceiveGem", "Normal", "Normal"));
}

TEST_F(HomeUIStatesTest, TheFirstChargeSinceStartUpSetsTheBarToTheLoginEnergyFirst) {
    struct Case {
        int lastEnergy;
        std::string bar;
    };
    // The user store reports no energy before a login here: 0 of 5.
    const Case cases[] = {{-1, "0 / 5"}, {2, "3 / 5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastEnergy);
        // Puts the bar back to 3 of 5 for each case, so the "0 / 5" of the first cannot carry
        // over. With -1 the bar is set to the login energy 0; with 2 it keeps "3 / 5". The
        // charge's own 4 appears in neither, because the replaced flow does not animate the bar.
        view->progressbarKey->SetProgress(3, 5);
        model->UpdateViewState(Charge(4, c.lastEnergy));
        Frame(1.0 / 60);  // applied on the main thread
        EXPECT_EQ(view->progressbarKey->textPercentage->text(), c.bar);
    }
}

}  // namespace
}  // namespace Mirelo::HomeScene
