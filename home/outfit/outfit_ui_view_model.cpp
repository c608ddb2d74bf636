/*
 * Links the outfit screen to the stored preference, the host and analytics. Init loads the stored
 * outfit into a live value, ApplyOutfit updates both, and subscribers such as the view follow that
 * value. The host's outfit list is passed through unchanged. Services are looked up on first use,
 * and each bridge or preference lookup may give null, in which case that step is skipped.
 */
#include "home/outfit/outfit_ui_view_model.h"

#include <string>

#include "core/container/di_container.h"
#include "core/preferences/player_prefs_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "platform/engine/log.h"

namespace Mirelo::HomeScene {

// The lookups capture `this` and call container() only when a value is first needed, so nothing is
// resolved during construction.
OutfitUIViewModel::OutfitUIViewModel()
    : _lazyBridgeHolder([this] { return container().GetObject<Bridge::BridgeHolder>(); }),
      _lazyPlayerPrefsManager([this] { return container().GetObject<PlayerPrefsManager>(); }),
      _lazyEventStore([this] { return container().GetObject<Events::EventStore>(); }) {}

OutfitUIViewModel::OutfitUIViewModel(DIContainer& container)
    : UIViewModel(container),
      _lazyBridgeHolder(container),
      _lazyPlayerPrefsManager(container),
      _lazyEventStore(container) {}

OutfitUIViewModel::~OutfitUIViewModel() = default;

Bridge::BridgeHolder* OutfitUIViewModel::Bridge() { return _lazyBridgeHolder.Value(); }

void OutfitUIViewModel::Init() {
    // Without a preferences manager the value stays as it was.
    if (PlayerPrefsManager* prefs = _lazyPlayerPrefsManager.Value())
        _currentMascotOutfit.SetValue(prefs->CurrentMascotOutfit());
}

void OutfitUIViewModel::ApplyOutfit(int id) {
    // Saved before it is published, so a subscriber that reads the preference in response finds
    // the new id. Applying outfit 2 is logged as "outfit_select_2".
    if (PlayerPrefsManager* prefs = _lazyPlayerPrefsManager.Value())
        prefs->SetCurrentMascotOutfit(id);
    _currentMascotOutfit.SetValue(id);
    Events::AnalyticsEventExtension::Log("component_action",
                                         {{"type", "banner"},
                                          {"user_action", "click"},
                                          {"app_action", "outfit_select_" + std::to_string(id)},
                                          {"location", "mascot_outfit"}},
                                         _lazyEventStore.Value());
}

void OutfitUIViewModel::ShowOutfitInfo(int id) {
    if (Bridge::BridgeHolder* bridge = Bridge()) bridge->GetHost().ShowOutfitInfo(id);
}

void OutfitUIViewModel::LogMascotOutfitEvent() {
    Events::AnalyticsEventExtension::Log("page_view", {{"page_name", "mascot_outfit"}},
                                         _lazyEventStore.Value());
}

Rx::Observable<OutfitUIViewModel::OutfitList> OutfitUIViewModel::SetOutfitsEvent() {
    Bridge::BridgeHolder* bridge = Bridge();
    // Without a bridge the stream gives one missing list, which makes OutfitUIView turn the
    // feature off instead of waiting.
    if (!bridge) return Rx::Return(OutfitList());
    return bridge->GetClient().SetOutfitsEvent();
}

void OutfitUIViewModel::Start() {
    Bridge::BridgeHolder* bridge = Bridge();
    if (!bridge) return;
    Engine::Ref<OutfitUIViewModel> self(this);
    // When the host clears the user's data the live value goes to 0, and the view then unmarks
    // each cell whose outfit has another id.
    _disposables.Add(bridge->GetClient().CleanUserDataEvent().ObserveOnMainThread().Subscribe(
        [self](const Rx::Unit&) {
            if (OutfitUIViewModel* model = self.Get()) model->_currentMascotOutfit.SetValue(0);
        }));
}

void OutfitUIViewModel::OnDestroy() { _disposables.Dispose(); }

}  // namespace Mirelo::HomeScene
