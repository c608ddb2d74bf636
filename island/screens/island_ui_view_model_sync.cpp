// The island sync's server half of IslandUIViewModel: marking the island as
// current and turning each kind of failure into offline mode and its dialog.
#include <exception>
#include <memory>
#include <string>

#include "core/container/di_container.h"
#include "core/user/user_manager.h"
#include "host_link/dialogs/dialog_manager.h"
#include "island/screens/island_ui_view_model.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "ui/text/api_error_info_dialog.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {

namespace {
constexpr const char* kPrefix = "[IslandUIViewModel :] ";
constexpr double kMarkAsCurrentTimeout = 5.0;
}  // namespace

Rx::Observable<Rx::Unit> IslandUIViewModel::MarkIslandAsCurrent(int islandId) {
    DIContainer& c = container();
    // Cleared as soon as the method is called, not when the result is subscribed to. A successful
    // mark therefore writes nothing more, and the error handler below is the one place that turns
    // the flag back on.
    c.GetObject<IslandManager>()->SetOfflineMode(false);
    Utility::APIProvider::Config config;
    config.timeout = kMarkAsCurrentTimeout;
    config.retry = Utility::APIProvider::Config::defaultValue.retry;
    // The handler can run after the view model is gone, so it holds a checked reference to it. The
    // container is held separately: even without a model the failure still reaches IslandManager,
    // just with no dialog.
    auto self = Engine::Ref<IslandUIViewModel>(this);
    DIContainer* services = &c;
    return c.GetObject<UserManager>()
        ->MarkIslandAsCurrent(islandId, config)
        .Take(1)
        .ObserveOnMainThread()
        .Catch([self, services, islandId](const Rx::Error& error) -> Rx::Observable<Rx::Unit> {
            Engine::Log::Exception(
                error, std::string(kPrefix) + "mark island " + std::to_string(islandId) +
                           " as current");
            // Must come before the dialog is chosen: ShowOfflineModeDialogIfNeeded returns at once
            // unless offline mode is already on.
            services->GetObject<IslandManager>()->SetOfflineMode(true);
            IslandUIViewModel* model = self.Get();
            if (!model) return Rx::Return(Rx::unit);
            try {
                // The error's type picks the dialog. Anything but the two types named here ends in
                // the empty catch, which leaves offline mode on, shows nothing and emits the unit,
                // so the caller's sequence goes on.
                std::rethrow_exception(error);
            } catch (const Utility::APIProvider::IllegalStatusCode& code) {
                return model->HandleAPIError(code);
            } catch (const Utility::APIProvider::NetworkUnavailable&) {
                return model->ShowOfflineModeDialogIfNeeded();
            } catch (...) {
            }
            return Rx::Return(Rx::unit);
        });
}

Rx::Observable<Rx::Unit> IslandUIViewModel::HandleAPIError(
    const Utility::APIProvider::IllegalStatusCode& code) {
    DIContainer& c = container();
    APIErrorInfoDialog dialog(code, *c.GetObject<LocalizationManager>());
    return c.GetObject<Utility::DialogManager>()->Show(dialog).Take(1).AsUnitObservable();
}

Rx::Observable<Rx::Unit> IslandUIViewModel::ShowOfflineModeDialogIfNeeded() {
    DIContainer& c = container();
    // Leaves before the first-time flag is touched, so a call made while online does not use up
    // the one dialog the process is owed.
    if (!c.GetObject<IslandManager>()->isOfflineMode()) return Rx::Return(Rx::unit);
    // The flag is static, shared by every instance of the model. With it true the dialog shows and
    // the flag drops; on the next failure the dialog shows only if _isClickReconnect is set. That
    // one is not cleared here: it stays as SetIsClickReconnect left it.
    if (_isFirstTimeSynchronizeIsland) {
        _isFirstTimeSynchronizeIsland = false;
    } else if (!_isClickReconnect) {
        return Rx::Return(Rx::unit);
    }
    LocalizationManager& texts = *c.GetObject<LocalizationManager>();
    Utility::InfoDialog dialog(texts.GetLocalizedString("dialog_offline_mode_tutorial_content"),
                               texts.GetLocalizedString("common_btn_ok"),
                               texts.GetLocalizedString("dialog_offline_mode_tutorial_title"));
    return c.GetObject<Utility::DialogManager>()->Show(dialog).Take(1).AsUnitObservable();
}

Rx::Observable<bool> IslandUIViewModel::offlineModeEvent() {
    return container().GetObject<IslandManager>()->offlineModeEvent();
}

bool IslandUIViewModel::isOfflineMode() {
    return container().GetObject<IslandManager>()->isOfflineMode();
}

}  // namespace Mirelo::IslandScene
