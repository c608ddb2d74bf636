// Text <-> bytes for the save files. Text is kept as UTF-8, the platform's
// default encoding, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Mirelo::SaveSystem {

class StringExtensions {
  public:
    static std::vector<uint8_t> ToBytes(const std::string& text);
    static std::string FromBytes(const std::vector<uint8_t>& bytes);
};

}  // namespace Mirelo::SaveSystem
