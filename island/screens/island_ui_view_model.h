// IslandUIViewModel: the scene model of the Island scene ("Island"). It loads
// islands through the island store, mirrors the loaded island's content,
// keeps the development button's "can upgrade" flag in step with the island
// record, announces each island its screen has loaded ("IslandDidChange", on
// which the transition overlay closes), saves island pictures, syncs the
// island and leaves for Home. Main thread.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/island/island_manager.h"
#include "core/island/island_preview_item_data.h"
#include "foundation/data/story_graph.h"
#include "foundation/save_system/diary.h"
#include "host_link/api/api_provider.h"
#include "island/services/building_manager.h"
#include "platform/gfx/fwd.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "ui/views/ui_view_scene_model.h"

namespace Mirelo::IslandScene {

class IIslandTutorialLauncher;

class IslandUIViewModel : public Utility::UIViewSceneModel {
  public:
    using UIViewSceneModel::UIViewSceneModel;

    std::string SceneName() const override { return "Island"; }

    void Start() override;
    void OnDestroy() override;

    // The loaded island's content (set values of the island store's
    // CurrentIsland, moved to the main thread); empty until one has loaded.
    Rx::ReadOnlyReactiveProperty<IslandManager::IslandRef> Island() const {
        return _island.AsReadOnly();
    }
    Rx::ReadOnlyReactiveProperty<IslandManager::Record> IslandStatus();
    int CurrentIslandId();
    // Some building can take its next level with the parts at hand.
    Rx::Observable<bool> BuildingUpgradable() const { return _buildingUpgradable; }
    bool buildingUpgradable() const { return _buildingUpgradable.Value(); }
    Rx::Observable<int> GemAmountDidChange();
    // BuildingManager's announcements; never emit without the service.
    Rx::Observable<BuildingManager::BuildingChange> BuildingWillUpgrade();
    Rx::Observable<BuildingManager::BuildingChange> BuildingWillAddSkin();
    // StoryManager's end of a story; never emits without the service.
    Rx::Observable<Rx::Unit> StoryFinishEvent();
    // Emits for each user record with more than one unlocked island.
    Rx::Observable<Rx::Unit> SecondIslandUnlocked();

    // The island sound set; a failed load (or no game audio) is logged and
    // emits all the same.
    Rx::Observable<Rx::Unit> LoadIslandAudio();
    // The island store's load, with any error that still reaches it dropped.
    Rx::Observable<IslandManager::IslandRef> LoadIsland(int islandId);
    // Syncs the current island's record; errors are dropped and the local
    // record stays.
    Rx::Observable<Rx::Unit> SyncIsland();
    // Drops the Island root's stack when it allows it (it does not), then
    // starts the switch to Home.
    void SwitchToHome();
    std::vector<SaveSystem::Diary> GetDiaries();
    // Never on island 1; elsewhere once the record holds a diary.
    bool ShowDiaryButton();
    // The host's language reads right to left.
    bool IsRTLLanguage();
    std::set<int> GetUnlockedIslandIds();
    // The island price list synced with the server (a failed sync keeps the
    // stored one), then the previews of its supported islands by island id.
    Rx::Observable<std::vector<IslandPreviewItemData>> GetGemProductIslandPreviews();
    // The picture of the loaded island, as its JPEG screenshot.
    Rx::Observable<Rx::Unit> SaveIslandScreenshot(std::shared_ptr<Gfx::Texture2D> screenshot);
    // "page_view" with page_name "island_{current island id}".
    void LogViewIslandEvent();
    // "IslandDidChange", no context, no arguments.
    void PublishIslandDidChangeEvent();
    // Recomputes the upgradable flag. A building without any state counts as
    // not upgradable.
    void CheckBuildingUpdatable();
    bool CheckIsCurrentIslandCompleted();
    void ReleaseLastIslandData();
    void ReleaseIslandData();

    // An island tutorial is running.
    bool isTutorialRunning = false;
    // The tutorial engine's launcher; null when the container has none.
    IIslandTutorialLauncher* TutorialLauncher();
    // The story the island's first tutorial plays; none plays nothing.
    std::shared_ptr<StoryEditor::StoryGraph> storyTutorial;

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
    template <class T>
    T* Find();

    IslandManager& islands();

    Rx::ReactiveProperty<IslandManager::IslandRef> _island;
    Rx::ReactiveProperty<bool> _buildingUpgradable{false};
    Rx::CompositeDisposable _subscriptions;
};

}  // namespace Mirelo::IslandScene
