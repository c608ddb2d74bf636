// RequestDemoRunner: a development scene component that exercises the server
// client. When it starts it sends five requests, each after the previous
// answer, and logs what comes back:
//
//   GET  /islands/unlocked               "Get unlocked islands <body>"
//   POST /gem_products/2/purchases       "Purchases island - id: 2 <body>"
//        with {"expected_price":30}
//   GET  /islands/unlocked               "Get unlocked islands <body>"
//   POST /building_states/1/upgrade      "Upgrade build - building status id: 1"
//   GET  /islands/1/status               "Get island status - islandId: 1 <body>"
//
// All go out as raw requests with the default config. A request that fails
// ends the sequence there, silently. Destroying the component drops the
// requests still waiting.
//
// The host link cannot reach the service container, which lives above it:
// the development host sets where runners take APIProvider from
// (SetAPIProviderSource), or a runner is given one (SetAPIProvider). With
// neither, Start logs an error and sends nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "host_link/api/api_provider.h"
#include "platform/engine/component.h"
#include "platform/json/record.h"
#include "platform/rx/disposable.h"

namespace Mirelo {

class RequestDemoRunner : public Engine::Component {
  public:
    struct PurchaseProductReqBody {
        int32_t expected_price = 0;

        static auto JsonFields() {
            return Json::Fields(
                Json::Field("expected_price", &PurchaseProductReqBody::expected_price));
        }
    };

    // The process-lived APIProvider (null when there is none yet).
    using APIProviderSource = std::function<Utility::APIProvider*()>;

    // Where every runner without its own provider takes it from; an empty
    // source clears it.
    static void SetAPIProviderSource(APIProviderSource source);

    // This runner's provider, ahead of the source; it must outlive the runner.
    void SetAPIProvider(Utility::APIProvider* provider) { _apiProvider = provider; }

    void Start() override;
    void OnDestroy() override;

  private:
    Utility::APIProvider* _apiProvider = nullptr;
    ::Rx::ScopedDisposable _sequence;
};

}  // namespace Mirelo
