// ChestOpenErrorDialog: the information dialog a failed chest opening shows:
// the server's status dialog for an illegal status, the offline dialog when
// the network is unavailable, none for any other error.
#pragma once

#include <optional>

#include "host_link/dialogs/dialog.h"
#include "platform/rx/observer.h"

namespace Mirelo {
class LocalizationManager;
}

namespace Mirelo::ChestScene {

std::optional<Utility::InfoDialog> ChestOpenErrorDialog(const Rx::Error& error,
                                                        LocalizationManager& texts);

}  // namespace Mirelo::ChestScene
