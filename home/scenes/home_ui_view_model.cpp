#include "home/scenes/home_ui_view_model.h"

#include <exception>

#include "core/constants/game_constants_manager.h"
#include "core/container/di_container.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/log.h"

namespace Mirelo::HomeScene {

using namespace HomeUIViewStates;

namespace {

template <class T>
T* Service(DIContainer& container, const char* what) {
    try {
        return container.GetObject<T>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string("[HomeUIViewModel :] no ") + what);
        return nullptr;
    }
}

}  // namespace

void HomeUIViewModel::SetBottomPanelVisibility(bool visible) {
    container().GetObject<Bridge::BridgeHolder>()->GetHost().SetBottomPanelVisibility(visible);
}

bool HomeUIViewModel::CanUpdateCurrentViewState(const HomeUIViewStatePtr& newState) const {
    const bool showingNewKey = dynamic_cast<const NewKeyState*>(viewState.Value().get());
    const bool charging = dynamic_cast<const ChargeEnergyState*>(newState.get());
    return !(showingNewKey && charging);
}

bool HomeUIViewModel::UpdateViewState(HomeUIViewStatePtr newState) {
    if (!CanUpdateCurrentViewState(newState)) return false;
    if (dynamic_cast<const ChargeEnergyState*>(newState.get()))
        viewState.SetValueAndForceNotify(std::move(newState));
    else
        viewState.SetValue(std::move(newState));
    return true;
}

void HomeUIViewModel::ClaimNewKey() {
    UpdateViewState(std::make_shared<NewKeyState>());
    CleanUpTotalAddKeys();
}

void HomeUIViewModel::BackToNormalState() {
    UpdateViewState(std::make_shared<NormalState>());
}

void HomeUIViewModel::CleanUpTotalAddKeys() {
    if (UserManager* users = Service<UserManager>(container(), "user store"))
        users->UpdateTotalAddKeys(0, true);
}

void HomeUIViewModel::NotifyNewKeyAnimationDidComplete() {
    if (Events::EventStore* events = Service<Events::EventStore>(container(), "event bus"))
        events->Publish(Events::Event{Events::EventNames::NewKeyAnimationDidComplete, {}, {}});
}

int HomeUIViewModel::latestLoginEnergy() {
    UserManager* users = Service<UserManager>(container(), "user store");
    return users ? users->latestLoginEnergy().Value() : 0;
}

int HomeUIViewModel::EnergyPerKey() {
    GameConstantsManager* constants = Service<GameConstantsManager>(container(), "game constants");
    return constants ? constants->EnergyPerKey() : GameConstantsManager::ENERGY_PER_KEY_DEFAULT;
}

}  // namespace Mirelo::HomeScene
