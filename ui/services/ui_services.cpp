#include "ui/services/ui_services.h"

#include "core/container/di_container.h"

namespace Mirelo {

bool UiServices::Provide() {
    bool provided = true;
    // One line per service: provided &= DIContainer::ProvideRegistration(...);
    return provided;
}

}  // namespace Mirelo
