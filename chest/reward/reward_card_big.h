// RewardCardBig: the big card of the reward reveal: a picture on a coloured
// background, with a NEW badge and its particles for a reward seen for the
// first time. The reveal reuses one card per kind for every reward.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace Gfx {
class Sprite;
}
namespace UiKit {
class Image;
}
namespace Mirelo {
class ParticleSystemPlayer;
}

namespace Mirelo::ChestScene {

class RewardCardBig : public Engine::Component {
  public:
    // Template settings.
    Engine::Ref<Engine::GameObject> rootNew;
    Engine::Ref<ParticleSystemPlayer> newParticle;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageReward;

    void SetBackgroundColor(Engine::Color color);
    // NEW badge shown by `isNew`, remembered for TryPlayParticle.
    void SetCard(std::shared_ptr<Gfx::Sprite> sprite, bool isNew);
    void Clear();
    // The NEW particles play for a new card and stop otherwise.
    void TryPlayParticle();

    bool tempIsNew() const { return _tempIsNew; }

  private:
    bool _tempIsNew = false;
};

}  // namespace Mirelo::ChestScene
