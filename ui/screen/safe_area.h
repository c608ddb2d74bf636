// SafeArea: moves a panel's top and bottom edges in by the safe-area paddings
// the host reports, so the panel's content stays clear of the notch and the
// system bars. The paddings are applied as they arrive, in the panel's units.
#pragma once

#include <utility>

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/behavior_subject.h"
#include "ui/screen/screen_aspect_manager.h"

namespace UiKit {
class RectTransform;
}

namespace Mirelo {

class SafeArea : public Engine::Component {
  public:
    enum class PaddingMode { TopAndBottom = 0, Top = 1, Bottom = 2 };
    // (offsetMax, offsetMin) of the panel.
    using Offsets = std::pair<Engine::Vector2, Engine::Vector2>;

    SafeArea() = default;
    explicit SafeArea(DIContainer& container) : _lazyScreenAspectManager(container) {}

    PaddingMode mode = PaddingMode::TopAndBottom;
    float originalTopPadding = 0;
    float originalBottomPadding = 0;

    // The panel's offsets after each application; replays the latest.
    Rx::Observable<Offsets> setOffsetEvent() const { return _setOffsetEvent.AsObservable(); }

    void Start() override;
    void ApplySafeArea(const Bridge::Client::DeviceInfo& deviceInfo);

  private:
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Engine::Ref<UiKit::RectTransform> _panel;
    Rx::BehaviorSubject<Offsets> _setOffsetEvent{Offsets{}};
};

}  // namespace Mirelo
