// The container's registration table: one line per service, in this order.
// A service that is not in the build yet keeps its place as a comment saying
// what its factory is given; it replaces that comment with its line.
#include <memory>

#include "core/audio/audio_bundle_manager.h"
#include "core/constants/game_constants_manager.h"
#include "core/constants/gem_product_manager.h"
#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/outfits/outfit_manager.h"
#include "core/preferences/player_prefs_manager.h"
#include "core/startup/game_manager.h"
#include "core/sync/sync_manager.h"
#include "core/user/i_user_status_sync.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/dialogs/dialog_manager.h"
#include "host_link/dialogs/share_manager.h"
#include "host_link/request/async_request_manager.h"
#include "host_link/tasks/task_store.h"

namespace Mirelo {

void DIContainer::SetUp() {
    Register<Utility::DialogManager>([this] {
        return std::make_shared<Utility::DialogManager>(*GetObject<Utility::AsyncRequestManager>());
    });
    Register<Utility::APIProvider>([this] {
        return std::make_shared<Utility::APIProvider>(*GetObject<Utility::AsyncRequestManager>());
    });
    // The loaded start-up scene object (or its development stand-in), not
    // owned; null when none is loaded.
    Register<IGameManager>([] {
        return std::shared_ptr<IGameManager>(std::shared_ptr<void>(),
                                             GameManager::LoadedGameManager());
    });
    Register<Utility::ShareManager>([this] {
        return std::make_shared<Utility::ShareManager>(*GetObject<Utility::AsyncRequestManager>());
    });
    Register<Bridge::BridgeHolder>([this] {
        // The client finds the request channel on the host's first answer.
        return std::make_shared<Bridge::BridgeHolder>([this]() -> Utility::IAsyncResponseReceiver& {
            return *GetObject<Utility::AsyncRequestManager>();
        });
    });
    Register<Utility::AsyncRequestManager>([this] {
        return std::make_shared<Utility::AsyncRequestManager>(
            GetObject<Bridge::BridgeHolder>()->host());
    });
    Register<TaskStore>([this] {
        return std::make_shared<TaskStore>(GetObject<Bridge::BridgeHolder>()->GetClient());
    });
    Register<PlayerPrefsManager>([] { return std::make_shared<PlayerPrefsManager>(); });
    RegisterExternal(ExternalService::ScreenAspectManager);
    RegisterExternal(ExternalService::LocalizationManager);
    RegisterExternal(ExternalService::SceneManager);
    Register<IslandManager>([this] { return std::make_shared<IslandManager>(*this); });
    Register<OutfitManager>([] { return std::make_shared<OutfitManager>(); });
    Register<SyncManager>([this] {
        return std::make_shared<SyncManager>(*GetObject<Utility::APIProvider>(), *this);
    });
    Register<IUserStatusSync>([this] {
        return std::shared_ptr<IUserStatusSync>(std::shared_ptr<void>(), GetObject<SyncManager>());
    });
    RegisterExternal(ExternalService::FontManager);  // given BridgeHolder's host as IHost
    RegisterExternal(ExternalService::TutorialManager);
    Register<Events::EventStore>([] { return std::make_shared<Events::EventStore>(); });
    RegisterExternal(ExternalService::DailyReviewManager);  // given BridgeHolder's client and host
    RegisterExternal(ExternalService::CaptureIdeaManager);  // given BridgeHolder's client and host
    Register<UserManager>([this] { return std::make_shared<UserManager>(*this); });
    Register<GemProductManager>([] { return std::make_shared<GemProductManager>(); });
    RegisterExternal(ExternalService::ChestManager);
    RegisterExternal(ExternalService::BuildingManager);
    RegisterExternal(ExternalService::InhabitantManager);
    RegisterExternal(ExternalService::StoryManager);
    AudioBundleManager::Register(*this);  // also under IAudioBundleManager
    Register<GameConstantsManager>(
        [this] { return std::make_shared<GameConstantsManager>(*this); });
}

}  // namespace Mirelo
