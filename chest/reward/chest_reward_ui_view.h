// ChestRewardUIView: the reveal screen. After its own open animation the
// chest opens; then the first reward shows on its own and every tap anywhere
// on the screen (at most one per 0.3 s) shows the next: the card of its kind
// with its picture and title, a building's parts bar filling from the parts
// held toward the parts won, and, 0.2 s after the card, the NEW sparkle and
// the flash sound. A tap after the last card clears the cards; the router
// then closes the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chest/reward/chest_reward_ui_view_model.h"
#include "chest/services/i_reward_item_data.h"
#include "core/island/island_preview_item_data.h"
#include "platform/engine/ref.h"
#include "platform/input/event.h"
#include "platform/json/json.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/views/tavrin_ui_view.h"

namespace Gfx {
class Sprite;
}
namespace Mirelo {
class BuildingProgressbar;
class ZtText;
}  // namespace Mirelo

namespace Mirelo::ChestScene {

class Chest;
class ChestMusicPlayer;
class RewardCardBig;

class ChestRewardUIView : public Tavrinex::Navigation::TavrinUIView<ChestRewardUIViewModel> {
  public:
    static constexpr double kTapThrottleSeconds = 0.3;
    static constexpr double kFlashDelaySeconds = 0.2;

    // Template settings.
    Engine::Ref<Chest> chest;
    Engine::Ref<ZtText> textRewardTitle;
    Engine::Ref<ZtText> textRewardDiaryTitle;
    Engine::Ref<ZtText> textChestName;
    Engine::Ref<RewardCardBig> rewardCardBuilding;
    Engine::Ref<RewardCardBig> rewardCardGem;
    Engine::Ref<RewardCardBig> rewardCardDiary;
    Engine::Ref<BuildingProgressbar> progressbar;
    std::shared_ptr<Gfx::Sprite> imageGem;

    void SetViewModel(std::shared_ptr<ChestRewardUIViewModel> model) override;
    void SetData(const IslandPreviewItemData& islandData, RewardItems rewards,
                 ChestMusicPlayer* chestMusicPlayer);
    Rx::Observable<int> Open(bool needAnimation) override;
    Rx::Observable<int> Close(bool needAnimation) override;
    void UpdateUI() override;
    void PresentReward(const std::shared_ptr<IRewardItemData>& reward);
    void ClearCard();
    // One unit per finger tap on the screen while the view is enabled.
    Rx::Observable<Rx::Unit> FingerDidTap() const { return _fingerDidTapSubject; }

    RewardCardBig* presentingCard() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string Text(const std::string& key);
    std::string TextWithArguments(const std::string& key, const std::vector<Json::Value>& args);
    void OnChestDidOpen();
    enum class Sound { OpenChest, ComponentFlash, Arrow, TapBtn };
    void PlaySound(Sound sound);

    Engine::Ref<RewardCardBig> _presentingCard;
    Rx::Subject<Rx::Unit> _fingerDidTapSubject;
    Input::Subscription _tapSubscription;
    Engine::Ref<ChestMusicPlayer> _chestMusicPlayer;
};

}  // namespace Mirelo::ChestScene
