// GameConstantsManager: the two game constants the server decides, kept
// between runs in "Mirelo.SaveSystem.GameConstantsSaveData/0.json": how much
// energy makes a key and the chest-with-key interval in seconds. Plain values,
// not published as a stream; the user store reads EnergyPerKey at every
// charge.
//
// Init loads the saved record (5 and 36000 when there is none, or when it
// cannot be read, with the "[GameConstant Init Exception:] " warning); Update
// saves a record from the server and takes its values; Clear deletes the
// record and runs Init. An energy per key of 0 or less is never taken: Update
// refuses such a record (a warning, nothing written, values kept) and Init
// reads a stored one as 5.
//
// Each operation returns a stream that emits one unit and completes. The work
// starts at the call, on the main thread (at once when called there, else at
// the next queue drain), and the stream replays its end to every subscriber.
// The two values may be read from any thread.
#pragma once

#include <atomic>

#include "core/constants/i_game_manager.h"
#include "foundation/save_system/game_constants_save_data.h"
#include "foundation/save_system/json_repository.h"
#include "platform/async/task.h"
#include "platform/rx/observable.h"

namespace Mirelo {

class DIContainer;

class GameConstantsManager {
  public:
    static constexpr int ENERGY_PER_KEY_TUTORIAL = 1;
    static constexpr int ENERGY_PER_KEY_DEFAULT = 5;
    static constexpr int CHEST_WITH_KEY_INTERVAL_DEFAULT = 36000;

    // `container` answers IGameManager at every read of EnergyPerKey; it must
    // outlive this store. The repository's folder is fixed here, so the
    // persistent-data path must be stored first.
    explicit GameConstantsManager(DIContainer& container);
    GameConstantsManager(const GameConstantsManager&) = delete;
    GameConstantsManager& operator=(const GameConstantsManager&) = delete;

    // ENERGY_PER_KEY_TUTORIAL while IGameManager::IsTutorialMode is true (an
    // unregistered or absent start-up object counts as not in the tutorial),
    // else the stored value; 0 before the first Init or Update.
    int EnergyPerKey() const;
    // Seconds; 0 before the first Init or Update.
    int ChestWithKeyInterval() const { return _chestWithKeyInterval.load(); }

    // Never fails.
    Rx::Observable<Rx::Unit> Init();
    // A failed save passes its error on and keeps the values.
    Rx::Observable<Rx::Unit> Update(SaveSystem::GameConstantsSaveData record);
    Rx::Observable<Rx::Unit> Clear();

  private:
    Async::Task<> InitAsync();
    Async::Task<> UpdateAsync(SaveSystem::GameConstantsSaveData record);
    Async::Task<> ClearAsync();
    void Take(int energyPerKey, int chestWithKeyInterval);

    DIContainer& _container;
    SaveSystem::JsonRepository<SaveSystem::GameConstantsSaveData> _repository;
    std::atomic<int> _energyPerKey{0};
    std::atomic<int> _chestWithKeyInterval{0};
};

}  // namespace Mirelo
