// A system font face named by family and style, and the Simplified Chinese
// faces of each platform's system fonts.
#pragma once

#include <string>
#include <utility>

namespace Mirelo::Utility {

struct FontFaceMetadata {
    FontFaceMetadata(std::string fontFamily, std::string styleName)
        : fontFamily(std::move(fontFamily)), styleName(std::move(styleName)) {}

    std::string fontFamily;
    std::string styleName;
};

struct AndroidFontFaceMeta {
    static inline const FontFaceMetadata simpleChinese{"Noto Sans CJK SC", "Regular"};
};

struct IosFontFaceMeta {
    static inline const FontFaceMetadata simpleChinese{"PingFang SC", "Regular"};
};

}  // namespace Mirelo::Utility
