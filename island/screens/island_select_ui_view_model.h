// IslandSelectUIViewModel: the island select screen's logic. It reads the
// island price list and the user's unlocked islands, syncs the user, the
// island and the price list with the server (each sync turns offline mode off
// first), buys an island with gems after the host's confirm dialog, maps
// server errors to host dialogs and offline mode, and tells the island screen
// which island to load. Before the screen loads the island the user picked it
// announces "IslandWillChange", on which the transition overlay opens.
// Main thread.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "core/island/island_preview_item_data.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo::IslandScene {

class IslandSelectUIViewModel : public Utility::UIViewModel {
  public:
    using Previews = std::vector<IslandPreviewItemData>;
    // The previews and whether they came from the server's price list.
    using PreviewResult = std::pair<Previews, bool>;

    using UIViewModel::UIViewModel;

    // Island ids for the island screen to load.
    Rx::Observable<int> loadIslandEvent() const { return _loadIslandEvent; }
    // The screen closed on this island without changing it.
    Rx::Observable<int> playSyncIslandAnimEvent() const { return _playSyncIslandAnimEvent; }
    void LoadIsland(int islandId) { _loadIslandEvent.OnNext(islandId); }
    void PlaySyncIslandAnim(int islandId) { _playSyncIslandAnimEvent.OnNext(islandId); }

    // The user's gem count, now and on each change.
    Rx::Observable<int> UserGemAmountDidChange();
    bool isOfflineMode();
    Rx::Observable<bool> offlineModeEvent();
    void SetOffline();
    // The host reports a staging server.
    bool isStage();
    // Thai text gets its line breaks added by the text sizer.
    bool ShouldAddBreakLineWithoutWrapOverFlow();
    // The current language is written right to left.
    bool IsRTLLanguage();

    // The ids of the user's unlocked islands (empty without a user record).
    std::set<int> unlockedIslandIds;
    void UpdateUnlockedIslandIds();

    // The supported islands on sale, by id; without any, every supported
    // island with product id and price -1 (and false).
    Rx::Observable<PreviewResult> GetGemProductIslandPreviews();
    // Syncs the user and answers whether the island is unlocked; on an error
    // the error is handled in the background (with its dialog) and the answer
    // is true.
    Rx::Observable<bool> CheckIfIslandIsUnlocked(int islandId);
    // On the staging server a locked island gets a fixed notice.
    Rx::Observable<Rx::Unit> ShowLockedMessageInStageIfNeeded(bool isIslandUnlocked);
    // True when the user confirmed.
    Rx::Observable<bool> ShowConfirmPurchaseDialog(int gemAmount);
    Rx::Observable<Rx::Unit> PurchaseIsland(int islandId, int productId, int expectedPrice);

    Rx::Observable<Rx::Unit> SyncUserStatus();
    Rx::Observable<Rx::Unit> SyncIslandStatus(int islandId);
    // 5 s per attempt, the default attempts; an error is logged and passed on.
    Rx::Observable<Rx::Unit> SynchronizeGemProducts();

    // A network error turns offline mode on; with isShowDialogue the stream
    // shows the error's dialog and emits when it is closed, else at once.
    Rx::Observable<Rx::Unit> HandleAPIError(const Rx::Error& error, bool isShowDialogue);
    // HandleAPIError run in the background, kept until its first unit.
    void CreateHandleAPIErrorObservable(const Rx::Error& error, bool isShowDialogue);

    void PublishIslandWillChangeEvent();
    // Ends an island change that will not happen after all.
    void PublishIslandDidChangeEvent();

    void OnDestroy() override { _background.Dispose(); }

    static constexpr double kGemProductsTimeoutSeconds = 5;
    static constexpr const char* kStageLockedNotice =
        "因客服透視鏡的操作，此小島還未解鎖，請先解鎖再進入";

  private:
    Rx::Subject<int> _loadIslandEvent;
    Rx::Subject<int> _playSyncIslandAnimEvent;
    Rx::CompositeDisposable _background;
};

}  // namespace Mirelo::IslandScene
