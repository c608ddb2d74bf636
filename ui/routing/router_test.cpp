// Routers on a scene router context: the cold attach, typed results with
// immediate and delayed detach, the hooks, RouteTo and the failures.
#include "ui/routing/router.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "ui/routing/routing_test_support.h"

namespace Tavrinex::Navigation {
namespace {

using Rx::Testing::Events;
using Rx::Testing::Recorder;
using Testing::BackdropRouter;
using Testing::PageRouter;
using Testing::RoutingFixture;
using Testing::ScreenRouter;

// Drives whole router flows through a scene context and checks what the subscriber, the hook
// journal and the world see at each step. A test makes a router, calls Activate, subscribes and
// runs Frame so that the load and the attach can finish; a value pushed into the view model's
// result then ends the flow and detaches the router. The journal and the log capture belong to the
// fixture, so each test starts with fresh ones. Flows that attached are finished before their test
// ends, since an attached router and its context hold each other.
TEST_F(RoutingFixture, NothingAttachesOrLoadsUntilSubscribedThenTheViewOpensUnderTheSceneRoot) {
    auto context = Context();
    auto router = MakeRouter<ScreenRouter>(context, Testing::kScene, &journal);
    auto stream = router->Activate();
    // Activate runs BeforeAttach itself, ahead of any subscription, so the journal already has one
    // entry.
    EXPECT_EQ(journal, (Testing::Journal{"RoutingTest.BeforeAttach"}));
    Frame();
    EXPECT_EQ(LoadedScene(), nullptr);
    EXPECT_EQ(context->currentRouter(), nullptr);

    Recorder<int> result;
    result.SubscribeTo(stream);
    Frame();
    ASSERT_NE(LoadedScene(), nullptr);
    EXPECT_EQ(context->currentRouter(), router);
    Engine::GameObject* view = router->GetViewObject();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform().parent(),
              &LoadedScene()->GetRootGameObjects().front()->transform());
    // The template is inactive, so the view is active here only because Execute opened it.
    EXPECT_TRUE(view->activeInHierarchy());
    auto* screen = router->GetView().Get();
    EXPECT_EQ(screen->viewModel, router->GetViewModel());
    EXPECT_EQ(screen->inits, 1);
    EXPECT_EQ(screen->updates, 1);
    EXPECT_EQ(journal.back(), "RoutingTest.Execute");
    EXPECT_TRUE(result.events().empty());
    // Ends the flow, so that the router and the context let go of each other.
    router->GetViewModel()->result.OnNext(1);
}

TEST_F(RoutingFixture, AResultPassesAfterTheDetachHasDestroyedTheView) {
    auto context = Context();
    auto router = MakeRouter<ScreenRouter>(context, Testing::kScene, &journal);
    Engine::Ref<Testing::ScreenView> seenView;
    // Starts as true, so the EXPECT_FALSE below passes only if the subscriber ran and found the
    // view dead.
    bool aliveWhenSeen = true;
    Events seen;
    router->Activate().Subscribe(
        [&](int r) {
            seen.push_back(std::to_string(r));
            aliveWhenSeen = seenView.IsAlive();
        },
        [&] { seen.push_back("C"); });
    Frame();
    // The view is made during the frame, so the reference can be taken only now; the callback
    // captured the variable by reference and sees this value.
    seenView = router->GetView();
    router->GetViewModel()->result.OnNext(7);
    // Execute takes one value, so 7 is followed by completion. The detach is synchronous: the
    // context is cleared, the view destroyed and the list emptied without another frame.
    EXPECT_EQ(seen, (Events{"7", "C"}));
    EXPECT_FALSE(aliveWhenSeen);
    EXPECT_EQ(router->context(), nullptr);
    EXPECT_EQ(journal.back(), "RoutingTest.AfterDetach(7)");
    EXPECT_TRUE(context->IsEmpty());
}

TEST_F(RoutingFixture, ADelayedDetachHandsTheResultOverWhileTheViewStillExists) {
    auto context = Context();
    auto router = MakeRouter<ScreenRouter>(context, Testing::kScene, &journal, true);
    Recorder<int> result;
    result.SubscribeTo(router->Activate());
    Frame();
    Engine::Ref<Testing::ScreenView> view = router->GetView();
    router->GetViewModel()->result.OnNext(3);
    // Value and completion go out at once, but the router stays listed and current until `closed`
    // emits.
    EXPECT_EQ(result.events(), (Events{"3", "C"}));
    EXPECT_TRUE(view.IsAlive());
    EXPECT_EQ(context->currentRouter(), router);
    EXPECT_NE(journal.back(), "RoutingTest.AfterDetach(3)");

    router->GetViewModel()->closed.OnNext(Rx::unit);
    router->GetViewModel()->closed.OnNext(Rx::unit);  // a second value detaches nothing
    EXPECT_FALSE(view.IsAlive());
    EXPECT_EQ(context->currentRouter(), nullptr);
    // Counting the entries, not just reading the last one, shows that two `closed` values ran the
    // hook once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "RoutingTest.AfterDetach(3)"), 1);
}

// The missing context is reported by a throw from Activate itself, not through the stream, so no
// subscription is needed.
TEST_F(RoutingFixture, ActivateWithoutAContextThrowsBeforeAnyHook) {
    auto router = MakeRouter<ScreenRouter>(nullptr, Testing::kScene, &journal);
    // Caught by hand because the message is checked too; FAIL returns from the test when nothing
    // is thrown.
    try {
        router->Activate();
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No Router Context assigned before active self");
    }
    EXPECT_TRUE(journal.empty());
}

// The ids are compared twice: by MakeRouter, and by Activate for a router built without it. Here
// the router says "RoutingTest" and the context "Other".
TEST_F(RoutingFixture, ARouterMadeWithAContextOfAnotherIdIsRefused) {
    EXPECT_THROW(MakeRouter<ScreenRouter>(Context("Other"), Testing::kScene),
                 std::invalid_argument);
    // make_shared goes past MakeRouter, which leaves the refusal to Activate. It comes before
    // BeforeAttach, so the journal stays empty.
    auto router = std::make_shared<ScreenRouter>(Context("Other"), Testing::kScene, &journal);
    EXPECT_THROW(router->Activate(), std::invalid_argument);
    EXPECT_TRUE(journal.empty());
}

// A page view is logged per Activate call, subscribed or not, while a close needs a finished flow:
// two activations and one result give two views and one close.
TEST_F(RoutingFixture, APageRouterLogsItsPageViewAtActivateAndItsCloseAfterDetach) {
    auto store = std::make_shared<Mirelo::Events::EventStore>();
    struct Catcher final : Mirelo::Events::ISubscriber {
        std::vector<std::string> seen;
        // Flattens an event to "name:page", such as "page_view:test_page", so one vector
        // comparison covers content and order.
        void Receive(const Mirelo::Events::Event& e) override {
            auto* a = e.args.at(0).As<Mirelo::Events::AnalyticsEvent>();
            seen.push_back(a->name + ":" + a->parameters.at("page_name").get<std::string>());
        }
    };
    auto catcher = std::make_shared<Catcher>();
    store->Subscribe(catcher, Mirelo::Events::EventNames::AnalyticsLogEvent);
    Mirelo::Events::AnalyticsEventExtension::SetDefaultStoreProvider([store] { return store; });

    auto context = Context();
    auto never = MakeRouter<PageRouter>(context);
    (void)never->Activate();  // never subscribed
    EXPECT_EQ(catcher->seen, (std::vector<std::string>{"page_view:test_page"}));

    auto router = MakeRouter<PageRouter>(context);
    router->Activate().Subscribe();
    Frame();
    router->GetViewModel()->result.OnNext(1);
    EXPECT_EQ(catcher->seen, (std::vector<std::string>{"page_view:test_page", "page_view:test_page",
                                                       "page_close:test_page"}));
    // The provider lambda owns the store and was installed through a static call; left in place,
    // it would still hand out this store after the test.
    Mirelo::Events::AnalyticsEventExtension::SetDefaultStoreProvider(nullptr);
}

// Covers three targets: one with its own context under the parent's id, one with no context and
// another id, and one with no context and the parent's id.
TEST_F(RoutingFixture, RouteToKeepsAContextOfTheSameIdAndMakesOneForAnother) {
    auto context = Context();
    auto parent = MakeRouter<ScreenRouter>(context);
    parent->Activate().Subscribe();
    Frame();

    // A separate object with the parent's id, so the check below can tell keeping it from
    // replacing it with the parent's context.
    auto sameContext = Context();
    auto same = MakeRouter<ScreenRouter>(sameContext);
    auto other = MakeRouter<ScreenRouter>(nullptr, "OtherScene");
    Recorder<int> sameResult;
    sameResult.SubscribeTo(parent->RouteTo(same));
    EXPECT_EQ(same->context(), sameContext);
    EXPECT_EQ(same->fromRouter(), parent);
    (void)parent->RouteTo(other);
    // RouteTo assigns the context during the call; `other` is never subscribed, so "OtherScene" is
    // not loaded.
    auto made = std::dynamic_pointer_cast<SceneRouterContext>(other->context());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->contextId(), "OtherScene");
    EXPECT_NE(made, context);

