// Records of one type kept as JSON files (or in memory) through a
// JsonSaveLoader. Every operation does its work before it returns and hands
// back an already completed task, so waiting on one from the main thread
// never blocks.
//
//   JsonRepository<UserSaveData> users;          // file mode
//   users.Update(record);                        // insert or merge
//   std::optional<UserSaveData> user = users.Get(42).Result();
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "foundation/save_system/i_repository.h"
#include "foundation/save_system/json_save_loader.h"
#include "foundation/save_system/save_record.h"
#include "foundation/save_system/saving_mode.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"

namespace Mirelo::SaveSystem {

template <SaveRecord T>
class JsonRepository : public IRepository<T> {
  public:
    JsonRepository() : JsonRepository(SavingMode::File) {}
    explicit JsonRepository(SavingMode mode)
        : _saveLoader(std::make_unique<JsonSaveLoader<T>>(mode)) {}

    // The record, or nullopt when none is stored; fails for an unreadable one.
    Async::Task<std::optional<T>> Get(int64_t key) override { return _saveLoader->Load(key); }

    // Writes the record unchanged, replacing a stored one of the same key.
    Async::Task<> Insert(const T& entity) override { return _saveLoader->Save(entity); }

    // Insert or merge: a stored record takes the saved fields of `entity`
    // (T::Update) and is written back; without one `entity` is written as it
    // is. A stored record whose content cannot be read is kept aside as
    // "<key>.json.bad" and `entity` is written whole; a file-system error
    // reading it fails the update and changes nothing. The indices of
    // `entity` are not rebuilt.
    Async::Task<> Update(T& entity) override {
        const int64_t key = entity.saveKey();
        Async::Task<std::optional<T>> loaded = _saveLoader->Load(key);
        if (loaded.IsFaulted()) {
            // A file that cannot be read at all (no access, a folder in its
            // place) is not replaced; only unreadable content is.
            if (IsFileSystemError(loaded.Error()))
                return Async::Task<>::FromException(loaded.Error());
            Async::Task<> setAside = _saveLoader->SetAsideSaveData(key);
            if (setAside.IsFaulted()) return setAside;
            Engine::Log::Warning("[JsonRepository] the stored " + std::string(T::FullTypeName) +
                                 " " + std::to_string(key) + " could not be read; kept it as " +
                                 JsonSaveLoader<T>::ComposeFileName(key) +
                                 ".bad and wrote the new record");
            return Insert(entity);
        }
        std::optional<T> stored = loaded.Result();
        if (!stored) return Insert(entity);
        try {
            stored->Update(entity);
        } catch (...) {
            return Async::Task<>::FromException(std::current_exception());
        }
        return _saveLoader->Save(*stored);
    }

    Async::Task<> Delete(const T& entity) override { return _saveLoader->DeleteSaveData(entity); }

    // Removes every record of this type.
    Async::Task<> Clear() override { return _saveLoader->DeleteAllSaveData(); }

  private:
    static bool IsFileSystemError(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const Engine::FileError&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    std::unique_ptr<IDataSaveLoader<T>> _saveLoader;
};

}  // namespace Mirelo::SaveSystem
