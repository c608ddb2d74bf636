/*
 * Gives the island select screen its data and server actions by combining the container's
 * managers, and keeps little state itself: the set of unlocked island ids and the error dialogs
 * still running. Syncs and purchases are deferred, so nothing is sent until someone subscribes,
 * and each new subscription sends again. Each sync first clears the shared offline flag, and a
 * network error passed to HandleAPIError sets it again. UpdateUnlockedIslandIds has to follow a
 * user sync, because the sync renews the record and not the set.
 */
#include "island/screens/island_select_ui_view_model.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "core/constants/gem_product_manager.h"
#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/preferences/version_config.h"
#include "core/startup/game_manager.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"
#include "host_link/dialogs/dialog.h"
#include "host_link/dialogs/dialog_manager.h"
#include "platform/engine/log.h"
#include "ui/text/api_error_info_dialog.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {

namespace {

using APIProvider = Utility::APIProvider;

// Finds out whether an error is an E by rethrowing it and catching it, so subclasses of E match
// too. A null error or another type gives null. The pointer leads into the exception object, so
// the caller's `keep` must live as long as the pointer is used.
template <class E>
const E* As(const Rx::Error& error, std::exception_ptr& keep) {
    keep = error;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const E& e) {
        return &e;
    } catch (...) {
    }
    return nullptr;
}

}  // namespace

Rx::Observable<int> IslandSelectUIViewModel::UserGemAmountDidChange() {
    // No user record counts as 0 gems, so the counter has a number to show before the first sync.
    return container().GetObject<UserManager>()->UserStatus().AsObservable().Select(
        [](const UserManager::Record& user) { return user ? user->gemAmount : 0; });
}

bool IslandSelectUIViewModel::isOfflineMode() {
    return container().GetObject<IslandManager>()->isOfflineMode();
}

Rx::Observable<bool> IslandSelectUIViewModel::offlineModeEvent() {
    return container().GetObject<IslandManager>()->offlineModeEvent();
}

void IslandSelectUIViewModel::SetOffline() {
    container().GetObject<IslandManager>()->SetOfflineMode(true);
}

bool IslandSelectUIViewModel::isStage() {
    // Gives null when no game manager is loaded or it is of another type; both cases count as not
    // being on stage.
    auto* game = dynamic_cast<GameManager*>(GameManager::LoadedGameManager());
    return game && game->isStage();
}

bool IslandSelectUIViewModel::IsRTLLanguage() {
    return container().GetObject<LocalizationManager>()->isRTLLanguage();
}

bool IslandSelectUIViewModel::ShouldAddBreakLineWithoutWrapOverFlow() {
    auto localization = container().GetObject<LocalizationManager>();
    // Holds only for the language code "th", Thai, which is written without spaces between words.
    return localization && localization->currentLanguageCode().Value() == "th";
}

void IslandSelectUIViewModel::UpdateUnlockedIslandIds() {
    // Cleared before the check for a user, so without a record the set ends up empty and each
    // island counts as locked, instead of keeping the ids of an earlier user.
    unlockedIslandIds.clear();
    auto user = container().GetObject<UserManager>()->UserStatus().Value();
    if (!user) return;
    for (const auto& [id, time] : user->unlockedIslandTimeIndices)
        unlockedIslandIds.insert(id);
}

Rx::Observable<IslandSelectUIViewModel::PreviewResult>
IslandSelectUIViewModel::GetGemProductIslandPreviews() {
    // Deferred so that the price list is read when the caller subscribes, which may be after a
    // sync that was still to run when this was called.
    return Rx::Defer([this] {
        const auto& supported = VersionConfig::supportedIslandIds;
        std::vector<SaveSystem::IslandProduct> products;
        if (auto record = container().GetObject<GemProductManager>()->GemProductStatus().Value()) {
            for (const auto& product : record->islandProducts)
                if (supported.count(product.islandId)) products.push_back(product);
        }
        // Orders the strip by island id; products for the same island keep the order of the price
        // list.
        std::stable_sort(products.begin(), products.end(),
                         [](const auto& a, const auto& b) { return a.islandId < b.islandId; });
        // Taken before the fallback fills the list, since afterwards the list would no longer tell
        // real products from made-up ones.
        const bool gotProducts = !products.empty();
        if (!gotProducts)
            for (int id : supported)
                products.emplace_back(id, -1, -1);
        return container()
            .GetObject<IslandManager>()
            ->RequestAllIslandPreviewItemData(std::move(products))
            .ObserveOnMainThread()
            .Select([gotProducts](const Previews& previews) {
                return PreviewResult(previews, gotProducts);
            });
    });
}