    Frame();
    same->GetViewModel()->result.OnNext(5);
    EXPECT_EQ(sameResult.events(), (Events{"5", "C"}));
    // The link back to the parent is dropped when the flow ends.
    EXPECT_EQ(same->fromRouter(), nullptr);

    // Its id is the parent's, so no context is made for it, and it brings none of its own: RouteTo
    // throws.
    auto orphan = MakeRouter<ScreenRouter>(nullptr);
    EXPECT_THROW(parent->RouteTo(orphan), std::runtime_error);
    parent->GetViewModel()->result.OnNext(0);
}

// A screen whose view hands over one more result while it is being
// destroyed, as a view whose pending animation ends on its disable does.
class EchoView : public UIView<Testing::ScreenModel> {
  public:
    AnimatorRef GetAnimator() override { return {}; }
    // Runs inside DestroyImmediate, so the 9 is emitted while DetachRouter is still on the stack.
    // Without a model there is nothing to emit to.
    void OnDisable() override {
        if (viewModel) viewModel->result.OnNext(9);
    }
};

// Its Execute stream does not stop after one value as TestRouter's does, so a result emitted
// during the detach comes down the same stream again.
class EchoRouter : public PrefabRouter<EchoView, Testing::ScreenModel, int> {
  public:
    EchoRouter(std::shared_ptr<IRouterContext> context, Testing::Journal& journal)
        : PrefabRouter(std::move(context)), _journal(journal) {
        // Called in this constructor's body, virtual calls reach this class's CreateViewModel;
        // from a base constructor they would not.
        GetViewModel();
    }
    // Has to equal the context's id, or Activate refuses the router.
    std::string contextId() const override { return Testing::kScene; }
    std::string viewReourcePath() const override { return "Routing/Echo"; }

