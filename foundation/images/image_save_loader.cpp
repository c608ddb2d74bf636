/*
 * Resolves an application folder to a path, picks the store behind it once in the constructor, and
 * forwards each operation to that store. The two modes share the IDataStore interface, so the rest
 * of the class does not know whether bytes go to files or to memory. The path is read at
 * construction, so later changes to PersistencePaths do not move an existing loader.
 */
#include "foundation/images/image_save_loader.h"

#include <stdexcept>

#include "foundation/save_system/data_store_adaptor.h"
#include "foundation/save_system/in_memory_data_store.h"
#include "foundation/save_system/persistence_paths.h"

namespace Mirelo::SaveSystem {

std::string ImageSaveLoader::RootPath(SaveRootOption option) {
    switch (option) {
        case SaveRootOption::StreamingAssetsPath:
            return PersistencePaths::StreamingAssetsPath();
        case SaveRootOption::PersistentDataPath:
            return PersistencePaths::PersistentDataPath();
        case SaveRootOption::TemporaryCachePath:
            return PersistencePaths::TemporaryCachePath();
    }
    // Reached by a value cast from outside the enum, for which no case matches.
    throw std::invalid_argument("Can not get path of option " +
                                std::to_string(static_cast<int>(option)));
}

// RootPath runs in the initialiser list, so an unknown option throws before the mode is examined
// or a store is made.
ImageSaveLoader::ImageSaveLoader(SaveRootOption option, SavingMode mode,
                                 std::optional<std::string> folder)
    : _path(RootPath(option)), _hasFolder(folder.has_value()) {
    // With the root "/data" and the folder "screenshots/island" the path becomes
    // "/data/screenshots/island"; no separator is added at the end.
    if (folder) _path += "/" + *folder;
    switch (mode) {
        case SavingMode::File:
            // Both conversions return their input unchanged, because encoded image bytes are
            // already what the file holds.
            _dataStore = std::make_unique<DataStoreAdaptor<Bytes, Bytes>>(
                std::make_unique<FileDataStore>(_path), [](const Bytes& raw) { return raw; },
                [](const Bytes& raw) { return raw; });
            break;
        case SavingMode::InMemory:
            // The path acts as the key of the shared memory: loaders built with the same one see
            // each other's images.
            _dataStore = std::make_unique<InMemoryDataStore<Bytes>>(Bytes{}, _path);
            break;
        default:
            throw std::invalid_argument("Unknow SavingMode" + SavingModeName(mode));
    }
}

Async::Task<Bytes> ImageSaveLoader::Load(const std::string& relativePath) {
    return _dataStore->Load(relativePath);
}

Async::Task<> ImageSaveLoader::Save(const std::string& relativePath, const Bytes& raw) {
    return _dataStore->Save(relativePath, raw);
}

Async::Task<> ImageSaveLoader::DeleteSaveData(const std::string& relativePath) {
    return _dataStore->Detele(relativePath);
}

Async::Task<> ImageSaveLoader::DeleteAllSaveData() {
    // Without a folder, _path is the application root itself, and ClearAll would remove everything
    // stored there.
    if (!_hasFolder)
        return Async::Task<>::FromException(std::make_exception_ptr(
            std::logic_error("Image files directly under '" + _path +
                             "' have no folder of their own; delete them one by one")));
    return _dataStore->ClearAll();
}

}  // namespace Mirelo::SaveSystem
