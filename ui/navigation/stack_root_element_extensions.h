// StackRootElementExtensions: how a root screen shows a sub-screen above
// itself, on its own stack.
#pragma once

#include <string_view>

#include "ui/navigation/i_stack_element.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/navigation/stack_element_ref.h"

namespace Mirelo::Navigation {

struct StackRootElementExtensions {
    static constexpr std::string_view kNoStackWarning =
        "CurrentNavigationStack is null, did you forget to push the root element to default "
        "navigation at first?";

    // Pushes `element` on the root's current stack. A root on no stack gets
    // the warning above and nothing is pushed.
    static void Push(const StackElementRef<IStackRootElement>& root,
                     StackElementRef<IStackElement> element);
};

}  // namespace Mirelo::Navigation
