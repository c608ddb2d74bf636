// IStackRootElement: the first (bottom) element of one stack and that stack's
// delegate. Root screens of content scenes implement it. The element
// interface is a virtual base, so a screen that is already an element (a
// Utility::UIView) can also be a root and still be one element.
#pragma once

#include "ui/navigation/i_navigation_stack_delegate.h"
#include "ui/navigation/i_stack_element.h"

namespace Mirelo::Navigation {

class IStackRootElement : public virtual IStackElement, public INavigationStackDelegate {};

}  // namespace Mirelo::Navigation
