// IslandSelectUIView: the island select screen. The islands stand in a strip
// with page dots; for the centred island it shows the name and either the
// description with an enter action (another unlocked island) or the lock with
// a price (a locked one). Entering announces "IslandWillChange", pops the
// screen and asks the island screen to load the island; buying goes through
// the host's confirm dialog and the server, then enters. The enter and price
// actions are offered only once the opening sync has finished. One enter and
// one purchase at a time. Main thread.
#pragma once

#include <string>
#include <vector>

#include "island/screens/island_select_carousel.h"
#include "island/screens/island_select_ui_view_model.h"
#include "island/screens/page_indicator.h"
#include "platform/async/task.h"
#include "platform/engine/ref.h"
#include "platform/rx/serial_disposable.h"
#include "ui/views/ui_view.h"

namespace Mirelo::IslandScene {

class IslandSelectUIView : public Utility::UIView<IslandSelectUIViewModel> {
  public:
    // Scene references.
    Engine::Ref<IslandSelectCarousel> islandSelectCarousel;
    Engine::Ref<PageIndicator> pageIndicator;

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

    // The buttons' actions.
    void OnCloseClicked();
    void OnEnterClicked();
    void OnPurchaseClicked();

    void BecomeFocusedElement() override;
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

    static constexpr double kPopDelaySeconds = 0.3;

  private:
    Async::Task<> CloseAsync();
    Async::Task<> EnterAsync();
    Async::Task<> PurchaseAsync();
    bool PopSelf();
    void OnNetworkError(const Rx::Error& error);

    IslandSelectUIViewModel::Previews _items;
    int _currentIslandId = 0;
    int _currentSelectIndex = -1;
    int _selectedIndex = 0;
    bool _isSynchronizeAnimFinish = false;
    bool _entering = false;
    bool _purchasing = false;
    Rx::SerialDisposable _carouselDisposable;
    Rx::CompositeDisposable _wiring;

    std::string _nameKey;
    bool _descriptionShown = false;
    bool _enterShown = false;
    bool _purchaseShown = false;
    std::string _priceText;
};

}  // namespace Mirelo::IslandScene
