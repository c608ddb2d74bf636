/*
 * Sorts a stream's error by rethrowing it and letting the catch clauses match its type, with an
 * empty optional as the answer when none of the known types fits.
 */
#include "chest/scene/chest_open_error_dialog.h"

#include <exception>

#include "host_link/api/api_provider_types.h"
#include "ui/text/api_error_info_dialog.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::ChestScene {

std::optional<Utility::InfoDialog> ChestOpenErrorDialog(const Rx::Error& error,
                                                        LocalizationManager& texts) {
    try {
        // The error must hold an exception, since rethrowing a null exception pointer is
        // undefined. Something thrown while a handler below builds its dialog is not caught by the
        // last clause and reaches the caller.
        std::rethrow_exception(error);
    } catch (const Utility::APIProviderTypes::IllegalStatusCode& status) {
        return APIErrorInfoDialog(status, texts);
    } catch (const Utility::APIProviderTypes::NetworkUnavailable&) {
        return Utility::InfoDialog(texts.GetLocalizedString("dialog_network_inavailable_content"),
                                   texts.GetLocalizedString("common_btn_ok"),
                                   texts.GetLocalizedString("dialog_network_inavailable"));
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace Mirelo::ChestScene
