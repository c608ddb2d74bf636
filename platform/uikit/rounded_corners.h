// RoundedCorners: cuts the corners of the Image on its object round, with
// anti-aliased edges, through the "UI/RoundedCorners" shader. The radius is
// in the rect's units and is capped at half the rect's shorter side. A
// rounded image draws alone (its own draw call), and only Simple images are
// rounded; other image types draw as usual.
#pragma once

#include "platform/engine/component.h"

namespace UiKit {

class RoundedCorners : public Engine::Component {
  public:
    float radius() const { return _radius; }
    // A radius that is not finite or is negative is refused with a logged error.
    void SetRadius(float value);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Changed();
    float _radius = 0;
};

}  // namespace UiKit
