// InhabitantManager: the island service for the inhabitants of the current
// island. Built once by the service container; the services it uses are
// taken on first use, so building it builds nothing else.
#pragma once

#include "core/container/lazy.h"

namespace Mirelo {
class IslandManager;
namespace Utility {
class APIProvider;
}
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class InhabitantManager {
  public:
    // Services come from `container` on first use; it must outlive this one.
    explicit InhabitantManager(DIContainer& container);
    InhabitantManager(const InhabitantManager&) = delete;
    InhabitantManager& operator=(const InhabitantManager&) = delete;

  private:
    Lazy<IslandManager> _lazyIslandManager;
    Lazy<Utility::APIProvider> _lazyAPIProvider;
};

}  // namespace Mirelo::IslandScene
