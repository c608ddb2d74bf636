// Stores records of one type as compact JSON text, one "<key>.json" per record
// in the folder "<persistent-data path>/<T::FullTypeName>" (fixed when the
// loader is made). Loads rebuild the record's indices. An unreadable file
// (not JSON, a value of the wrong type, an index that cannot be built) is
// logged as an error and fails the load; the file stays as it is.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/save_system/data_store_adaptor.h"
#include "foundation/save_system/file_data_store.h"
#include "foundation/save_system/i_data_save_loader.h"
#include "foundation/save_system/in_memory_data_store.h"
#include "foundation/save_system/persistence_paths.h"
#include "foundation/save_system/save_record.h"
#include "foundation/save_system/saving_mode.h"
#include "foundation/save_system/string_extensions.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo::SaveSystem {

template <SaveRecord T>
class JsonSaveLoader : public IDataSaveLoader<T> {
  public:
    // Throws std::invalid_argument "Unknow SavingMode<name or number>" for any
    // other mode, and std::logic_error when no persistent-data path is known.
    explicit JsonSaveLoader(SavingMode mode)
        : _folder(PersistencePaths::PersistentDataPath() + "/" + std::string(T::FullTypeName)) {
        switch (mode) {
            case SavingMode::File:
                _dataStore = std::make_unique<DataStoreAdaptor<Bytes, std::string>>(
                    std::make_unique<FileDataStore>(_folder),
                    [](const Bytes& bytes) { return StringExtensions::FromBytes(bytes); },
                    [](const std::string& text) { return StringExtensions::ToBytes(text); });
                break;
            case SavingMode::InMemory:
                _dataStore = std::make_unique<InMemoryDataStore<std::string>>("", _folder);
                break;
            default:
                throw std::invalid_argument("Unknow SavingMode" + SavingModeName(mode));
        }
    }

    static std::string ComposeFileName(int64_t key) { return std::to_string(key) + ".json"; }

    // The folder of this record type.
    const std::string& folder() const { return _folder; }

    Async::Task<std::optional<T>> Load(int64_t key) override {
        const std::string fileName = ComposeFileName(key);
        try {
            std::string text = _dataStore->Load(fileName).Result();
            std::optional<T> record = Json::FromJsonOrNull<T>(text);
            if (record) record->BuildIndex();
            return Async::Task<std::optional<T>>::FromResult(std::move(record));
        } catch (...) {
            auto error = std::current_exception();
            Engine::Log::Error("[JsonSaveLoader] cannot load " + std::string(T::FullTypeName) +
                               "/" + fileName + ": " + Engine::Log::Describe(error));
            return Async::Task<std::optional<T>>::FromException(error);
        }
    }

    Async::Task<> Save(const T& entity) override {
        std::string text;
        std::string fileName;
        try {
            text = Json::ToJson(entity);
            fileName = ComposeFileName(entity.saveKey());
        } catch (...) {
            return Async::Task<>::FromException(std::current_exception());
        }
        return _dataStore->Save(fileName, text);
    }

    Async::Task<> DeleteSaveData(const T& entity) override {
        return _dataStore->Detele(ComposeFileName(entity.saveKey()));
    }

    Async::Task<> DeleteAllSaveData() override { return _dataStore->ClearAll(); }

    Async::Task<> SetAsideSaveData(int64_t key) override {
        const std::string fileName = ComposeFileName(key);
        return _dataStore->Rename(fileName, fileName + ".bad");
    }

  private:
    std::string _folder;
    std::unique_ptr<IDataStore<std::string>> _dataStore;
};

}  // namespace Mirelo::SaveSystem
