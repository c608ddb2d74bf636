/*
 * Turns bus events into calls of the view's Open and Close, and builds the object tree that these
 * act on. Create puts the view on a root object and hands it the veil's UIComponent as its uiRoot.
 * Awake fetches the event store and makes two subscriptions, one that opens and one that closes,
 * and from then on events alone drive the overlay.
 */
#include "ui/scenes/transition_ui_view.h"

#include <string>

#include "core/container/di_container.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/states/default_animator_delegate.h"
#include "ui/states/ui_component.h"
#include "ui/views/screen_fade_animator.h"

namespace Mirelo {

namespace {

// Chooses the container when the producer runs, not when it is made, so constructing a view with
// no container doesn't touch the process-wide one. The pointer is captured as it is, hence the
// container must outlive the producer.
Lazy<Events::EventStore>::Producer EventStoreOf(DIContainer* container) {
    return [container] {
        return (container ? *container : DIContainer::instance()).GetObject<Events::EventStore>();
    };
}

// A UI object filling its parent.
UiKit::RectTransform& Stretched(Engine::GameObject& go) {
    auto& rect = go.AddComponent<UiKit::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return rect;
}

}  // namespace

TransitionUIView::TransitionUIView() : _lazyEventStore(EventStoreOf(nullptr)) {}

TransitionUIView::TransitionUIView(DIContainer& container)
    : _lazyEventStore(EventStoreOf(&container)) {}

void TransitionUIView::Awake() {
    Events::EventStore* store = _lazyEventStore.Value();
    if (!store) {
        Engine::Log::Error("[TransitionUIView :] no event store; the overlay stays as it is");
        return;
    }
    using Events::EventNames;
    using Events::EventStoreReactiveExtensions;
    // Events hop to the main thread before they are handled, so the view may be gone by then; the
    // callbacks go through this Ref and do nothing once it is empty.
    auto self = Engine::Ref<TransitionUIView>(this);
    // Merging comes before throttling so that both events share one window: an island change at 0
    // s and a scene change at 0.2 s open the view once.
    _disposables.Add(
        EventStoreReactiveExtensions::SubscribeEvent(*store, EventNames::SceneWillChange)
            .Merge(
                EventStoreReactiveExtensions::SubscribeEvent(*store, EventNames::IslandWillChange))
            .ThrottleFirst(kThrottleSeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
            .ObserveOnMainThread()
            .Subscribe([self](const Events::Event&) {
                if (TransitionUIView* view = self.Get()) view->Open();
            }));
    // A throttle separate from the opening one, so a close that follows an open by 0.2 s still
    // gets through.
    _disposables.Add(
        EventStoreReactiveExtensions::SubscribeEvent(*store, EventNames::SceneDidChange)
            .Merge(
                EventStoreReactiveExtensions::SubscribeEvent(*store, EventNames::IslandDidChange))
            .ThrottleFirst(kThrottleSeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
            .ObserveOnMainThread()
            .Subscribe([self](const Events::Event&) {
                if (TransitionUIView* view = self.Get()) view->Close();
            }));
}

TransitionUIView& TransitionOverlay::Create(Engine::Scene& scene, DIContainer* container) {
    DIContainer& c = container ? *container : DIContainer::instance();
    Engine::GameObject& root = scene.CreateGameObject("TransitionOverlay");
    root.AddComponent<TransitionUIViewModel>(c);
    TransitionUIView& view = root.AddComponent<TransitionUIView>(c);

    Engine::GameObject& veil = scene.world().CreateGameObject("Veil", &root.transform());
    Stretched(veil);
    auto& canvas = veil.AddComponent<UiKit::Canvas>();
    canvas.SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(kSortingOrder);
    // The shade's own colour is opaque; the group's alpha, 0 at first, makes it invisible.
    veil.AddComponent<UiKit::CanvasGroup>().SetAlpha(0);
    Engine::GameObject& shade = scene.world().CreateGameObject("Shade", &veil.transform());
    Stretched(shade);
    shade.AddComponent<UiKit::Image>().SetColor({0.05f, 0.07f, 0.12f, 1});
    veil.AddComponent<Utility::ScreenFadeAnimator>();
    veil.AddComponent<DefaultAnimatorDelegate>();
    view.uiRoot = &veil.AddComponent<UIComponent>(c);
    // Just the veil is switched off. The root with the view stays active, ready to react to the
    // first change.
    veil.SetActive(false);
    return view;
}

}  // namespace Mirelo