  protected:
    std::shared_ptr<Testing::ScreenModel> CreateViewModel() override {
        return std::make_shared<Testing::ScreenModel>();
    }
    Rx::Observable<int> Execute() override { return GetViewModel()->result.AsObservable(); }
    // The only hook recorded, so the journal counts finished detaches exactly.
    void AfterDetach(const int& result) override {
        _journal.push_back("AfterDetach(" + std::to_string(result) + ")");
    }

  private:
    Testing::Journal& _journal;
};

// Guards an order in DetachRouter: the router loses its context and its place in the list before
// its view is destroyed. The other way round, the nested 9 would find it still attached.
TEST_F(RoutingFixture, AResultHandedOverWhileTheViewIsDestroyedDetachesNothingTwice) {
    Engine::TemplateRegistry::Register(
        "Routing/Echo", [](Engine::GameObject& root) { root.AddComponent<EchoView>(); });
    auto context = Context();
    Recorder<Rx::Unit> unloads;
    unloads.SubscribeTo(context->UnloadSceneCompleteEvent());
    auto router = MakeRouter<EchoRouter>(context, journal);
    Events seen;
    router->Activate().Subscribe([&](int r) { seen.push_back(std::to_string(r)); });
    Frame();
    ASSERT_NE(router->GetViewObject(), nullptr);

    // The 1 starts the detach, destroying the view emits 9, and the nested 9 finds the router
    // detached, logs the warning and reaches the subscriber first. Then the outer call resumes,
    // runs AfterDetach(1) and passes 1 on.
    router->GetViewModel()->result.OnNext(1);
    EXPECT_EQ(seen, (Events{"9", "1"}));
    EXPECT_EQ(journal, (Testing::Journal{"AfterDetach(1)"}));
    EXPECT_TRUE(context->IsEmpty());
    EXPECT_EQ(router->GetViewObject(), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "already detached"));
    Frame();
    EXPECT_EQ(unloads.events(), (Events{"()"}));
    EXPECT_EQ(LoadedScene(), nullptr);
    router->GetViewModel()->result.OnCompleted();  // lets the stream go
    Engine::TemplateRegistry::Unregister("Routing/Echo");
}

