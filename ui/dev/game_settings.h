// GameSettings: a data asset of development scenes with display switches;
// nothing in the module reads it.
#pragma once

#include "platform/rx/reactive_property.h"

namespace Mirelo {

struct GameSettings {
    Rx::ReactiveProperty<bool> showDueDate{true};
};

}  // namespace Mirelo
