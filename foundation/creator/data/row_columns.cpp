/*
 * Turns single spreadsheet cells into int, text, decimal or flag values by branching on the JSON
 * type each cell holds. Text is parsed with std::from_chars, which ignores the process locale, and
 * must be used up to its last character. Input that does not fit throws CellFormatError, to which
 * ReadColumn adds the column.
 */
#include "foundation/creator/data/row_columns.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/json/convert.h"
#include "platform/json/json.h"

namespace Mirelo::IslandCreator::Data::Cells {

namespace {

// Drops one leading '+', which the "C" parsers do not take; "+-1" stays bad.
std::string_view WithoutPlus(std::string_view text) {
    // A lone "+" is kept, so it fails in the parser.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    const char* spaces = " \t\r\n\f\v";
    auto begin = text.find_first_not_of(spaces);
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(spaces);
    return text.substr(begin, end - begin + 1);
}

// Being noreturn, it lets ToInt and ToFlag end in a call to it without a return value.
[[noreturn]] void Fail(const Cell& cell, const char* expected) {
    throw CellFormatError(Json::Dump(cell) + " is not " + expected);
}

int FromDouble(const Cell& cell, double number) {
    // Halves go to the even neighbour, as the default rounding mode does.
    double rounded = std::nearbyint(number);
    // Negated so that NaN, which fails every comparison, is refused as well. The check precedes
    // the cast because converting an out-of-range double to int is undefined.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        Fail(cell, "a 32-bit whole number");
    return int(rounded);
}

}  // namespace

int ToInt(const Cell& cell) {
    if (cell.is_null()) return 0;
    if (cell.is_boolean()) return cell.get<bool>() ? 1 : 0;
    if (cell.is_number_integer() || cell.is_number_unsigned()) {
        if (cell.is_number_unsigned()) {
            auto u = cell.get<uint64_t>();
            // Compared as unsigned 64-bit, before narrowing could wrap a large value into range.
            if (u > uint64_t(std::numeric_limits<int>::max())) Fail(cell, "a 32-bit whole number");
            return int(u);
        }
        auto s = cell.get<int64_t>();
        if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max())
            Fail(cell, "a 32-bit whole number");
        return int(s);
    }
    if (cell.is_number_float()) return FromDouble(cell, cell.get<double>());
    if (cell.is_string()) {
        // get_ref matters: the view points into the cell's own string, where a copy would be gone
        // after this statement.
        std::string_view text = WithoutPlus(Trim(cell.get_ref<const std::string&>()));
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // "1.5" parses as 1 but stops at the point, so the end check refuses it.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            Fail(cell, "a 32-bit whole number");
        return value;
    }
    Fail(cell, "a whole number");
}

std::string ToText(const Cell& cell) {
    if (cell.is_null()) return "";
    if (cell.is_string()) return cell.get<std::string>();
    if (cell.is_boolean()) return cell.get<bool>() ? "True" : "False";
    return Json::Dump(cell);
}

double ToDecimal(const Cell& cell) {
    // Numbers skip the text form; other cells go through ToText, which makes null "" and thus 0.
    if (cell.is_number()) return cell.get<double>();
    return StringToDouble(ToText(cell));
}

bool ToFlag(const Cell& cell) {
    if (cell.is_null()) return false;
    if (cell.is_boolean()) return cell.get<bool>();
    if (cell.is_number()) return cell.get<double>() != 0;
    if (cell.is_string()) {
        std::string_view text = Trim(cell.get_ref<const std::string&>());
        if (Json::Detail::EqualsIgnoreCase(text, "true")) return true;
        if (Json::Detail::EqualsIgnoreCase(text, "false")) return false;
    }
    Fail(cell, "true or false");
}

double StringToDouble(std::string_view text) {
    // Tested before trimming, so a text of spaces alone is an error, not 0.
    if (text.empty()) return 0;
    std::string_view number = WithoutPlus(Trim(text));
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size())
        throw CellFormatError("\"" + std::string(text) + "\" is not a number");
    return value;
}

}  // namespace Mirelo::IslandCreator::Data::Cells
