// APIErrorInfoDialog: the info dialog screens show when a server call fails
// with an unexpected status. Its texts are looked up by fixed keys when it is
// made; the caller shows it through the dialog manager.
#pragma once

#include "host_link/api/api_provider_types.h"
#include "host_link/dialogs/dialog.h"

namespace Mirelo {

class LocalizationManager;

class APIErrorInfoDialog : public Utility::InfoDialog {
  public:
    using IllegalStatusCode = Utility::APIProviderTypes::IllegalStatusCode;

    // Texts from the process-wide container's LocalizationManager.
    explicit APIErrorInfoDialog(const IllegalStatusCode& error);
    APIErrorInfoDialog(const IllegalStatusCode& error, LocalizationManager& localization);
};

}  // namespace Mirelo
