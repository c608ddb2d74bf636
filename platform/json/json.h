// Reading and writing records as JSON text: the general reader and the writer.
//
// Writing is compact and in declaration order; every member is written (zero,
// false, empty and null included); 64-bit integers are exact; floats and
// doubles take their shortest text that reads back to the same value (NaN and
// the infinities as the strings "NaN", "Infinity", "-Infinity"); date-times
// as DateTime::ToIsoString; guids as their 36-character text. Strings that
// are not valid UTF-8 have the bad bytes replaced by U+FFFD.
//
// Reading matches JSON members to record members by name, exactly or else
// ignoring case; a later duplicate wins. Missing members keep the values the
// record's default constructor gave them, unknown members are ignored,
// members declared with Json::Property are never read. Integers must be
// integral JSON numbers within the member's range; a list is replaced by the
// JSON array; nulls as RecordOptions says. Text that is not JSON throws
// JsonSyntaxError; JSON that does not fit throws JsonMappingError naming the
// member. A record's AfterJsonRead() runs once its members are read, and what
// it throws passes through unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/convert.h"
#include "platform/json/json_error.h"
#include "platform/json/record.h"

namespace Json {

// Throws JsonSyntaxError.
Value Parse(std::string_view text);
// Compact text.
std::string Dump(const Value& value);

template <class T>
void ReadInto(const Value& value, T& target) {
    Detail::Read(value, target, Detail::ReadContext{});
}

template <class T>
T FromValue(const Value& value) {
    T result{};
    ReadInto(value, result);
    return result;
}

template <class T>
T FromJson(std::string_view text) {
    return FromValue<T>(Parse(text));
}

// Empty text, only whitespace, or the literal null give nullopt; anything else
// as FromJson.
template <class T>
std::optional<T> FromJsonOrNull(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return std::nullopt;
    Value value = Parse(text);
    if (value.is_null()) return std::nullopt;
    return FromValue<T>(value);
}

template <class T>
Value ToValue(const T& value) {
    return Detail::Write(value);
}

template <class T>
std::string ToJson(const T& value) {
    return Dump(ToValue(value));
}

}  // namespace Json
