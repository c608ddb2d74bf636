// IslandSelectUIView: the island select screen. The islands stand in a strip
// with page dots; for the centred island it shows the name and either the
// description with an enter action (another unlocked island) or the lock with
// a price (a locked one). Entering announces "IslandWillChange", pops the
// screen and asks the island screen to load the island; buying goes through
// the host's confirm dialog and the server, then enters. The enter and price
// buttons are shown only once the opening sync has finished; offline, a
// reconnect button runs the sync again and rebuilds the strip. Closing pops
// the screen and asks the island screen for the sync animation of its island.
// Button clicks are throttled (first click per 0.5 s, unscaled time). One
// enter and one purchase at a time. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "island/screens/island_select_carousel.h"
#include "island/screens/island_select_ui_view_model.h"
#include "island/screens/page_indicator.h"
#include "platform/async/task.h"
#include "platform/engine/ref.h"
#include "platform/rx/serial_disposable.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/ui_view.h"
#include "ui/widgets/user_gem_amount.h"

namespace Gfx {
class Texture2D;
}
namespace UiKit {
class Image;
}

namespace Mirelo::IslandScene {

class OfflineTipsAnimator;

class IslandSelectUIView : public Utility::UIView<IslandSelectUIViewModel> {
  public:
    // Scene references.
    Engine::Ref<IslandSelectCarousel> islandSelectCarousel;
    Engine::Ref<PageIndicator> pageIndicator;
    Engine::Ref<UserGemAmount> userGemAmount;
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<ZtTextButton> btnPurchase;
    Engine::Ref<ZtTextButton> btnEnter;
    Engine::Ref<ZtTextButton> btnReconnect;
    Engine::Ref<ZtText> textName;
    Engine::Ref<Engine::GameObject> rootLockedDescription;
    Engine::Ref<UiKit::Image> imageLocked;
    Engine::Ref<ZtText> textLocked;
    Engine::Ref<Engine::GameObject> rootDecription;
    Engine::Ref<ZtText> textDescription;
    Engine::Ref<OfflineTipsAnimator> offlineTipsAnimator;
    Engine::Ref<ZtText> synchronizingText;
    Engine::Ref<ZtText> synchronizeFinishText;
    Engine::Ref<UiKit::Image> synchronizingImage;
    Engine::Ref<UiKit::Image> synchronizeFinishTickBackground;
    Engine::Ref<UiKit::Image> imgBackground;

    static constexpr float kReconnectAlpha = 0.6f;
    static constexpr int kScreenshotSize = 825;

    // Fetches the previews, then builds the strip around `selectIndex` and
    // shows its info; nothing happens until subscribed.
    Rx::Observable<Rx::Unit> WaitForIslandInit(int islandId, int selectIndex);
    // The opening sync; ends when it has.
    Async::Task<> PlaySyncGemProductsAnim(bool isReconnect, bool isSynchronizeAnimFinish);
    bool Init(int currentIslandId, int currentSelectIndex,
              const IslandSelectUIViewModel::Previews& previews);
    void UpdateIslandInfo(int index);

    Rx::Observable<int> LoadIsland();
    Rx::Observable<int> PlaySyncIslandAnim();

    void SetUserGemAmount(int amount);

    // The buttons' actions (Start wires the buttons to them).
    void OnCloseClicked();
    void OnEnterClicked();
    void OnPurchaseClicked();
    // The sync again, as a reconnect; the indicator closes when it ends.
    void OnReconnectClicked();

    void BecomeFocusedElement() override;
    void UpdateUI() override;
    void Start() override;
    void OnDestroy() override;

    // What the info shows.
    const std::string& nameKey() const { return _nameKey; }
    bool isDescriptionShown() const { return _descriptionShown; }
    bool isEnterShown() const { return _enterShown; }
    bool isPurchaseShown() const { return _purchaseShown; }
    const std::string& priceText() const { return _priceText; }
    int selectedIndex() const { return _selectedIndex; }
    bool isSynchronizeAnimFinish() const { return _isSynchronizeAnimFinish; }
    const IslandSelectUIViewModel::Previews& items() const { return _items; }
    // The strip's pictures of the last Init, by index.
    const Carousel::SpriteList& pictures() const { return _pictures; }
    bool isReconnecting() const { return _reconnecting; }

    // One slot per island for the pictures decoded from saved screenshots.
    std::vector<std::shared_ptr<Gfx::Texture2D>> screenShotTextureList;

    static constexpr double kPopDelaySeconds = 0.3;

  private:
    Async::Task<> CloseAsync();
    Async::Task<> EnterAsync();
    Async::Task<> PurchaseAsync();
    bool PopSelf();
    void OnNetworkError(const Rx::Error& error);
    std::shared_ptr<Gfx::Sprite> PictureOf(size_t index);
    void ShowReconnectBtn();
    void ShowInfoObjects();
    void UpdateLockedOrder();
    Async::Task<> ReconnectAsync();

    IslandSelectUIViewModel::Previews _items;
    int _currentIslandId = 0;
    int _currentSelectIndex = -1;
    int _selectedIndex = 0;
    bool _isSynchronizeAnimFinish = false;
    bool _entering = false;
    bool _purchasing = false;
    bool _reconnecting = false;
    Carousel::SpriteList _pictures;
    // Whether the authored order puts the lock icon before its text.
    std::optional<bool> _lockedIconFirst;
    Rx::SerialDisposable _carouselDisposable;
    Rx::CompositeDisposable _wiring;

    std::string _nameKey;
    bool _descriptionShown = false;
    bool _enterShown = false;
    bool _purchaseShown = false;
    std::string _priceText;
};

}  // namespace Mirelo::IslandScene
