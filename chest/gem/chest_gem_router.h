// The gem chest screen of the chest scene: ChestGemRouter with its view model
// and view. Shown when no island has rewards left; it opens the gem chest and
// leaves with a one-element reward list (the gems), or with none after a
// failure. It opens and closes without animation.
//
// An opening runs, under the host's loading view: the host's data sync, the
// gem chest, then the user re-sync. A data sync the host does not confirm
// ends it quietly: the screen stays.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chest/services/gem_reward_item_data.h"
#include "chest/services/i_reward_item_data.h"
#include "core/container/lazy.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/routing/page_event_tracking_router.h"
#include "ui/views/navigation_ui_view_model.h"
#include "ui/views/tavrin_ui_view.h"

namespace UiKit {
class RectTransform;
}
namespace Mirelo {
class DIContainer;
class SyncManager;
class UserManager;
class LocalizationManager;
class ZtText;
class ZtTextButton;
namespace Bridge {
class BridgeHolder;
}
namespace Events {
class EventStore;
}
namespace Utility {
class DialogManager;
}
}  // namespace Mirelo

namespace Mirelo::ChestScene {

class ChestManager;
class ChestMusicPlayer;
class ChestSceneRouterContext;

using OptionalRewards = std::optional<RewardItems>;

class ChestGemUIViewModel : public Tavrinex::Navigation::UIViewModel {
  public:
    static constexpr float kNativeSyncTimeout = 4.0f;
    static constexpr int kNativeSyncAttempts = 3;

    explicit ChestGemUIViewModel(DIContainer& container);

    Rx::Observable<OptionalRewards> LeaveEvent() const { return _leaveEvent; }
    Rx::Observable<OptionalRewards> DismissEvent() const { return _dismissEvent; }

    // The opening; nothing when the host does not confirm its data sync.
    Rx::Observable<std::optional<GemRewardItemData>> OpenGemChest();
    void ToChestRewardResultUIView(RewardItems rewards);
    void Leave();
    // Leaves, and explains server errors in a dialog; ends once the dialog
    // has been answered (at once without one).
    Rx::Observable<Rx::Unit> HandleOpenError(const Rx::Error& error);
    void LaunchDismissEvent(const OptionalRewards& rewards);
    LocalizationManager* localization();
    // The container's bus; null without one (the shared bus is used then).
    Events::EventStore* eventStore();

    DIContainer& container() const { return _container; }

  private:
    DIContainer& _container;
    Lazy<ChestManager> _lazyChestManager;
    Lazy<UserManager> _lazyUserManager;
    Lazy<SyncManager> _lazySyncManager;
    Lazy<Bridge::BridgeHolder> _lazyBridgeHolder;
    Lazy<Utility::DialogManager> _lazyDialogManager;
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Rx::Subject<OptionalRewards> _leaveEvent;
    Rx::Subject<OptionalRewards> _dismissEvent;
};

class ChestGemUIView : public Tavrinex::Navigation::TavrinUIView<ChestGemUIViewModel> {
  public:
    static constexpr double kOpenThrottleSeconds = 0.3;

    // Template settings.
    Engine::Ref<UiKit::RectTransform> root;
    Engine::Ref<ZtTextButton> btnOpen;
    Engine::Ref<ZtText> textTitle;
    Engine::Ref<ZtText> textDescription;

    void SetChestMusicPlayer(ChestMusicPlayer* player);
    void UpdateUI() override;
    void SetViewModel(std::shared_ptr<ChestGemUIViewModel> model) override;
    Rx::Observable<int> Close(bool needAnimation) override;
    // Opens the gem chest, as the open button does.
    void OpenChest();

    void Start() override;

  private:
    Engine::Ref<ChestMusicPlayer> _chestMusicPlayer;
};

class ChestGemRouter
    : public Tavrinex::Navigation::PageEventTrackingRouter<ChestGemUIView, ChestGemUIViewModel,
                                                           OptionalRewards> {
  public:
    static constexpr const char* kViewResourcePath = "ChestScene/ChestGemUIView";

    explicit ChestGemRouter(std::shared_ptr<Tavrinex::Navigation::IRouterContext> context);

    std::string contextId() const override { return "Chest"; }
    std::string viewReourcePath() const override { return kViewResourcePath; }
    std::string pageTrackingName() const override { return "chest_gem"; }

    void Dismiss(const OptionalRewards& rewards);

  protected:
    std::shared_ptr<ChestGemUIViewModel> CreateViewModel() override;
    Rx::Observable<OptionalRewards> Execute() override;
    void BeforeAttach() override;

  private:
    std::shared_ptr<ChestSceneRouterContext> _chestContext;
};

}  // namespace Mirelo::ChestScene
