// The base of the concrete stores: one folder path, fixed at construction.
#pragma once

#include <string>
#include <utility>

#include "foundation/save_system/i_data_store.h"

namespace Mirelo::SaveSystem {

template <class T>
class DataStore : public IDataStore<T> {
  public:
    explicit DataStore(std::string path) : saveFolderPath(std::move(path)) {}

    // "<saveFolderPath>/<fileName>".
    std::string ComposePath(const std::string& fileName) const {
        return saveFolderPath + "/" + fileName;
    }

    std::string saveFolderPath;
};

}  // namespace Mirelo::SaveSystem
