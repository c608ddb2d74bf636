// Named values of one type under one folder: the lowest layer of the save
// system. Every operation does its work before it returns and hands back an
// already completed task (failed when the work failed).
#pragma once

#include <string>

#include "platform/async/task.h"

namespace Mirelo::SaveSystem {

template <class T>
class IDataStore {
  public:
    virtual ~IDataStore() = default;
    // The value, or the store's "nothing" value (empty bytes, the default) when none is stored.
    virtual Async::Task<T> Load(const std::string& fileName) = 0;
    // Replaces any stored value whole.
    virtual Async::Task<> Save(const std::string& fileName, const T& data) = 0;
    // Removes one value; a missing one is no error.
    virtual Async::Task<> Detele(const std::string& fileName) = 0;
    // Removes every value of this store.
    virtual Async::Task<> ClearAll() = 0;
    // Moves a value to another name, replacing what is stored there; a missing
    // value is no error. Used to keep an unreadable record aside.
    virtual Async::Task<> Rename(const std::string& fileName, const std::string& newFileName) = 0;
};

}  // namespace Mirelo::SaveSystem
