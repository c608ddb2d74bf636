/*
 * Reads, writes, deletes and renames files under saveFolderPath before each call returns. What the
 * work throws is handed back in the task: Load catches it itself because its task carries a
 * result, the others go through Run. Failures reported through an error_code are thrown as
 * Engine::FileError and so take the same way out.
 */
#include "foundation/save_system/file_data_store.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/engine/file_util.h"

namespace Mirelo::SaveSystem {

namespace fs = std::filesystem;

namespace {

// Runs file work and turns what it throws into a failed task.
template <class F>
Async::Task<> Run(F&& work) {
    try {
        work();
        return Async::Task<>::CompletedTask();
    } catch (...) {
        return Async::Task<>::FromException(std::current_exception());
    }
}

}  // namespace

FileDataStore::FileDataStore(std::string path) : DataStore<Bytes>(std::move(path)) {}

Async::Task<Bytes> FileDataStore::Load(const std::string& fileName) {
    try {
        auto bytes = Engine::ReadFileBytes(ComposePath(fileName));
        // No bytes from ReadFileBytes becomes an empty blob, so a missing file and an empty one
        // look alike to the caller.
        return Async::Task<Bytes>::FromResult(bytes ? std::move(*bytes) : Bytes{});
    } catch (...) {
        return Async::Task<Bytes>::FromException(std::current_exception());
    }
}

Async::Task<> FileDataStore::Save(const std::string& fileName, const Bytes& data) {
    return Run([&] {
        // Needed before each write, as ClearAll removes the folder itself.
        Engine::EnsureDirectory(saveFolderPath);
        Engine::WriteFileAtomically(ComposePath(fileName), data);
    });
}

Async::Task<> FileDataStore::Detele(const std::string& fileName) {
    return Run([&] {
        std::error_code ec;
        const std::string path = ComposePath(fileName);
        // fs::remove would delete an empty folder, so folders are refused first. symlink_status
        // does not follow links, so a link to a folder is removed as a link.
        if (fs::is_directory(fs::symlink_status(path, ec)))
            throw Engine::FileError("cannot delete '" + path + "': it is a folder");
        // Overwrites the ec of the status check; a file that is not there gives no error.
        fs::remove(path, ec);
        if (ec)
            throw Engine::FileError("cannot delete '" + ComposePath(fileName) +
                                    "': " + ec.message());
    });
}

Async::Task<> FileDataStore::ClearAll() {
    return Run([&] {
        std::error_code ec;
        fs::remove_all(saveFolderPath, ec);
        if (ec)
            throw Engine::FileError("cannot delete folder '" + saveFolderPath +
                                    "': " + ec.message());
    });
}

Async::Task<> FileDataStore::Rename(const std::string& fileName, const std::string& newFileName) {
    return Run([&] {
        std::error_code ec;
        // Without this check fs::rename would report an error for a missing source, which the
        // store contract counts as success.
        if (!fs::exists(ComposePath(fileName), ec)) return;
        fs::rename(ComposePath(fileName), ComposePath(newFileName), ec);
        if (ec)
            throw Engine::FileError("cannot rename '" + ComposePath(fileName) + "' to '" +
                                    newFileName + "': " + ec.message());
    });
}

}  // namespace Mirelo::SaveSystem
