// A store of byte blobs as files of one folder. Saves are atomic (a temporary
// "<fileName>.tmp" is written, flushed and renamed over the file), so a
// process killed mid-write leaves the old file or the new one. A missing file
// loads as empty bytes. File-system errors fail the operation's task.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/save_system/data_store.h"

namespace Mirelo::SaveSystem {

using Bytes = std::vector<uint8_t>;

class FileDataStore : public DataStore<Bytes> {
  public:
    explicit FileDataStore(std::string path);

    Async::Task<Bytes> Load(const std::string& fileName) override;
    // Creates the folder when missing.
    Async::Task<> Save(const std::string& fileName, const Bytes& data) override;
    Async::Task<> Detele(const std::string& fileName) override;
    // Deletes the whole folder; a missing folder is no error.
    Async::Task<> ClearAll() override;
    Async::Task<> Rename(const std::string& fileName, const std::string& newFileName) override;
};

}  // namespace Mirelo::SaveSystem
