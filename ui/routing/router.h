// Router<T, V, TR>: the base of every router. A router owns one routed
// screen: its view T (a Navigation::UIView<V> component), its view model V
// and its result TR. Activate returns the router's whole life as a cold
// stream: attach to the context (loading its scene when needed), Execute,
// then detach (at once, or when DelayedDetachEvent emits) before each
// result passes on. Detaching destroys the view. Routers live in shared
// pointers (std::make_shared); main thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "ui/routing/i_router.h"
#include "ui/routing/i_router_context.h"
#include "ui/views/navigation_ui_view.h"
#include "ui/views/navigation_ui_view_model.h"

namespace Tavrinex::Navigation {

inline constexpr const char* kNoRouterContextMessage =
    "No Router Context assigned before active self";

// A router must attach to a context of its own id.
inline void CheckContextId(const IRouterContext& context, const IRouter& router) {
    if (context.contextId() != router.contextId())
        throw std::invalid_argument("contextId: the context '" + context.contextId() +
                                    "' is not the router's context '" + router.contextId() + "'");
}

template <class T, class V, class TR>
class Router : public IRouter {
    static_assert(std::is_base_of_v<UIView<V>, T>, "T must derive from Navigation::UIView<V>");

  public:
    using ViewType = T;
    using ViewModelType = V;
    using ResultType = TR;

    ~Router() override = default;

    // IRouter
    IRouterPtr fromRouter() const override { return _fromRouter; }
    void setFromRouter(IRouterPtr router) override { _fromRouter = std::move(router); }
    std::shared_ptr<IRouterContext> context() const override { return _context; }
    void setContext(std::shared_ptr<IRouterContext> context) override {
        _context = std::move(context);
    }
    Rx::CompositeDisposable& compositeDisposable() override { return _compositeDisposable; }
    Engine::GameObject* GetViewObject() override {
        T* view = GetView().Get();
        return view ? &view->gameObject() : nullptr;
    }

    // The view, made or found once (on the first attach). Empty or dead
    // when there is none.
    virtual Engine::Ref<T> GetView() = 0;

    // Made by CreateViewModel on the first call, the same object afterwards.
    std::shared_ptr<V> GetViewModel() {
        if (!_viewModel) _viewModel = CreateViewModel();
        return _viewModel;
    }

    // Throws at once, before any hook, when no context is set (or one of
    // another id); then runs BeforeAttach. Nothing attaches until the stream
    // is subscribed.
    Rx::Observable<TR> Activate() {
        if (!_context) throw std::runtime_error(kNoRouterContextMessage);
        CheckContextId(*_context, *this);
        auto self = Self();
        BeforeAttach();
        return IRouterContextExtensions::Attach(_context, self)
            .SelectMany([](const std::shared_ptr<Router>& router) { return router->Execute(); })
            .Do([self](const TR& result) { self->PerformDetach(result); });
    }

    // Opens `child` from this router and gives its result. A child of
    // another context id gets a new context made from this one's.
    template <class R>
    Rx::Observable<typename R::ResultType> RouteTo(std::shared_ptr<R> child) {
        if (child->contextId() != contextId()) {
            if (!_context) throw std::runtime_error(kNoRouterContextMessage);
            child->setContext(_context->CreateNextContext(child->contextId()));
        }
        child->setFromRouter(Self());
        return child->Activate().Do(
            [child](const typename R::ResultType&) { child->setFromRouter(nullptr); });
    }

    // Detaches now or when DelayedDetachEvent emits, then AfterDetach. A
    // router that has already detached is left alone.
    void PerformDetach(const TR& result) {
        Rx::Observable<Rx::Unit> delayed = DelayedDetachEvent();
        if (delayed.IsEmpty()) {
            DetachNow(result);
            return;
        }
        std::weak_ptr<Router> weak = Self();
        _compositeDisposable.Add(delayed.Take(1).Subscribe([weak, result](Rx::Unit) {
            if (auto self = weak.lock()) self->DetachNow(result);
        }));
    }

  protected:
    // An empty context is allowed; it must be set before Activate. Make
    // routers with MakeRouter, which checks the context's id.
    explicit Router(std::shared_ptr<IRouterContext> context) : _context(std::move(context)) {}

    virtual std::shared_ptr<V> CreateViewModel() = 0;
    virtual Rx::Observable<TR> Execute() = 0;
    // Empty: detach as soon as a result arrives.
    virtual Rx::Observable<Rx::Unit> DelayedDetachEvent() { return {}; }
    virtual void BeforeAttach() {}
    virtual void AfterDetach(const TR& /*result*/) {}

    // Gives the view its model and initialises it.
    void PrepareView(T& view) {
        view.SetViewModel(_viewModel);
        view.Init();
    }

    Engine::Ref<T> _view;
    std::shared_ptr<V> _viewModel;

  private:
    std::shared_ptr<Router> Self() {
        auto self = std::dynamic_pointer_cast<Router>(weak_from_this().lock());
        if (!self) throw std::logic_error("a router must be owned by a std::shared_ptr");
        return self;
    }

    void DetachNow(const TR& result) {
        std::shared_ptr<IRouterContext> context = _context;
        if (!context) {
            Engine::Log::Warning("[Router] " + contextId() +
                                 " router has already detached; the later result is ignored");
            return;
        }
        context->DetachRouter(Self());
        AfterDetach(result);
    }

    IRouterPtr _fromRouter;
    std::shared_ptr<IRouterContext> _context;
    Rx::CompositeDisposable _compositeDisposable;
};

// Makes a router; one made with a context of another id throws
// std::invalid_argument.
template <class R, class... Args>
std::shared_ptr<R> MakeRouter(Args&&... args) {
    auto router = std::make_shared<R>(std::forward<Args>(args)...);
    if (auto context = router->context()) CheckContextId(*context, *router);
    return router;
}

}  // namespace Tavrinex::Navigation
