// PageEventTrackingUIView<T>: a screen that logs analytics page events: each
// Open logs "page_view" and each Close "page_close", both with "page_name"
// set to the screen's pageName, on the shared event bus. It logs also when
// the screen has no uiRoot, and on the Open that a focus gain causes.
#pragma once

#include <string>

#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_event_extension.h"
#include "ui/views/ui_view.h"

namespace Mirelo::Utility {

template <class T>
class PageEventTrackingUIView : public UIView<T> {
  public:
    virtual std::string pageName() const = 0;

    void Open() override {
        UIView<T>::Open();
        Log("page_view");
    }
    void Close() override {
        UIView<T>::Close();
        Log("page_close");
    }

  private:
    void Log(std::string eventName) {
        Events::AnalyticsEventExtension::Log(
            Events::AnalyticsEvent(std::move(eventName), {{"page_name", pageName()}}));
    }
};

}  // namespace Mirelo::Utility
