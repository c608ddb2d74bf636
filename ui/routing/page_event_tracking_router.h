// PageEventTrackingRouter: a PrefabRouter that logs the analytics events
// "page_view" when it is activated and "page_close" after it has detached,
// both with {"page_name": pageTrackingName}. Subclasses that override the
// hooks call these first.
#pragma once

#include <string>

#include "foundation/events/analytics_event_extension.h"
#include "ui/routing/prefab_router.h"

namespace Tavrinex::Navigation {

template <class T, class V, class TR>
class PageEventTrackingRouter : public PrefabRouter<T, V, TR> {
  public:
    virtual std::string pageTrackingName() const = 0;

  protected:
    using PrefabRouter<T, V, TR>::PrefabRouter;

    void BeforeAttach() override {
        Mirelo::Events::AnalyticsEventExtension::Log("page_view",
                                                     {{"page_name", pageTrackingName()}});
    }
    void AfterDetach(const TR& /*result*/) override {
        Mirelo::Events::AnalyticsEventExtension::Log("page_close",
                                                     {{"page_name", pageTrackingName()}});
    }
};

}  // namespace Tavrinex::Navigation
