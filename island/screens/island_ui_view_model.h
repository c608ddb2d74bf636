// IslandUIViewModel: the scene model of the Island scene ("Island"). It loads
// the user's current island, announces each island its screen has loaded
// ("IslandDidChange", on which the transition overlay closes) and leaves for
// Home.
#pragma once

#include <string>

#include "core/island/island_manager.h"
#include "host_link/api/api_provider.h"
#include "platform/rx/observable.h"
#include "ui/views/ui_view_scene_model.h"

namespace Mirelo::IslandScene {

class IslandUIViewModel : public Utility::UIViewSceneModel {
  public:
    using UIViewSceneModel::UIViewSceneModel;

    std::string SceneName() const override { return "Island"; }

    // The island audio set and the user's current island (made current in
    // the island store, its content and UI sheet loaded), both loaded. A
    // failed audio load is logged and the island comes all the same.
    Rx::Observable<IslandManager::IslandRef> LoadCurrentIsland();
    // "IslandDidChange", no context, no arguments.
    void PublishIslandDidChangeEvent();
    // Drops the Island root's stack when it allows it (it does not), then
    // starts the switch to Home.
    void SwitchToHome();

    // ---- island sync and offline mode

    // Offline mode off, then the island marked current on the server and the
    // user record synced (5 s per attempt). Every failure is logged and turns
    // offline mode on; a server error status then shows the host's error
    // dialog, no network the offline dialog when due. Emits one unit on the
    // main thread once the call or the dialog has answered; never fails.
    Rx::Observable<Rx::Unit> MarkIslandAsCurrent(int islandId);
    // The host's error dialog for that status; one unit on its answer.
    Rx::Observable<Rx::Unit> HandleAPIError(const Utility::APIProvider::IllegalStatusCode& code);
    // In offline mode, the offline dialog the first time in the process and
    // on each failed reconnect; one unit on its answer, or at once.
    Rx::Observable<Rx::Unit> ShowOfflineModeDialogIfNeeded();
    void SetIsClickReconnect(bool isClickReconnect) { _isClickReconnect = isClickReconnect; }
    // IslandManager's offline flag: the current value first.
    Rx::Observable<bool> offlineModeEvent();
    bool isOfflineMode();

    // The process has not offered the offline dialog yet (tests start over).
    static void ResetFirstTimeSynchronizeIsland() { _isFirstTimeSynchronizeIsland = true; }

  private:
    static inline bool _isFirstTimeSynchronizeIsland = true;
    bool _isClickReconnect = false;
};

}  // namespace Mirelo::IslandScene
