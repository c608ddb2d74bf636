// GemProductManager: the island price list, kept between runs in
// "Mirelo.SaveSystem.GemProductSaveData/0.json": for each island on sale for
// gems, the server's product id and its price, in the server's order.
// Published as GemProductStatus; the island select screens read it.
//
// Init loads the saved list (an empty one when there is none, or when it
// cannot be read, with the "[GameProductManager Init Exception:] " warning)
// and publishes it; Update saves a list from the server and publishes it with
// forced notification (a null record is ignored); Clear deletes the list and
// runs Init.
//
// Each operation returns a stream that emits one unit and completes. The work
// starts at the call, on the main thread (at once when called there, else at
// the next queue drain), and the stream replays its end to every subscriber.
// A published list is never changed afterwards, so any thread may read it.
#pragma once

#include <memory>

#include "foundation/save_system/gem_product_save_data.h"
#include "foundation/save_system/json_repository.h"
#include "platform/async/task.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"

namespace Mirelo {

class GemProductManager {
  public:
    using Record = std::shared_ptr<const SaveSystem::GemProductSaveData>;

    // The repository's folder is fixed here, so the persistent-data path must
    // be stored first.
    GemProductManager();
    GemProductManager(const GemProductManager&) = delete;
    GemProductManager& operator=(const GemProductManager&) = delete;

    // An empty list at first; never null.
    Rx::ReadOnlyReactiveProperty<Record> GemProductStatus() const {
        return _gemProductStatus.AsReadOnly();
    }

    // Never fails. A plain set: subscribers hear of it when it is another
    // record than the current one.
    Rx::Observable<Rx::Unit> Init();
    // The store takes the record; do not change it afterwards. A failed save
    // passes its error on and publishes nothing.
    Rx::Observable<Rx::Unit> Update(std::shared_ptr<SaveSystem::GemProductSaveData> record);
    Rx::Observable<Rx::Unit> Clear();

  private:
    Async::Task<> InitAsync();
    Async::Task<> UpdateAsync(std::shared_ptr<SaveSystem::GemProductSaveData> record);
    Async::Task<> ClearAsync();

    SaveSystem::JsonRepository<SaveSystem::GemProductSaveData> _gemProductRepository;
    Rx::ReactiveProperty<Record> _gemProductStatus;
};

}  // namespace Mirelo
