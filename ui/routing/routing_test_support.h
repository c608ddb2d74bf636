// Test doubles for routers: a routed view that counts its Init and UpdateUI
// calls, a view model whose subjects stand for the screen's result and its
// close animation, prefab, find-object and page-tracking routers over them,
// and a fixture with a runtime on a manual clock, a registered scene
// "RoutingTest" (root "RoutingRoot" holding an active BackdropView) and the
// inactive view template "Routing/Screen".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/world.h"
#include "platform/rx/subject.h"
#include "platform/rx/test_recorder.h"
#include "ui/routing/find_object_router.h"
#include "ui/routing/page_event_tracking_router.h"
#include "ui/routing/prefab_router.h"
#include "ui/routing/scene_router_context.h"
#include "ui/views/navigation_ui_view.h"

namespace Tavrinex::Navigation::Testing {

inline constexpr const char* kScene = "RoutingTest";
inline constexpr const char* kScreenTemplate = "Routing/Screen";

struct ScreenModel : UIViewModel {
    Rx::Subject<int> result;
    Rx::Subject<Rx::Unit> closed;
};

class ScreenView : public UIView<ScreenModel> {
  public:
    int inits = 0;
    int updates = 0;
    void Init() override {
        ++inits;
        UIView<ScreenModel>::Init();
    }
    AnimatorRef GetAnimator() override { return {}; }
    void UpdateUI() override { ++updates; }
};

class BackdropView : public ScreenView {};

using Journal = std::vector<std::string>;

// The shared behaviour of the test routers: open the view, give the first
// value of the model's result; detach at once or, when `delayed`, on the
// model's `closed`; record the hooks.
template <class Base>
class TestRouter : public Base {
  public:
    TestRouter(std::shared_ptr<IRouterContext> context, std::string id = kScene,
               Journal* journal = nullptr, bool delayed = false)
        : Base(std::move(context)), _id(std::move(id)), _journal(journal), _delayed(delayed) {
        this->GetViewModel();
    }

    std::string contextId() const override { return _id; }
    std::string path = kScreenTemplate;

  protected:
    std::shared_ptr<ScreenModel> CreateViewModel() override {
        return std::make_shared<ScreenModel>();
    }
    Rx::Observable<int> Execute() override {
        Record("Execute");
        if (auto* view = this->_view.Get()) view->Open(false);
        return this->GetViewModel()->result.AsObservable().Take(1);
    }
    Rx::Observable<Rx::Unit> DelayedDetachEvent() override {
        if (!_delayed) return {};
        return this->GetViewModel()->closed.AsObservable();
    }
    void BeforeAttach() override {
        Base::BeforeAttach();
        Record("BeforeAttach");
    }
    void AfterDetach(const int& result) override {
        Base::AfterDetach(result);
        Record("AfterDetach(" + std::to_string(result) + ")");
    }

  private:
    void Record(std::string call) {
        if (_journal) _journal->push_back(_id + "." + std::move(call));
    }
    std::string _id;
    Journal* _journal;
    bool _delayed;
};

class ScreenRouter : public TestRouter<PrefabRouter<ScreenView, ScreenModel, int>> {
  public:
    using TestRouter::TestRouter;
    std::string viewReourcePath() const override { return path; }
};

class BackdropRouter : public TestRouter<FindObjectRouter<BackdropView, ScreenModel, int>> {
  public:
    using TestRouter::TestRouter;
};

class PageRouter : public TestRouter<PageEventTrackingRouter<ScreenView, ScreenModel, int>> {
  public:
    using TestRouter::TestRouter;
    std::string viewReourcePath() const override { return path; }
    std::string pageTrackingName() const override { return "test_page"; }
};

struct RoutingFixture : ::testing::Test {
    Engine::LogCapture logs;
    Engine::ManualClock clock;
    Engine::Runtime runtime{Engine::RuntimeOptions{.clock = &clock}};
    Engine::World& world = Engine::World::Current();
    Journal journal;
    int sceneBuilds = 0;

    RoutingFixture() {
        Engine::SceneRegistry::Register(kScene, [this](Engine::Scene& scene) {
            ++sceneBuilds;
            Engine::GameObject& root = scene.CreateGameObject("RoutingRoot");
            world.CreateGameObject("Backdrop", &root.transform()).AddComponent<BackdropView>();
        });
        Engine::TemplateRegistry::Register(kScreenTemplate, [](Engine::GameObject& root) {
            root.AddComponent<ScreenView>();
            root.SetActive(false);
        });
    }
    ~RoutingFixture() override {
        Engine::SceneRegistry::Unregister(kScene);
        Engine::TemplateRegistry::Unregister(kScreenTemplate);
    }

    void Frame(double dt = 0.02) { runtime.loop().Frame(dt); }

    std::shared_ptr<SceneRouterContext> Context(std::string name = kScene) {
        return std::make_shared<SceneRouterContext>(std::move(name));
    }
    Engine::Scene* LoadedScene() const { return world.GetSceneByName(kScene); }
};

}  // namespace Tavrinex::Navigation::Testing
