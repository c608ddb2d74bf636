// Turns records into stored text and back: the middle layer of the save system.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/async/task.h"

namespace Mirelo::SaveSystem {

template <class T>
class IDataSaveLoader {
  public:
    virtual ~IDataSaveLoader() = default;
    // The record with its indices built, or nullopt when none is stored. An
    // unreadable record fails the task and is left as it is.
    virtual Async::Task<std::optional<T>> Load(int64_t key) = 0;
    virtual Async::Task<> Save(const T& entity) = 0;
    virtual Async::Task<> DeleteSaveData(const T& entity) = 0;
    virtual Async::Task<> DeleteAllSaveData() = 0;
    // Moves the stored record of `key` to "<key>.json.bad" (replacing an older
    // one), so an unreadable record can be replaced without being lost.
    virtual Async::Task<> SetAsideSaveData(int64_t key) = 0;
};

}  // namespace Mirelo::SaveSystem
