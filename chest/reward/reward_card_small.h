// RewardCardSmall: one card of the reward summary's grid: the picture of a
// part or gem card with its count ("x3"), or a diary page in its own frame
// without a count; a NEW badge for rewards seen for the first time.
#pragma once

#include <memory>

#include "chest/services/i_reward_item_data.h"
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
class ZtText;
}

namespace Mirelo::ChestScene {

class RewardCardSmall : public Engine::Component {
  public:
    // Template settings.
    Engine::Ref<Engine::GameObject> rootNew;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<Engine::GameObject> rootReward;
    Engine::Ref<UiKit::Image> imageReward;
    Engine::Ref<Engine::GameObject> rootRewardDiary;
    Engine::Ref<UiKit::Image> imageRewardDiary;
    Engine::Ref<ZtText> textCount;

    void SetBackgroundColor(Engine::Color color);
    void SetCard(RewardItemType type, std::shared_ptr<Gfx::Sprite> sprite, int count, bool isNew);
    void Clear();
};

// RewardCardGrid: the summary's grid: the active cards under its object in
// rows of `constraintCount`, each row centred, from the top.
class RewardCardGrid : public Engine::Component {
  public:
    int constraintCount = 3;
    Engine::Vector2 cellSize{96, 120};
    Engine::Vector2 spacing{12, 12};

    void Arrange();
};

}  // namespace Mirelo::ChestScene
