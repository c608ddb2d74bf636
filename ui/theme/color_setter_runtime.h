// ColorSetterRuntime: a development component that logs the palette's
// "blue" "900" when it starts, to see at a glance that a palette is
// installed.
#pragma once

#include "platform/engine/component.h"

namespace Mirelo {

class ColorSetterRuntime : public Engine::Component {
  public:
    void Start() override;
};

}  // namespace Mirelo
