/*
 * Holds the parts of the routed-screen base that do not depend on the view type, so the template
 * only forwards to them. One connects a view's text update to the host's language code, the other
 * finds its animator.
 */
#include "ui/views/tavrin_ui_view.h"

#include <exception>
#include <string>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/rx/add_to.h"

namespace Tavrinex::Navigation::Detail {

void SubscribeLanguageCode(Engine::Component& view, Mirelo::DIContainer* container,
                           std::function<void()> update) {
    Mirelo::DIContainer& services = container ? *container : Mirelo::DIContainer::instance();
    Mirelo::Bridge::BridgeHolder* holder = nullptr;
    // A container that cannot supply the bridge costs the view its language updates only: the
    // exception is logged and Init carries on.
    try {
        holder = services.GetObject<Mirelo::Bridge::BridgeHolder>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[TavrinUIView] no bridge for the language code of " + view.name());
        return;
    }
    if (!holder) return;
    // The update callback captures the view as a raw pointer, so it runs only while this reference
    // is alive.
    Engine::Ref<Engine::Component> alive(view);
    Rx::AddTo(holder->GetClient().SetLanguageCodeEvent().ObserveOnMainThread().Subscribe(
                  [alive, update = std::move(update)](const std::string&) {
                      if (alive) update();
                  }),
              view);
}

AnimatorRef FindAnimator(Engine::Component& view) {
    if (IAnimator* animator = view.GetComponent<IAnimator>())
        return AnimatorRef(Engine::Ref<IAnimator>(animator));
    Engine::Log::Warning("Can not get IAnimator");
    return {};
}

}  // namespace Tavrinex::Navigation::Detail
