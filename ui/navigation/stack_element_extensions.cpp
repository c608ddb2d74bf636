/*
 * Looks up the stack an element is mapped to, and uses that lookup to push a screen on the stack
 * its root is on.
 */
#include "ui/navigation/stack_element_extensions.h"

#include <utility>

#include "platform/engine/log.h"
#include "ui/navigation/stack_root_element_extensions.h"

namespace Mirelo::Navigation {

std::shared_ptr<NavigationStack> StackElementExtensions::CurrentNavigationStack(
    const StackElementRef<IStackElement>& element) {
    return NavigationStack::StackOf(element);
}

void StackRootElementExtensions::Push(const StackElementRef<IStackRootElement>& root,
                                      StackElementRef<IStackElement> element) {
    // Converting the ref keeps the object's identity, so the root is looked up as the element it
    // was pushed as.
    std::shared_ptr<NavigationStack> stack =
        StackElementExtensions::CurrentNavigationStack(StackElementRef<IStackElement>(root));
    if (!stack) {
        Engine::Log::Warning(kNoStackWarning);
        return;
    }
    stack->Push(std::move(element));
}

}  // namespace Mirelo::Navigation
