// A store that keeps its values in one process-wide map per value type, keyed
// by "<saveFolderPath>/<fileName>", so every in-memory store of one type and
// folder sees the same values for the life of the process. Safe from any
// thread. ClearAll removes only the entries of its own folder.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/save_system/data_store.h"

namespace Mirelo::SaveSystem {

template <class T>
class InMemoryDataStore : public DataStore<T> {
  public:
    InMemoryDataStore(T defaultValue, std::string name)
        : DataStore<T>(std::move(name)), defaultValue(std::move(defaultValue)) {}

    Async::Task<T> Load(const std::string& fileName) override {
        auto& shared = Shared();
        std::lock_guard lock(shared.mutex);
        auto it = shared.values.find(this->ComposePath(fileName));
        return Async::Task<T>::FromResult(it == shared.values.end() ? defaultValue : it->second);
    }

    Async::Task<> Save(const std::string& fileName, const T& data) override {
        auto& shared = Shared();
        std::lock_guard lock(shared.mutex);
        shared.values[this->ComposePath(fileName)] = data;
        return Async::Task<>::CompletedTask();
    }

    Async::Task<> Detele(const std::string& fileName) override {
        auto& shared = Shared();
        std::lock_guard lock(shared.mutex);
        shared.values.erase(this->ComposePath(fileName));
        return Async::Task<>::CompletedTask();
    }

    Async::Task<> ClearAll() override {
        const std::string prefix = this->saveFolderPath + "/";
        auto& shared = Shared();
        std::lock_guard lock(shared.mutex);
        std::erase_if(shared.values,
                      [&](const auto& entry) { return entry.first.starts_with(prefix); });
        return Async::Task<>::CompletedTask();
    }

    Async::Task<> Rename(const std::string& fileName, const std::string& newFileName) override {
        auto& shared = Shared();
        std::lock_guard lock(shared.mutex);
        auto it = shared.values.find(this->ComposePath(fileName));
        if (it != shared.values.end()) {
            T value = std::move(it->second);
            shared.values.erase(it);
            shared.values[this->ComposePath(newFileName)] = std::move(value);
        }
        return Async::Task<>::CompletedTask();
    }

    T defaultValue;

  private:
    struct SharedMap {
        std::mutex mutex;
        std::unordered_map<std::string, T> values;
    };
    // Created at first use and kept for the whole process.
    static SharedMap& Shared() {
        static SharedMap* map = new SharedMap();
        return *map;
    }
};

}  // namespace Mirelo::SaveSystem