// One way for an attach to fail. `scene` serves as context id and router id, `path` is used only
// when findObject is false, and `error` is the recorder's whole entry, "E:" included.
struct FailureCase {
    const char* name;
    std::string scene;
    std::string path;
    bool findObject;  // in an empty scene that is already loaded
    std::string error;
};

TEST_F(RoutingFixture, FailuresReachTheSubscriberAsTheStreamsError) {
    const FailureCase cases[] = {
        {"unregistered scene", "NoSuchScene", Testing::kScreenTemplate, false,
         "E:load scene failed, not generate view!!"},
        {"empty resource path", Testing::kScene, "", false, "E:View reource null"},
        {"missing template", Testing::kScene, "Routing/Missing", false,
         "E:Can not make the view from Routing/Missing"},
        {"no object to find", "Bare", "", true, "E:Can not find view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a message logged by an earlier case could satisfy this one's checks.
        logs.Clear();
        auto context = Context(c.scene);
        std::shared_ptr<IRouter> router;
        Recorder<int> result;
        if (c.findObject) {
            // Creating the scene makes it the last one, so IsNeedLoadScene is false, the load is
            // skipped and the attach gets as far as looking for a BackdropView.
            world.CreateScene(c.scene);
            auto r = MakeRouter<BackdropRouter>(context, c.scene);
            router = r;
            result.SubscribeTo(r->Activate());
        } else {
            auto r = MakeRouter<ScreenRouter>(context, c.scene);
            r->path = c.path;
            router = r;
            result.SubscribeTo(r->Activate());
        }
        Frame();
        // The error is the only event; no value or completion comes with it.
        EXPECT_EQ(result.events(), (Events{c.error}));
        if (c.scene == "NoSuchScene") {
            EXPECT_TRUE(logs.Contains("NoSuchScene"));
        }
        if (c.path == "Routing/Missing") {
            EXPECT_TRUE(logs.Contains(Engine::LogType::Error,
                                      "Prefab at Routing/Missing not exist, please check!!"));
        }
        // Nothing stays attached, and the scene goes with the failed router.
        EXPECT_TRUE(context->IsEmpty());
        EXPECT_EQ(context->currentRouter(), nullptr);
        // Where the view failed, AttachRouter has taken the router off and started an unload by
        // name, even for "Bare", which this context did not load. The frame lets it finish.
        Frame();
        EXPECT_EQ(world.GetSceneByName(c.scene), nullptr);
    }
}

}  // namespace
}  // namespace Tavrinex::Navigation
