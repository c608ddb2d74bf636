// TransitionUIView: the full-screen overlay that hides scene and island
// changes. It opens on "SceneWillChange" or "IslandWillChange" and closes on
// "SceneDidChange" or "IslandDidChange": each pair is merged and lets through
// only the first event of every 0.5 s (its own window per pair), timed on
// unscaled time so it also works while the time scale is 0; the open and the
// close run on the main thread. Its waking replaces the base screen's: no
// close-on-wake, no language refresh. TransitionUIViewModel has nothing of
// its own.
//
// TransitionOverlay::Create builds the overlay object as the module's first
// scene holds it: a top-most overlay canvas with a dark veil that fades in
// and out, closed at first.
#pragma once

#include "core/container/lazy.h"
#include "ui/views/ui_view.h"
#include "ui/views/ui_view_model.h"

namespace Engine {
class Scene;
}
namespace Mirelo::Events {
class EventStore;
}

namespace Mirelo {

class TransitionUIViewModel : public Utility::UIViewModel {
  public:
    using UIViewModel::UIViewModel;
};

class TransitionUIView : public Utility::UIView<TransitionUIViewModel> {
  public:
    static constexpr double kThrottleSeconds = 0.5;

    // The bus comes from the process-wide container.
    TransitionUIView();
    // The bus comes from `container`, which must outlive this.
    explicit TransitionUIView(DIContainer& container);

    void Awake() override;

  private:
    Lazy<Events::EventStore> _lazyEventStore;
};

struct TransitionOverlay {
    TransitionOverlay() = delete;

    static constexpr int kSortingOrder = 1000;

    // The overlay's root object (view and view model) in `scene`, services
    // from `container` (the process-wide one when null).
    static TransitionUIView& Create(Engine::Scene& scene, DIContainer* container = nullptr);
};

}  // namespace Mirelo
