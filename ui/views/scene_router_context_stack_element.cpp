/*
 * Ties an entry on the back stack to a scene's life: the constructor subscribes to the context's
 * unload event, whose handler looks up the stack holding this element and removes it.
 */
#include "ui/views/scene_router_context_stack_element.h"

#include <utility>

#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_extensions.h"

namespace Tavrinex::Navigation {

SceneRouterContextStackElement::SceneRouterContextStackElement(
    std::shared_ptr<SceneRouterContext> sceneContext)
    : context(std::move(sceneContext)) {
    // The bag goes with this element, so the raw pointer never outlives it.
    if (context)
        disposeBag.Add(context->UnloadSceneCompleteEvent().ObserveOnMainThread().Subscribe(
            [this](Rx::Unit) { OnSceneUnloaded(); }));
}

bool SceneRouterContextStackElement::CanBePopped() {
    return !context || context->currentRouter() == nullptr;
}

void SceneRouterContextStackElement::OnSceneUnloaded() {
    // The lock keeps the element alive while Remove drops the stack's reference, and gives null if
    // no shared pointer owns the object.
    std::shared_ptr<SceneRouterContextStackElement> self = weak_from_this().lock();
    if (!self) return;
    using Mirelo::Navigation::IStackElement;
    Mirelo::Navigation::StackElementRef<IStackElement> element{
        std::shared_ptr<IStackElement>(self)};
    if (auto stack = Mirelo::Navigation::CurrentNavigationStack(element)) stack->Remove(element);
}

}  // namespace Tavrinex::Navigation
