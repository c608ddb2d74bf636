// The repository interface the state stores hold: get, insert, insert-or-merge,
// delete and clear records of one type by their 64-bit key.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/async/task.h"

namespace Mirelo::SaveSystem {

template <class T>
class IRepository {
  public:
    virtual ~IRepository() = default;
    virtual Async::Task<std::optional<T>> Get(int64_t key) = 0;
    virtual Async::Task<> Insert(const T& entity) = 0;
    // Non-const: the stored record's merge may correct the incoming record.
    virtual Async::Task<> Update(T& entity) = 0;
    virtual Async::Task<> Delete(const T& entity) = 0;
    virtual Async::Task<> Clear() = 0;
};

}  // namespace Mirelo::SaveSystem
