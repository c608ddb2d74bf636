/*
 * Fills the dialog's texts from a failed request's status code, once, during construction. The
 * code selects the title and content keys, and the localization manager turns them into the
 * strings that are stored.
 */
#include "ui/text/api_error_info_dialog.h"

#include <string>

#include "core/container/di_container.h"
#include "ui/text/localization_manager.h"

namespace Mirelo {

namespace {

LocalizationManager& ProcessLocalization() {
    return *DIContainer::instance().GetObject<LocalizationManager>();
}

}  // namespace

APIErrorInfoDialog::APIErrorInfoDialog(const IllegalStatusCode& error)
    : APIErrorInfoDialog(error, ProcessLocalization()) {}

APIErrorInfoDialog::APIErrorInfoDialog(const IllegalStatusCode& error,
                                       LocalizationManager& localization) {
    const int status = error.statusCode();
    // These keys stay for statuses other than 423 and 402: 500 keeps both, while 423 replaces
    // both. Those two share a title and differ in content.
    std::string titleKey = "error_title";
    std::string contentKey = "error_422_unknown_problem";
    if (status == 423) {
        titleKey = "warning_unable_open_chest_title";
        contentKey = "warning_chest_time_wrong_content";
    } else if (status == 402) {
        titleKey = "warning_unable_open_chest_title";
        contentKey = "warning_chest_error_402_content";
    }
    title = localization.GetLocalizedString(titleKey);
    content = localization.GetLocalizedString(contentKey);
    btnText = localization.GetLocalizedString("common_btn_ok");
    // The status is passed as text, so 423 is handed over as the string "423".
    comment = localization.GetLocalizedStringWithArguments("error_code",
                                                           {Json::Value(std::to_string(status))});
}

}  // namespace Mirelo
