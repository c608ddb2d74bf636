/*
 * Copies text to bytes and back one for one without decoding, so embedded zero bytes survive the
 * round trip.
 */
#include "foundation/save_system/string_extensions.h"

namespace Mirelo::SaveSystem {

std::vector<uint8_t> StringExtensions::ToBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string StringExtensions::FromBytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace Mirelo::SaveSystem