// Syncs the user, rebuilds the set and looks the island up in it. If that fails, the error goes to
// a dialog that the result does not wait for, and the answer is true, so true can also mean that
// the check could not be made.
Rx::Observable<bool> IslandSelectUIViewModel::CheckIfIslandIsUnlocked(int islandId) {
    return SyncUserStatus()
        .Select([this, islandId](const Rx::Unit&) {
            UpdateUnlockedIslandIds();
            return unlockedIslandIds.count(islandId) > 0;
        })
        .Catch([this](const Rx::Error& error) {
            CreateHandleAPIErrorObservable(error, true);
            return Rx::Return(true);
        });
}

Rx::Observable<Rx::Unit> IslandSelectUIViewModel::ShowLockedMessageInStageIfNeeded(
    bool isIslandUnlocked) {
    // Outside the stage, or for an unlocked island, it completes straight away with no dialog, so
    // callers can chain it without a check of their own.
    if (!isStage() || isIslandUnlocked) return Rx::Return(Rx::unit);
    auto localization = container().GetObject<LocalizationManager>();
    Utility::InfoDialog dialog(std::string(kStageLockedNotice),
                               localization->GetLocalizedString("common_btn_ok"),
                               localization->GetLocalizedString("island_locked"));
    return container().GetObject<Utility::DialogManager>()->Show(dialog).Select(
        [](bool) { return Rx::unit; });
}

// Emits the player's answer. The price goes in as a number argument, to be placed where the
// translated text wants it.
Rx::Observable<bool> IslandSelectUIViewModel::ShowConfirmPurchaseDialog(int gemAmount) {
    auto localization = container().GetObject<LocalizationManager>();
    Utility::ConfirmDialog dialog(
        localization->GetLocalizedStringWithArguments("dialog_unlock_island_content",
                                                      {Json::Value(gemAmount)}),
        localization->GetLocalizedString("common_btn_unlock"),
        localization->GetLocalizedString("common_btn_cancel"),
        localization->GetLocalizedString("dialog_unlock_island_title"));
    return container().GetObject<Utility::DialogManager>()->Show(dialog);
}

// The expected price travels with the request to the island manager. A second subscription would
// start a second purchase, so callers share one.
Rx::Observable<Rx::Unit> IslandSelectUIViewModel::PurchaseIsland(int islandId, int productId,
                                                                 int expectedPrice) {
    return Rx::Defer([this, islandId, productId, expectedPrice] {
        return container().GetObject<IslandManager>()->PurchaseIsland(islandId, productId,
                                                                      expectedPrice);
    });
}

Rx::Observable<Rx::Unit> IslandSelectUIViewModel::SyncUserStatus() {
    return Rx::Defer([this] {
        // Cleared inside the Defer, so the flag changes when the sync starts and not when this is
        // called. A failure does not set it back here; that is left to HandleAPIError.
        container().GetObject<IslandManager>()->SetOfflineMode(false);
        return container().GetObject<SyncManager>()->SyncUserStatus(
            container().GetObject<UserManager>()->UserId(), true, std::nullopt);
    });
}

Rx::Observable<Rx::Unit> IslandSelectUIViewModel::SyncIslandStatus(int islandId) {
    return Rx::Defer([this, islandId] {
        container().GetObject<IslandManager>()->SetOfflineMode(false);
        return container().GetObject<SyncManager>()->SyncIslandStatus(islandId);
    });
}

