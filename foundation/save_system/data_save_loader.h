// An abstract base for loaders that pick their store from a SavingMode.
// JsonSaveLoader does not derive from it; it is kept for loaders to come.
#pragma once

#include "foundation/save_system/i_data_save_loader.h"
#include "foundation/save_system/saving_mode.h"

namespace Mirelo::SaveSystem {

template <class T>
class DataSaveLoader : public IDataSaveLoader<T> {
  protected:
    explicit DataSaveLoader(SavingMode mode) : savingMode(mode) {}

    SavingMode savingMode;
};

}  // namespace Mirelo::SaveSystem
