/*
 * Teaches a service container how to build the two home managers. Nothing is built at
 * registration: the stored function runs when a manager is asked for, and fetches the bridge from
 * the same container then.
 */
#include "home/home_services.h"

#include <memory>

#include "core/container/di_container.h"
#include "home/services/capture_idea_manager.h"
#include "home/services/daily_review_manager.h"
#include "host_link/bridge/bridge_holder.h"

namespace Mirelo::HomeScene {

void HomeServices::RegisterDailyReviewManager(DIContainer& container) {
    // The container is captured by reference, so the function must not be run after the container
    // has gone.
    container.Register<DailyReviewManager>([&container] {
        auto* bridge = container.GetObject<Bridge::BridgeHolder>();
        return std::make_shared<DailyReviewManager>(bridge->GetClient(), bridge->GetHost());
    });
}

void HomeServices::RegisterCaptureIdeaManager(DIContainer& container) {
    container.Register<CaptureIdeaManager>([&container] {
        auto* bridge = container.GetObject<Bridge::BridgeHolder>();
        return std::make_shared<CaptureIdeaManager>(bridge->GetClient(), bridge->GetHost());
    });
}

bool HomeServices::Provide() {
    bool provided = true;
    // `&=` does not short-circuit as && would: after a false here the second registration is still
    // tried, and the result stays false.
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::DailyReviewManager,
                                                 &RegisterDailyReviewManager);
    provided &= DIContainer::ProvideRegistration(DIContainer::ExternalService::CaptureIdeaManager,
                                                 &RegisterCaptureIdeaManager);
    return provided;
}

}  // namespace Mirelo::HomeScene
