// The text component the widgets write their counts into, and the small
// helpers they share: 8-bit colours to engine colours and the number formats
// of the count texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/gfx/texture.h"
#include "ui/text/zt_text.h"

namespace Mirelo::Widgets {

// The count texts' component (set with autoSetTextByKey off: the widgets
// write the text).
using CountText = ZtText;

inline Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// The shortest text that reads back as the same float: "3", "4.97", "-0.5".
std::string FormatGeneral(float value);
// Rounded to the nearest integer, halves to the even neighbour: "2" for 2.5.
std::string FormatRounded(float value);
// Truncated toward zero: "5" for 5.9.
std::string FormatTruncated(float value);

}  // namespace Mirelo::Widgets
