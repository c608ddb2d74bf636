/*
 * Holds two integers in atomics and backs them with a one-record repository. Init, Update and
 * Clear each wrap a coroutine in a stream; the coroutine switches to the main thread before it
 * touches the repository. Values from a load or an update pass through Take, and Clear gets there
 * by running InitAsync. Reads use the atomics alone, except that EnergyPerKey first asks the
 * container for the tutorial state.
 */
#include "core/constants/game_constants_manager.h"

#include <exception>
#include <optional>
#include <string>

#include "core/container/di_container.h"
#include "core/state/main_thread.h"
#include "core/state/store_log.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

using SaveSystem::GameConstantsSaveData;

GameConstantsManager::GameConstantsManager(DIContainer& container) : _container(container) {}

int GameConstantsManager::EnergyPerKey() const {
    bool tutorial = false;
    try {
        // A null object and a missing factory both leave the flag false; other exceptions from the
        // container reach the caller.
        if (IGameManager* gameManager = _container.GetObject<IGameManager>())
            tutorial = gameManager->IsTutorialMode();
    } catch (const DIContainer::KeyNotFoundException&) {
        // Start-up has not registered its object: no tutorial is running.
    }
    return tutorial ? ENERGY_PER_KEY_TUTORIAL : _energyPerKey.load();
}

Rx::Observable<Rx::Unit> GameConstantsManager::Init() {
    return Rx::FromTask(InitAsync());
}

Rx::Observable<Rx::Unit> GameConstantsManager::Update(GameConstantsSaveData record) {
    return Rx::FromTask(UpdateAsync(std::move(record)));
}

Rx::Observable<Rx::Unit> GameConstantsManager::Clear() {
    return Rx::FromTask(ClearAsync());
}

Async::Task<> GameConstantsManager::InitAsync() {
    std::exception_ptr error;
    try {
        co_await MainThread::Switch();
        std::optional<GameConstantsSaveData> stored = co_await _repository.Get(0);
        GameConstantsSaveData record =
            stored ? *stored
                   : GameConstantsSaveData(ENERGY_PER_KEY_DEFAULT, CHEST_WITH_KEY_INTERVAL_DEFAULT);
        // Only the energy is replaced, and only in memory: a stored -2 with interval 1800 gives 5
        // and 1800, and the file keeps its -2.
        if (record.waterEnergyPerKey <= 0) {
            Engine::Log::Warning("[GameConstantsManager] the stored energy per key " +
                                 std::to_string(record.waterEnergyPerKey) +
                                 " is not positive; using " +
                                 std::to_string(ENERGY_PER_KEY_DEFAULT));
            record.waterEnergyPerKey = ENERGY_PER_KEY_DEFAULT;
        }
        Take(record.waterEnergyPerKey, record.chestWithKeyInterval);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        StoreLog::Warning("[GameConstant Init Exception:] ", error);
        Take(ENERGY_PER_KEY_DEFAULT, CHEST_WITH_KEY_INTERVAL_DEFAULT);
    }
}

Async::Task<> GameConstantsManager::UpdateAsync(GameConstantsSaveData record) {
    co_await MainThread::Switch();
    if (record.waterEnergyPerKey <= 0) {
        // A key for no energy would turn every charge into keys without end.
        Engine::Log::Warning("[GameConstantsManager] refused the energy per key " +
                             std::to_string(record.waterEnergyPerKey) +
                             "; kept the current constants");
        co_return;
    }
    // The save comes before Take, so a throw here leaves the old values in force.
    co_await _repository.Update(record);
    record.BuildIndex();
    Take(record.waterEnergyPerKey, record.chestWithKeyInterval);
}

Async::Task<> GameConstantsManager::ClearAsync() {
    co_await MainThread::Switch();
    co_await _repository.Clear();
    // The record is gone by now, so this load takes the defaults. A failed delete throws above and
    // skips it.
    co_await InitAsync();
}

void GameConstantsManager::Take(int energyPerKey, int chestWithKeyInterval) {
    // Each value is its own atomic, which lets other threads read it without a lock.
    _energyPerKey.store(energyPerKey);
    _chestWithKeyInterval.store(chestWithKeyInterval);
}

}  // namespace Mirelo
