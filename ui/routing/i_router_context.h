// IRouterContext: where routers attach. Attaching goes through three steps
// (will attach, attach, did attach), each a stream that gives the router
// when its step is done; IRouterContextExtensions::Attach chains them.
#pragma once

#include <memory>
#include <string>

#include "platform/rx/observable.h"
#include "ui/routing/i_router.h"

namespace Tavrinex::Navigation {

class IRouterContext {
  public:
    virtual ~IRouterContext() = default;

    virtual std::string contextId() const = 0;
    // The router that attached last; empty when none is attached.
    virtual IRouterPtr currentRouter() const = 0;
    virtual void setCurrentRouter(IRouterPtr router) = 0;
    virtual std::shared_ptr<IRouterContext> CreateNextContext(const std::string& identifier) = 0;
    virtual Rx::Observable<IRouterPtr> WillAttachRouter(IRouterPtr router) = 0;
    virtual Rx::Observable<IRouterPtr> DidAttachRouter(IRouterPtr router) = 0;
    virtual Rx::Observable<IRouterPtr> AttachRouter(IRouterPtr router) = 0;
    virtual void DetachRouter(IRouterPtr router) = 0;

    // AttachRouter with the router's own type.
    template <class T>
    Rx::Observable<std::shared_ptr<T>> AttachRouter(std::shared_ptr<T> router) {
        return AttachRouter(IRouterPtr(router)).Select([router](const IRouterPtr&) {
            return router;
        });
    }
};

struct IRouterContextExtensions {
    // WillAttachRouter runs at once; the attach and did-attach steps run
    // when the stream is subscribed, each after the previous step's value,
    // and the stream then gives the router.
    template <class T>
    static Rx::Observable<std::shared_ptr<T>> Attach(const std::shared_ptr<IRouterContext>& context,
                                                     std::shared_ptr<T> router) {
        Rx::Observable<IRouterPtr> will = context->WillAttachRouter(router);
        return will
            .SelectMany([context, router](const IRouterPtr&) {
                return context->AttachRouter(IRouterPtr(router));
            })
            .SelectMany([context](const IRouterPtr& attached) {
                return context->DidAttachRouter(attached);
            })
            .Select([router](const IRouterPtr&) { return router; });
    }
};

}  // namespace Tavrinex::Navigation
