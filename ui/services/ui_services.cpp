/*
 * Offers the UI registrations to the container in one call, passing each function by address, and
 * folds the answers into a single result.
 */
#include "ui/services/ui_services.h"

#include "core/container/di_container.h"
#include "ui/scenes/scene_services.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo {

bool UiServices::Provide() {
    // Starts true and can only be turned false. Unlike &&, the &= operator still evaluates its
    // right side after a failure: if the second call returns false, the third and fourth are made
    // all the same.
    bool provided = true;
    // One line per service: provided &= DIContainer::ProvideRegistration(...);
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::ScreenAspectManager,
                                                 &ScreenAspectManager::Register);
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::LocalizationManager,
                                                 &LocalizationManager::Register);
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::FontManager,
                                                 &Utility::FontManager::Register);
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::SceneManager,
                                                 &SceneServices::Register);
    return provided;
}

}  // namespace Mirelo
