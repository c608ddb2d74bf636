// DefaultViewGroupAnimatorDelegate: the delegate of a group of views that
// opens and closes together: activated before every change, deactivated when
// a close completes, moved on to Idle (animated) when an open completes.
#pragma once

#include "ui/states/default_animator_delegate.h"

namespace Mirelo {

class DefaultViewGroupAnimatorDelegate : public DefaultAnimatorDelegate {};

}  // namespace Mirelo
