#include "ui/widgets/widget_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Mirelo::Widgets {

namespace {

// A whole number in float range as decimal text; not-a-number and infinities
// have no integer, so they keep their general form.
std::string FormatWhole(float whole) {
    if (!std::isfinite(whole)) return FormatGeneral(whole);
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(whole));
    std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return text == "-0" ? "0" : text;
}

}  // namespace

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string FormatRounded(float value) {
    return FormatWhole(std::nearbyint(value));
}

std::string FormatTruncated(float value) {
    return FormatWhole(std::trunc(value));
}

}  // namespace Mirelo::Widgets
