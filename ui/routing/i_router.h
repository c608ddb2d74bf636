// IRouter: a router as its context sees it. Routers live in shared pointers
// (their streams keep them alive while subscribed); a context holds the
// routers attached to it.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/rx/composite_disposable.h"

namespace Tavrinex::Navigation {

class IRouterContext;

class IRouter : public std::enable_shared_from_this<IRouter> {
  public:
    virtual ~IRouter() = default;

    // The router that opened this one through RouteTo, until its result
    // has passed back.
    virtual std::shared_ptr<IRouter> fromRouter() const = 0;
    virtual void setFromRouter(std::shared_ptr<IRouter> router) = 0;
    virtual std::string contextId() const = 0;
    virtual std::shared_ptr<IRouterContext> context() const = 0;
    virtual void setContext(std::shared_ptr<IRouterContext> context) = 0;
    virtual Rx::CompositeDisposable& compositeDisposable() = 0;
    // The view's object (made on first use); null when there is no live view.
    virtual Engine::GameObject* GetViewObject() = 0;
};

using IRouterPtr = std::shared_ptr<IRouter>;

}  // namespace Tavrinex::Navigation
