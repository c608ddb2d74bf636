// Test helpers for state components: a runtime on a manual clock with a
// container that holds the event bus, a journal of delegate, animator and bus
// calls, a recording delegate and an animator whose completions the test
// sends by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/container/di_container.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "platform/rx/composite_disposable.h"
#include "ui/states/i_state_animator.h"
#include "ui/states/i_ui_animator_delegate.h"
#include "ui/states/ui_component.h"

namespace Mirelo::Testing {

using Journal = std::vector<std::string>;

// A null state is written as "none"; a state named "open" with raw value 1 becomes "open/1", the
// form the tests compare journal entries against.
inline std::string Describe(const UIComponentStatePtr& state) {
    return state ? state->name() + "/" + std::to_string(state->rawValue()) : "none";
}

// Records "willStart <name>/<raw>" and "didComplete <name>/<raw>".
class RecordingDelegate : public Engine::Component, public IUIAnimatorDelegate {
  public:
    // The journal is borrowed and must outlive each callback that writes to it.
    explicit RecordingDelegate(Journal& journal) : _journal(&journal) {}

    // An entry can be null, because UIComponent hands over no state when the raw value is unknown
    // to it and its stateType is empty.
    std::vector<UIComponentStatePtr> completed;
    // Runs last in AnimationDidComplete, so a hook that sets a follow-up state finds this
    // completion already recorded. The bus event is not yet out at that point, since UIComponent
    // publishes only after the delegate returns.
    std::function<void(const UIComponentStatePtr&)> onComplete;

    void AnimationWillStart(const UIComponentStatePtr& state, Engine::GameObject&) override {
        _journal->push_back("willStart " + Describe(state));
    }
    void AnimationDidComplete(const UIComponentStatePtr& state, Engine::GameObject&) override {
        _journal->push_back("didComplete " + Describe(state));
        completed.push_back(state);
        if (onComplete) onComplete(state);
    }

  private:
    Journal* _journal;
};

// Records "animator <name>/<raw>"; Complete() sends the last state's raw value
// to the handler it holds.
class ManualAnimator : public Engine::Component, public IStateAnimator {
  public:
    explicit ManualAnimator(Journal& journal) : _journal(&journal) {}

    UIComponentStatePtr GetState() const override { return _state; }
    void SetState(UIComponentStatePtr state, bool animated) override {
        // Describe reads the state here because the next statement moves it away.
        _journal->push_back("animator " + Describe(state) + (animated ? "" : " (not animated)"));
        _state = std::move(state);
        // The state is stored first, so the hook may call Complete() to finish the change inside
        // SetState. UIComponent has not yet written its own state at this moment.
        if (onSetState) onSetState();
    }
    void SetCompletionHandler(CompletionHandler handler) override { _handler = std::move(handler); }

    // Needs an earlier SetState with a non-null state, since the raw value is read through the
    // stored pointer.
    void Complete() { Complete(_state->rawValue()); }
    // Accepts raw values that were never set, which lets a test report an unexpected completion. A
    // failed ASSERT_TRUE leaves only this function; the calling test goes on.
    void Complete(int rawValue) {
        ASSERT_TRUE(_handler);
        _handler(rawValue);
    }

    std::function<void()> onSetState;

  private:
    Journal* _journal;
    UIComponentStatePtr _state;
    CompletionHandler _handler;
};

struct StatesFixture : ::testing::Test {
    // Declared before the runtime, which is given its address and therefore has to be built after
    // it and destroyed before it.
    Engine::ManualClock clock;
    Engine::Runtime runtime{Engine::RuntimeOptions{.clock = &clock}};
    Engine::World& world = Engine::World::Current();
    Engine::LogCapture logs;
    DIContainer container;
    Journal journal;
    std::vector<Events::Event> busEvents;
    Rx::CompositeDisposable subscriptions;

    // The store is registered before ListenOnBus, because bus() resolves it from the container and
    // dereferences the result.
    StatesFixture() {
        container.Register<Events::EventStore>(
            [] { return std::make_shared<Events::EventStore>(); });
        ListenOnBus(Events::EventNames::UIComponentStateDidChange);
    }
    // The subscriptions capture this fixture and write to journal and busEvents, so they are ended
    // while those members still exist.
    ~StatesFixture() override { subscriptions.Dispose(); }

    Events::EventStore& bus() { return *container.GetObject<Events::EventStore>(); }

    // Bus events of that name go to busEvents and the journal as "bus <name> <args>".
    void ListenOnBus(const Events::EventName& name) {
        // Each call adds a subscription. Calling it again for UIComponentStateDidChange, which the
        // constructor already listens to, would record those events twice.
        subscriptions.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(bus(), name)
                              .Subscribe([this](const Events::Event& e) {
                                  std::string text = "bus " + e.name.value;
                                  for (const auto& arg : e.args)
                                      text += " " + arg.ToString();
                                  journal.push_back(text);
                                  busEvents.push_back(e);
                              }));
    }

    // The raw values of the state-change events so far.
    std::vector<int> PublishedStates() const {
        // Events with another name, with an argument count other than one or with an argument that
        // is not an int are skipped. Completing Open and then Close gives {1, 2}.
        std::vector<int> out;
        for (const auto& e : busEvents)
            if (e.name == Events::EventNames::UIComponentStateDidChange && e.args.size() == 1 &&
                e.args[0].As<int>())
                out.push_back(*e.args[0].As<int>());
        return out;
    }

    // Hands over the entries and leaves the journal empty, so the next check sees only later
    // calls. busEvents keeps its contents.
    Journal TakeJournal() { return std::exchange(journal, {}); }

    void Frame(double dt) { runtime.loop().Frame(dt); }
    // Runs separate steps rather than one long one: Frames(4, 0.1) is four frames that add up to
    // 0.4 s.
    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
    Engine::GameObject& Make(std::string name) { return world.CreateGameObject(std::move(name)); }
};

}  // namespace Mirelo::Testing
