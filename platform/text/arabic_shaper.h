// Arabic and Persian contextual shaping into presentation-form code points,
// for text transforms that prepare strings before layout: each letter becomes
// its isolated, initial, medial or final form (U+FB50..U+FDFF, U+FE70..U+FEFF)
// in logical order, and lam followed by alef becomes one ligature character.
// The layout engine itself shapes with HarfBuzz and does not need this.
#pragma once

#include <string>
#include <string_view>

namespace Text {

struct ArabicShapingOptions {
    // Digits converted (see preserveNumbers) become the Persian digits
    // U+06F0..U+06F9; otherwise the Arabic-Indic digits U+0660..U+0669.
    bool farsi = true;
    // Rich-text tags ("<...>") are copied unchanged and the letters on either
    // side join as if the tag were not there.
    bool fixTextTags = true;
    // false: the digits 0..9 are converted as farsi says; true: kept.
    bool preserveNumbers = false;
};

class ArabicShaper {
  public:
    // The shaped text. Its length can be shorter than the input's (one code
    // unit per lam-alef ligature); everything else keeps its place.
    static std::u16string Shape(std::u16string_view text, const ArabicShapingOptions& options = {});
};

}  // namespace Text
