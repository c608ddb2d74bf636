// The container's registration table: one line per service, in this order.
// A service that is not in the build yet keeps its place as a comment saying
// what its factory is given; it replaces that comment with its line.
#include <memory>

#include "core/constants/game_constants_manager.h"
#include "core/constants/gem_product_manager.h"
#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/preferences/player_prefs_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_store.h"

namespace Mirelo {

void DIContainer::SetUp() {
    // DialogManager: new, given GetObject<AsyncRequestManager>()
    // APIProvider: new, given GetObject<AsyncRequestManager>()
    // IGameManager: the loaded GameManager (or FakeGameManager) scene singleton, null when none
    // ShareManager: new, given GetObject<AsyncRequestManager>()
    // BridgeHolder: new
    // AsyncRequestManager: new, given GetObject<BridgeHolder>()'s ProxyHost as its sender
    // TaskStore: new (takes BridgeHolder from the container itself)
    Register<PlayerPrefsManager>([] { return std::make_shared<PlayerPrefsManager>(); });
    RegisterExternal(ExternalService::ScreenAspectManager);
    RegisterExternal(ExternalService::LocalizationManager);
    // SceneManager: new
    Register<IslandManager>([this] { return std::make_shared<IslandManager>(*this); });
    // OutfitManager: new
    // SyncManager: new, given GetObject<APIProvider>(); also handed out as IUserStatusSync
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
    // AudioBundleManager: new
    Register<GameConstantsManager>(
        [this] { return std::make_shared<GameConstantsManager>(*this); });
}

}  // namespace Mirelo
