// Utility::UIViewModel: the logic half of a content-scene screen (Home,
// Island, History and their pop-ups), a scene component beside its view
// (Utility::UIView<T>). It holds the screen's service references; every
// view model also hands its view the host's language code, so the view can
// rewrite its texts when the host switches language.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/rx/observable.h"

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::Utility {

class UIViewModel : public Engine::Component {
  public:
    // The host's language code (the bridge client's stream). It replays the
    // current code, "en" before the host has sent one, to each subscriber,
    // on whatever thread the host calls from.
    Rx::Observable<std::string> SetLanguageCode();

    // Services come from the process-wide container.
    UIViewModel();
    // Services come from `container`, which must outlive this.
    explicit UIViewModel(DIContainer& container);
    // Only screens' own view models are made.
    ~UIViewModel() override = 0;

  protected:
    DIContainer& container() const;

  private:
    DIContainer* _container = nullptr;
};

}  // namespace Mirelo::Utility
