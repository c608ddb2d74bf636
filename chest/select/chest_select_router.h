// The island select screen of the chest scene: ChestSelectRouter with its
// view model and view. The screen opens the chest of the island chosen and
// leaves with a SelectResult: (index, rewards, false) after an opening,
// (-1, none, false) after a failure.
//
// An opening runs, under the host's loading view: the host's data sync, the
// full sync, the island chest, then the island and user re-syncs. A data
// sync the host does not confirm ends it quietly: the screen stays.
//
// The islands show as a strip of their screenshots (the placeholder picture
// for an island without one); the island in the middle is the one opened,
// with its name and a note on what it still gives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chest/services/i_reward_item_data.h"
#include "core/container/lazy.h"
#include "core/island/island_preview_item_data.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/routing/page_event_tracking_router.h"
#include "ui/views/navigation_ui_view_model.h"
#include "ui/views/tavrin_ui_view.h"

namespace Gfx {
class Sprite;
}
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
namespace SaveSystem {
class UserSaveData;
}
namespace Bridge {
class BridgeHolder;
}
namespace Utility {
class DialogManager;
}
}  // namespace Mirelo

namespace Mirelo::ChestScene {

class ChestManager;
class ChestMusicPlayer;
class ChestSceneRouterContext;
class ChestSelectCarousel;

struct ChestSelectResult {
    ChestSelectResult(int selectIndex, std::optional<RewardItems> rewards, bool doNothing)
        : DoNothing(doNothing), SelectIndex(selectIndex), Rewards(std::move(rewards)) {}

    // The flow ignores this result (the home tutorial's).
    bool DoNothing = false;
    // The opened island's index among those offered; -1 when none.
    int SelectIndex = -1;
    // None after a failed opening.
    std::optional<RewardItems> Rewards;
};

class ChestSelectUIViewModel : public Tavrinex::Navigation::UIViewModel {
  public:
    using SelectResult = ChestSelectResult;

    static constexpr float kNativeSyncTimeout = 4.0f;
    static constexpr int kNativeSyncAttempts = 3;

    explicit ChestSelectUIViewModel(DIContainer& container);

    Rx::Observable<SelectResult> LeaveEvent() const { return _leaveEvent; }
    Rx::Observable<SelectResult> DismissEvent() const { return _dismissEvent; }

    // The opening; nothing when the host does not confirm its data sync.
    Rx::Observable<RewardItems> OpenChest(int islandId);
    void ToChestRewardUIView(int selectIndex, RewardItems rewards);
    void Leave();
    // Logs the error, leaves, and explains server errors in a dialog.
    void HandleOpenError(const Rx::Error& error);
    void LaunchDismissEvent(const SelectResult& result);

    DIContainer& container() const { return _container; }

  private:
    void SetLoadingView(bool enable);

    DIContainer& _container;
    Lazy<ChestManager> _lazyChestManager;
    Lazy<SyncManager> _lazySyncManager;
    Lazy<Utility::DialogManager> _lazyDialogManager;
    Lazy<UserManager> _lazyUserManager;
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Lazy<Bridge::BridgeHolder> _lazyBridgeHolder;
    Rx::Subject<SelectResult> _leaveEvent;

  public:
    // The user record; none before it has loaded.
    std::shared_ptr<const SaveSystem::UserSaveData> UserStatus();
    LocalizationManager* localization();

  private:
    Rx::Subject<SelectResult> _dismissEvent;
};

class ChestSelectUIView : public Tavrinex::Navigation::TavrinUIView<ChestSelectUIViewModel> {
  public:
    // The size the island screen saves its screenshots at.
    static constexpr int kScreenshotSize = 825;

    // Template settings.
    Engine::Ref<UiKit::RectTransform> root;
    Engine::Ref<ChestSelectCarousel> carousel;
    // Public: the home tutorial points at it.
    Engine::Ref<ZtTextButton> btnOpen;
    Engine::Ref<ZtText> textName;
    Engine::Ref<ZtText> textDescription;

    void SetData(std::vector<IslandPreviewItemData> islands, ChestMusicPlayer* chestMusicPlayer);
    void SetViewModel(std::shared_ptr<ChestSelectUIViewModel> model) override;
    void UpdateIslandInfo(int selectedIndex);
    void UpdateUI() override;
    // The picture of an island: its saved screenshot, else its placeholder
    // (also when the saved bytes do not decode).
    static std::shared_ptr<Gfx::Sprite> IslandSprite(const IslandPreviewItemData& island);
    // Opens the selected island's chest, as the open button does.
    void OpenSelectedChest();

    int selectedIndex() const { return _selectedIndex; }
    const std::vector<IslandPreviewItemData>& items() const { return _items; }

    void Start() override;

  private:
    int _selectedIndex = 0;
    std::vector<IslandPreviewItemData> _items;
    Engine::Ref<ChestMusicPlayer> _chestMusicPlayer;
    Rx::Disposable _carouselDisposable;
};

class ChestSelectRouter : public Tavrinex::Navigation::PageEventTrackingRouter<
                              ChestSelectUIView, ChestSelectUIViewModel, ChestSelectResult> {
  public:
    using SelectResult = ChestSelectResult;

    static constexpr const char* kViewResourcePath = "ChestScene/ChestSelectUIView";

    ChestSelectRouter(std::vector<IslandPreviewItemData> islands,
                      std::shared_ptr<Tavrinex::Navigation::IRouterContext> context);

    std::string contextId() const override { return "Chest"; }
    std::string viewReourcePath() const override { return kViewResourcePath; }
    std::string pageTrackingName() const override { return "chest_island_select"; }

    // Closes the view, then gives the result.
    void Dismiss(const SelectResult& result);

  protected:
    std::shared_ptr<ChestSelectUIViewModel> CreateViewModel() override;
    Rx::Observable<SelectResult> Execute() override;
    void BeforeAttach() override;

  private:
    std::vector<IslandPreviewItemData> _islandPreviewItemData;
    std::shared_ptr<ChestSceneRouterContext> _chestContext;
};

}  // namespace Mirelo::ChestScene
