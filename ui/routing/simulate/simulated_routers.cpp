/*
 * Turns view-model signals into router results. A router asks for its view model in its
 * constructor, and Execute returns the stream that carries the result: 01 and 02 open their view
 * and take the first value of a subject, while 03 has its value ready. Before 01 attaches, it also
 * starts listening for requests to route on to 02, so one view model drives both its result and
 * its onward route.
 */
#include "ui/routing/simulate/simulated_routers.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/template_registry.h"

namespace Tavrinex::Navigation::Simulate {

namespace {

template <class View>
void RegisterView(const ViewResourceMetadata& resource) {
    Engine::TemplateRegistry::Register(resource.path, [](Engine::GameObject& root) {
        root.AddComponent<View>();
        root.SetActive(false);
    });
}

}  // namespace

void RegisterViewTemplates() {
    RegisterView<SimulatedUIView01>(SimulateUIView01);
    RegisterView<SimulatedUIView02>(SimulateUIView02);
    RegisterView<SimulatedUIView03>(SimulateUIView03);
}

void SimulatedUIView02::Init() {
    UIView::Init();
    Engine::Log::Info("SimulateUIView02 init");
}

void SimulatedUIView03::Init() {
    UIView::Init();
    Engine::Log::Info("SimulateUIView03 init");
}

SimulatedRouter01::SimulatedRouter01(std::shared_ptr<IRouterContext> context)
    : PrefabRouter(std::move(context)) {
    // Done here and not in a base constructor, where a virtual call could not yet reach this
    // class's CreateViewModel.
    GetViewModel();
}

void SimulatedRouter01::Back(const std::string& value) {
    // Stored before the subject fires, so a subscriber reacting to the result already finds the
    // value on the router.
    resultValue = value;
    GetViewModel()->back.OnNext(value);
}

std::shared_ptr<SimulatedUIViewModel01> SimulatedRouter01::CreateViewModel() {
    return std::make_shared<SimulatedUIViewModel01>();
}

Rx::Observable<std::string> SimulatedRouter01::Execute() {
    if (SimulatedUIView01* view = _view.Get()) view->Open(false);
    return GetViewModel()->back.AsObservable().Take(1);
}

void SimulatedRouter01::BeforeAttach() {
    // The router owns the view model whose subject holds this handler, so a strong pointer here
    // would form a cycle and keep the router alive.
    std::weak_ptr<IRouter> weak = weak_from_this();
    compositeDisposable().Add(
        GetViewModel()->toSimulatedRouter02.AsObservable().Subscribe([weak](const std::string&) {
            auto self = std::dynamic_pointer_cast<SimulatedRouter01>(weak.lock());
            if (!self) return;
            // The route's subscription joins the router's own set, so disposing that set drops a
            // route still running.
            self->compositeDisposable().Add(
                self->RouteTo(std::make_shared<SimulatedRouter02>(nullptr)).Subscribe());
        }));
}

SimulatedRouter02::SimulatedRouter02(std::shared_ptr<IRouterContext> context)
    : PrefabRouter(std::move(context)) {
    GetViewModel();
}

std::shared_ptr<SimulatedUIViewModel02> SimulatedRouter02::CreateViewModel() {
    return std::make_shared<SimulatedUIViewModel02>();
}

Rx::Observable<std::pair<int, int>> SimulatedRouter02::Execute() {
    if (SimulatedUIView02* view = _view.Get()) view->Open(false);
    return GetViewModel()->backToSimulatedRouter01.AsObservable().Take(1);
}

SimulatedRouter03::SimulatedRouter03(std::shared_ptr<IRouterContext> context)
    : PrefabRouter(std::move(context)) {
    GetViewModel();
}

std::shared_ptr<SimulatedUIViewModel03> SimulatedRouter03::CreateViewModel() {
    return std::make_shared<SimulatedUIViewModel03>();
}

Rx::Observable<bool> SimulatedRouter03::Execute() {
    // No view is opened here; the value and the completion follow as soon as someone subscribes.
    return Rx::Return(true);
}

}  // namespace Tavrinex::Navigation::Simulate
