// Where a repository keeps its records: files under the persistent-data path,
// or process-wide in-memory maps (tests and tools).
#pragma once

#include <string>

namespace Mirelo::SaveSystem {

enum class SavingMode { File = 0, InMemory = 1 };

// "File", "InMemory", or the number of an undefined value.
std::string SavingModeName(SavingMode mode);

}  // namespace Mirelo::SaveSystem