Rx::Observable<Rx::Unit> IslandSelectUIViewModel::SynchronizeGemProducts() {
    return Rx::Defer([this] {
        container().GetObject<IslandManager>()->SetOfflineMode(false);
        APIProvider::Config config;
        config.timeout = kGemProductsTimeoutSeconds;
        return container()
            .GetObject<SyncManager>()
            ->SyncGemProducts(config, true)
            .DoOnError([](const Rx::Error& error) {
                // Logs the error and lets it pass on, so the subscriber still has to handle it.
                Engine::Log::Exception(error, "[IslandSelect :] price list sync");
            });
    });
}

// Sorts an error into a dialog: a bad status, a lost network, or anything else, which is just
// logged. It emits once, after the dialog is answered or at once if there is none.
Rx::Observable<Rx::Unit> IslandSelectUIViewModel::HandleAPIError(const Rx::Error& error,
                                                                 bool isShowDialogue) {
    std::exception_ptr keep;
    std::unique_ptr<Utility::Dialog> dialog;
    auto localization = container().GetObject<LocalizationManager>();
    auto text = [&](const char* key) -> Utility::OptionalText {
        return localization->GetLocalizedString(key);
    };
    if (const auto* status = As<APIProvider::IllegalStatusCode>(error, keep)) {
        // 402 means too few gems here and gets its own text with a button to get more. Other
        // status codes share the general error dialog.
        if (status->statusCode() == 402) {
            dialog = std::make_unique<Utility::InfoDialog>(text("warning_diamond_shortage_content"),
                                                           text("common_btn_getit"),
                                                           text("warning_unable_unlock_island_title"));
        } else {
            dialog = std::make_unique<APIErrorInfoDialog>(*status, *localization);
        }
    } else if (As<APIProvider::NetworkUnavailable>(error, keep)) {
        // Goes offline even when isShowDialogue is false; that argument decides about the dialog
        // alone.
        SetOffline();
        dialog = std::make_unique<Utility::InfoDialog>(
            text("dialog_offline_mode_tutorial_2_content"), text("common_btn_ok"),
            text("dialog_offline_mode_tutorial_title"));
    } else {
        Engine::Log::Warning("[IslandSelect :] " + Engine::Log::Describe(error));
    }
    if (!isShowDialogue || !dialog) return Rx::Return(Rx::unit);
    return container().GetObject<Utility::DialogManager>()->Show(*dialog).Select(
        [](bool) { return Rx::unit; });
}

// Starts HandleAPIError for callers that do not wait for it, and keeps the subscription in
// _background until it ends.
void IslandSelectUIViewModel::CreateHandleAPIErrorObservable(const Rx::Error& error,
                                                             bool isShowDialogue) {
    // Shared, because the callbacks need the subscription, which exists only once Subscribe has
    // returned.
    auto slot = std::make_shared<Rx::Disposable>();
    auto done = std::make_shared<bool>(false);
    // Callbacks stop when _background is disposed with the view model.
    auto finish = [this, slot, done] {
        *done = true;
        _background.Remove(*slot);
    };
    *slot = HandleAPIError(error, isShowDialogue)
                .ObserveOnMainThread()
                .Take(1)
                .Subscribe([finish](const Rx::Unit&) { finish(); },
                           [finish](const Rx::Error& e) {
                               Engine::Log::Exception(e, "[IslandSelect :] error dialog");
                               finish();
                           },
                           finish);
    // The handling may finish while Subscribe is still running. By then `finish` has had its turn
    // at removing the slot, so adding it now would leave a dead entry in _background.
    if (!*done) _background.Add(*slot);
}

void IslandSelectUIViewModel::PublishIslandWillChangeEvent() {
    // Without an event store the announcement is skipped, so the screen works without one.
    if (auto store = container().GetObject<Events::EventStore>())
        store->Publish(Events::Event{Events::EventNames::IslandWillChange, {}, {}});
}

void IslandSelectUIViewModel::PublishIslandDidChangeEvent() {
    if (auto store = container().GetObject<Events::EventStore>())
        store->Publish(Events::Event{Events::EventNames::IslandDidChange, {}, {}});
}

}  // namespace Mirelo::IslandScene
