// The image types an image file can have: the file's extension, which also
// picks the encoding (compared exactly, so "JPG" is none of them).
#pragma once

#include <string_view>

namespace Mirelo::SaveSystem {

struct ImageType {
    static constexpr std::string_view JPG = "jpg";
    static constexpr std::string_view PNG = "png";
};

}  // namespace Mirelo::SaveSystem
