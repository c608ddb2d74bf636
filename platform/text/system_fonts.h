// The machine's fonts through fontconfig: the file behind a family and style,
// and the list of installed font files (what the host reports as its fonts).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Text {

struct SystemFontFile {
    std::string path;
    // Face inside a collection file (.ttc); 0 for plain font files.
    int faceIndex = 0;
    std::string family;
    std::string style;
};

class SystemFonts {
  public:
    // The installed face whose family equals family (case-insensitive, any of
    // its names) and whose style best matches style; nullopt when the family is
    // not installed (fontconfig itself would substitute another family).
    static std::optional<SystemFontFile> Find(const std::string& family, const std::string& style);

    // Every scalable font file fontconfig knows, sorted by path, each file once.
    static std::vector<std::string> ListFontFiles();
};

}  // namespace Text
