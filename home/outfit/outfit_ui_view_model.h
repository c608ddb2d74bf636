// OutfitUIViewModel: the outfit screen's view model, which also holds the
// outfit the mascot wears. The chosen id lives in the device preference
// "current_mascot_outfit" and in a reactive value the mascot follows; the
// host's clear-user-data call resets the live value to 0. It passes on the
// host's outfit list and the info request, and logs the outfit choice.
#pragma once

#include <optional>
#include <vector>

#include "core/container/lazy.h"
#include "foundation/outfits/outfit.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo {
class PlayerPrefsManager;
namespace Events {
class EventStore;
}
}  // namespace Mirelo

namespace Mirelo::HomeScene {

class OutfitUIViewModel : public Utility::UIViewModel {
  public:
    using OutfitList = std::optional<std::vector<Outfits::Outfit>>;

    OutfitUIViewModel();
    explicit OutfitUIViewModel(DIContainer& container);
    ~OutfitUIViewModel() override;

    // The live value takes the saved id.
    void Init();
    // Saves the id, makes it the live value and logs the choice.
    void ApplyOutfit(int id);
    void ShowOutfitInfo(int id);
    void LogMascotOutfitEvent();

    int CurrentMascotOutfit() const { return _currentMascotOutfit.Value(); }
    // The current value first, then each change.
    Rx::Observable<int> OnMascotOutfitChanged() const { return _currentMascotOutfit.AsReadOnly(); }
    // The host's outfit lists; replays the latest (none at first).
    Rx::Observable<OutfitList> SetOutfitsEvent();

    void Start() override;
    void OnDestroy() override;

  private:
    Bridge::BridgeHolder* Bridge();

    Rx::ReactiveProperty<int> _currentMascotOutfit{0};
    Lazy<Bridge::BridgeHolder> _lazyBridgeHolder;
    Lazy<PlayerPrefsManager> _lazyPlayerPrefsManager;
    Lazy<Events::EventStore> _lazyEventStore;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo::HomeScene
