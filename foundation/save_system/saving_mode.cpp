/*
 * Turns a saving mode into text; a value outside the enum, such as 7, gives "7".
 */
#include "foundation/save_system/saving_mode.h"

namespace Mirelo::SaveSystem {

std::string SavingModeName(SavingMode mode) {
    switch (mode) {
        case SavingMode::File:
            return "File";
        case SavingMode::InMemory:
            return "InMemory";
    }
    return std::to_string(static_cast<int>(mode));
}

}  // namespace Mirelo::SaveSystem
