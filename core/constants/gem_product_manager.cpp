/*
 * Publishes the price list as a shared pointer to a const record and backs it with a one-record
 * repository. Init, Update and Clear wrap coroutines that switch to the main thread first, so
 * loads, saves and publishing follow one another there. Clear publishes through InitAsync.
 */
#include "core/constants/gem_product_manager.h"

#include <exception>
#include <optional>

#include "core/state/main_thread.h"
#include "core/state/store_log.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

using SaveSystem::GemProductSaveData;

GemProductManager::GemProductManager()
    : _gemProductStatus(std::make_shared<const GemProductSaveData>()) {}

Rx::Observable<Rx::Unit> GemProductManager::Init() {
    return Rx::FromTask(InitAsync());
}

Rx::Observable<Rx::Unit> GemProductManager::Update(std::shared_ptr<GemProductSaveData> record) {
    return Rx::FromTask(UpdateAsync(std::move(record)));
}

Rx::Observable<Rx::Unit> GemProductManager::Clear() {
    return Rx::FromTask(ClearAsync());
}

Async::Task<> GemProductManager::InitAsync() {
    std::exception_ptr error;
    try {
        co_await MainThread::Switch();
        std::optional<GemProductSaveData> stored = co_await _gemProductRepository.Get(0);
        // Each load makes a new record and leaves the one that readers may still hold untouched.
        _gemProductStatus.SetValue(stored ? std::make_shared<const GemProductSaveData>(*stored)
                                          : std::make_shared<const GemProductSaveData>());
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        StoreLog::Warning("[GameProductManager Init Exception:] ", error);
        _gemProductStatus.SetValue(std::make_shared<const GemProductSaveData>());
    }
}

Async::Task<> GemProductManager::UpdateAsync(std::shared_ptr<GemProductSaveData> record) {
    co_await MainThread::Switch();
    if (!record) co_return;
    // Saved before it is published: if this throws, subscribers keep the old list.
    co_await _gemProductRepository.Update(*record);
    // Forced because a caller may pass the same pointer again, which a plain set would not
    // announce.
    _gemProductStatus.SetValueAndForceNotify(std::move(record));
}

Async::Task<> GemProductManager::ClearAsync() {
    co_await MainThread::Switch();
    co_await _gemProductRepository.Clear();
    co_await InitAsync();
}

}  // namespace Mirelo
