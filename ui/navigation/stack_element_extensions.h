// StackElementExtensions: which stack an element is on.
#pragma once

#include <memory>

#include "ui/navigation/i_stack_element.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_element_ref.h"

namespace Mirelo::Navigation {

struct StackElementExtensions {
    // The stack the element was last pushed on, or null when it has been
    // popped or removed since, was never pushed, has been destroyed, or its
    // stack's root has been destroyed.
    static std::shared_ptr<NavigationStack> CurrentNavigationStack(
        const StackElementRef<IStackElement>& element);
};

inline std::shared_ptr<NavigationStack> CurrentNavigationStack(
    const StackElementRef<IStackElement>& element) {
    return StackElementExtensions::CurrentNavigationStack(element);
}

}  // namespace Mirelo::Navigation
