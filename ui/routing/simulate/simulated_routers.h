// Simulated routers: a small stand-alone set of routed screens for trying
// the router library by hand. SimulatedRouter01 (result: the string given
// to Back) routes to SimulatedRouter02 (result: a pair of ints) when its
// view model asks for it; SimulatedRouter03 gives true at once. Each has its
// own context id, so routing between them opens a new scene context. The
// views' templates are registered by RegisterViewTemplates. Nothing in the
// game uses these.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/rx/subject.h"
#include "ui/routing/prefab_router.h"
#include "ui/routing/router_context_metadata.h"
#include "ui/routing/view_resource_metadata.h"
#include "ui/views/navigation_ui_view.h"

namespace Tavrinex::Navigation::Simulate {

inline const RouterContextMetadata SimulatedScene01{"SimulatedScene01"};
inline const RouterContextMetadata SimulatedScene02{"SimulatedScene02"};
inline const RouterContextMetadata SimulatedScene03{"SimulatedScene03"};

inline const ViewResourceMetadata SimulateUIView01{"Simulate/SimulateUIView01", "open", "close"};
inline const ViewResourceMetadata SimulateUIView02{"Simulate/SimulateUIView02", "open", "close"};
inline const ViewResourceMetadata SimulateUIView03{"Simulate/SimulateUIView03", "open", "close"};

// Registers the three view templates (each an inactive object with its view).
void RegisterViewTemplates();

struct SimulatedUIViewModel01 : UIViewModel {
    Rx::Subject<std::string> toSimulatedRouter02;
    Rx::Subject<std::string> back;
    void ToSimulatedRouter02() { toSimulatedRouter02.OnNext("Test"); }
};

struct SimulatedUIViewModel02 : UIViewModel {
    Rx::Subject<std::pair<int, int>> backToSimulatedRouter01;
    void BackToSimulatedRouter01() { backToSimulatedRouter01.OnNext({100, 200}); }
};

struct SimulatedUIViewModel03 : UIViewModel {};

class SimulatedUIView01 : public UIView<SimulatedUIViewModel01> {
  public:
    AnimatorRef GetAnimator() override { return {}; }
};

class SimulatedUIView02 : public UIView<SimulatedUIViewModel02> {
  public:
    void Init() override;
    AnimatorRef GetAnimator() override { return {}; }
};

class SimulatedUIView03 : public UIView<SimulatedUIViewModel03> {
  public:
    void Init() override;
    AnimatorRef GetAnimator() override { return {}; }
};

class SimulatedRouter01
    : public PrefabRouter<SimulatedUIView01, SimulatedUIViewModel01, std::string> {
  public:
    explicit SimulatedRouter01(std::shared_ptr<IRouterContext> context);

    std::string contextId() const override { return SimulatedScene01.Id; }
    std::string viewReourcePath() const override { return SimulateUIView01.path; }

    // Ends the screen with `value`, which becomes the result.
    void Back(const std::string& value);
    std::string resultValue;

  protected:
    std::shared_ptr<SimulatedUIViewModel01> CreateViewModel() override;
    Rx::Observable<std::string> Execute() override;
    // Routes to a new SimulatedRouter02 each time the view model asks.
    void BeforeAttach() override;
};

class SimulatedRouter02
    : public PrefabRouter<SimulatedUIView02, SimulatedUIViewModel02, std::pair<int, int>> {
  public:
    explicit SimulatedRouter02(std::shared_ptr<IRouterContext> context);

    std::string contextId() const override { return SimulatedScene02.Id; }
    std::string viewReourcePath() const override { return SimulateUIView02.path; }

  protected:
    std::shared_ptr<SimulatedUIViewModel02> CreateViewModel() override;
    Rx::Observable<std::pair<int, int>> Execute() override;
};

class SimulatedRouter03 : public PrefabRouter<SimulatedUIView03, SimulatedUIViewModel03, bool> {
  public:
    explicit SimulatedRouter03(std::shared_ptr<IRouterContext> context);

    std::string contextId() const override { return SimulatedScene03.Id; }
    std::string viewReourcePath() const override { return SimulateUIView03.path; }

  protected:
    std::shared_ptr<SimulatedUIViewModel03> CreateViewModel() override;
    Rx::Observable<bool> Execute() override;
};

}  // namespace Tavrinex::Navigation::Simulate
