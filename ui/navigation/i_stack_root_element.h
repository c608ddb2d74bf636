// IStackRootElement: the first (bottom) element of one stack and that stack's
// delegate. Root screens of content scenes implement it.
#pragma once

#include "ui/navigation/i_navigation_stack_delegate.h"
#include "ui/navigation/i_stack_element.h"

namespace Mirelo::Navigation {

class IStackRootElement : public IStackElement, public INavigationStackDelegate {};

}  // namespace Mirelo::Navigation
