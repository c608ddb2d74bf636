// ILocalizationManager: what start-up asks of localization: the host's
// language code passed on, and texts by key for the notifications it
// schedules. The UI layer's localization service implements it and is handed
// out under this interface by the service container.
#pragma once

#include <string>

namespace Mirelo {

class ILocalizationManager {
  public:
    virtual ~ILocalizationManager() = default;

    virtual void UpdateCurrentLanguageCode(const std::string& code) = 0;
    virtual std::string GetLocalizedString(const std::string& key) = 0;
};

}  // namespace Mirelo
