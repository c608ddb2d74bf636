/*
 * Turns text into Value trees and back with the nlohmann library, and converts single floats,
 * date-times and guids from or to a Value. Library exceptions from parsing leave as
 * JsonSyntaxError. A value that does not fit raises JsonMappingError with an empty path, because
 * these functions see only the value and not the member it belongs to; WithOuter can put the path
 * in front later. The strings written for NaN and the infinities must stay the same as those
 * ReadDouble accepts.
 */
#include "platform/json/json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Json {
namespace {

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char ToLower(char c) {
    return IsUpper(c) ? char(c - 'A' + 'a') : c;
}

// "got string \"abc\"" for scalars, "got array" for containers.
std::string Describe(const Value& value) {
    std::string text = std::string("got ") + value.type_name();
    // Containers are named but not dumped: Dump recurses with the nesting, so a very deep array
    // could exhaust the stack while its error is being built.
    if (value.is_primitive() && !value.is_null()) {
        std::string shown = Dump(value);
        // 37 bytes plus three dots make 40, so a shortened text is never longer than the limit.
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        text += " " + shown;
    }
    return text;
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ".
std::string WithoutLibraryPrefix(const char* message) {
    std::string text = message;
    if (!text.empty() && text.front() == '[') {
        auto end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

Value NonFiniteToValue(double value) {
    if (std::isnan(value)) return Value("NaN");
    return Value(value > 0 ? "Infinity" : "-Infinity");
}

}  // namespace

Value Parse(std::string_view text) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const Value::parse_error& error) {
        // parse_error derives from Value::exception, so this handler must come first, or the byte
        // offset would be lost and reported as 0.
        throw JsonSyntaxError(WithoutLibraryPrefix(error.what()), error.byte);
    } catch (const Value::exception& error) {
        // Numbers too large for a double end up here.
        throw JsonSyntaxError(WithoutLibraryPrefix(error.what()), 0);
    }
}

std::string Dump(const Value& value) {
    // An indent of -1 gives one line, and false leaves non-ASCII characters unescaped. The
    // library's default handler would throw on invalid UTF-8, also while an error message is being
    // built from such a value.
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string ToSnakeCase(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (IsUpper(c)) {
            if (i > 0 && name[i - 1] != '_') {
                char previous = name[i - 1];
                bool nextLower = i + 1 < name.size() && IsLower(name[i + 1]);
                // An underscore goes where a word starts: after a lower-case letter or digit, or
                // at the last capital of a run when a lower-case letter follows. In "HTTPServer"
                // only the S qualifies, giving "http_server"; "URL" has no such place and becomes
                // "url".
                if (IsLower(previous) || IsDigit(previous) || (IsUpper(previous) && nextLower))
                    out += '_';
            }
            out += ToLower(c);
        } else {
            out += c;
        }
    }
    return out;
}

namespace Detail {

void ThrowMismatch(const Value& value, const char* expected) {
    throw JsonMappingError("", std::string("expected ") + expected + ", " + Describe(value));
}

// For 300, 8 bits and unsigned the detail reads "300 is out of range for an unsigned 8-bit
// integer".
void ThrowOutOfRange(const Value& value, int bits, bool isSigned) {
    throw JsonMappingError("", Dump(value) + " is out of range for " +
                                   (isSigned ? "a " : "an unsigned ") + std::to_string(bits) +
                                   "-bit integer");
}

Value FloatToValue(float value) {
    // The library writes non-finite numbers as null, which would lose the value, so they become
    // strings first.
    if (!std::isfinite(value)) return NonFiniteToValue(value);
    // The shortest text of the float, held as the double it denotes, so the
    // writer prints that same short text.
    char buffer[32];
    // Widening 0.1f directly would print as 0.10000000149011612. Its shortest text is "0.1", and
    // reading that as a double prints "0.1" again.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0;
    std::from_chars(buffer, written.ptr, widened);
    return Value(widened);
}

Value DoubleToValue(double value) {
    if (!std::isfinite(value)) return NonFiniteToValue(value);
    return Value(value);
}

double ReadDouble(const Value& value, bool isFloat) {
    if (value.is_number()) {
        double number = value.get<double>();
        // The check runs on the double, before any narrowing: 1e39 is above the float maximum of
        // about 3.4e38 and is refused, though it is a valid double.
        if (isFloat && std::fabs(number) > double(std::numeric_limits<float>::max()))
            throw JsonMappingError("", Dump(value) + " is out of range for a float");
        return number;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    ThrowMismatch(value, "a number");
}

DateTime ReadDateTime(const Value& value) {
    // ThrowMismatch never returns, so get_ref below only sees a string; on another type it would
    // throw the library's own exception.
    if (!value.is_string()) ThrowMismatch(value, "a date-time string");
    const std::string& text = value.get_ref<const std::string&>();
    if (auto parsed = DateTime::TryParse(text)) return *parsed;
    throw JsonMappingError("", Dump(value) + " is not an ISO 8601 date-time");
}

Guid ReadGuid(const Value& value) {
    if (!value.is_string()) ThrowMismatch(value, "a guid string");
    if (auto parsed = Guid::TryParse(value.get_ref<const std::string&>())) return *parsed;
    throw JsonMappingError("", Dump(value) + " is not a guid");
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Only A to Z are folded, so other bytes must match exactly and the locale plays no part.
    // Folding keeps the length, which makes unequal sizes a sure mismatch.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    return true;
}

}  // namespace Detail
}  // namespace Json
