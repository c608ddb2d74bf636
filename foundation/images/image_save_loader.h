// ImageSaveLoader: encoded image bytes stored by file name under one
// application folder, optionally in a sub-folder of it: files through
// FileDataStore (written atomically), or the process-wide in-memory store.
// Every operation does its work before it returns and hands back a completed
// task; a missing file loads as empty bytes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/images/save_root_option.h"
#include "foundation/save_system/file_data_store.h"
#include "foundation/save_system/i_data_store.h"
#include "foundation/save_system/saving_mode.h"
#include "platform/async/task.h"

namespace Mirelo::SaveSystem {

class ImageSaveLoader {
  public:
    // Path() is the option's root path, then "/" and `folder` when one is
    // given. Throws std::invalid_argument "Can not get path of option {0}" for
    // an option outside the three (before touching anything), "Unknow
    // SavingMode" followed by the mode for a mode outside the two, and
    // std::logic_error when the root path was never stored.
    ImageSaveLoader(SaveRootOption option, SavingMode mode, std::optional<std::string> folder);

    const std::string& Path() const { return _path; }
    bool HasFolder() const { return _hasFolder; }

    // The root path of an option; throws as the constructor does.
    static std::string RootPath(SaveRootOption option);

    Async::Task<Bytes> Load(const std::string& relativePath);
    // Creates the folder when missing and replaces an existing file.
    Async::Task<> Save(const std::string& relativePath, const Bytes& raw);
    // A missing file is no error.
    Async::Task<> DeleteSaveData(const std::string& relativePath);
    // Deletes the folder with everything in it (a missing one is no error).
    // A loader without a folder of its own fails instead and deletes nothing:
    // its path is a whole application folder, saves and caches included.
    Async::Task<> DeleteAllSaveData();

  private:
    std::unique_ptr<IDataStore<Bytes>> _dataStore;
    std::string _path;
    bool _hasFolder;
};

}  // namespace Mirelo::SaveSystem
