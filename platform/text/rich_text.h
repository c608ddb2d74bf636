// The rich-text tags the layout understands: <b>...</b> (bold) and
// <size=V>...</size>, where V is an absolute size ("14", "14px"), a share of
// the base size ("150%", "1.5em") or an offset from it ("+4", "-2"). Tags nest;
// a closing tag without its opening one is dropped. Any other tag, or one
// with a bad value, stays in the text as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Text {

struct SizeSpec {
    enum class Kind : uint8_t { Base, Absolute, Scale, Offset };
    Kind kind = Kind::Base;
    float value = 0;

    float Resolve(float baseSize) const;
    bool operator==(const SizeSpec&) const = default;
};

struct CharacterStyle {
    SizeSpec size;
    bool bold = false;
    bool operator==(const CharacterStyle&) const = default;
};

struct StyledText {
    // The text with its tags removed.
    std::u16string text;
    // Per code unit of text: its index in the source and its style.
    std::vector<int> sourceIndex;
    std::vector<CharacterStyle> styles;
};

class RichText {
  public:
    // With enabled false the source is taken as plain text.
    static StyledText Parse(std::u16string_view source, bool enabled = true);
};

}  // namespace Text
