// The hash that names animator states and parameters: 32-bit FNV-1a over the
// name's UTF-8 bytes, read as a signed int. Stable across runs and builds,
// so hashes may be kept in fields and content.
#pragma once

#include <cstdint>
#include <string_view>

namespace Anim {

constexpr int StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace Anim
