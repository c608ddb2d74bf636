// FakePlayerInputSimulator: a placeholder of development scenes that takes
// itself out when the scene starts.
#pragma once

#include "platform/engine/component.h"

namespace Mirelo {

class FakePlayerInputSimulator : public Engine::Component {
  public:
    void Start() override;
};

}  // namespace Mirelo
