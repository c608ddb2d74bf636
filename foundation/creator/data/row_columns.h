// How an island-planning row class turns one spreadsheet row into its typed
// columns. A row is the list of its cell values as the spreadsheet service
// gives them (numbers, texts, booleans or null); trailing empty cells are left
// out, so a row may be shorter than its sheet. Each row class declares its
// columns in order with a static Columns() table; column n is read from cell n
// when the row has it and keeps its default (-1, "", 0, false) otherwise.
//
// Cell conversions:
//   int      a whole number, or the text of one (sign and surrounding spaces
//            allowed); a fraction rounds to the nearest, halves to even; true
//            and false are 1 and 0; null is 0; other text fails.
//   text     the text itself; numbers and booleans ("True", "False") as text;
//            null is "".
//   decimal  the cell as text, then StringToDouble: "" (and null) is 0,
//            otherwise a number in the "C" format whatever the process locale;
//            other text fails.
//   flag     true and false, or those texts in any letter case; a number is
//            true unless 0; null is false; other text fails.
// A cell that does not convert throws CellFormatError naming the column.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/json/record.h"

namespace Mirelo::IslandCreator::Data {

using Cell = Json::Value;
using Row = std::vector<Cell>;

class CellFormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

namespace Cells {
int ToInt(const Cell& cell);
std::string ToText(const Cell& cell);
double ToDecimal(const Cell& cell);
bool ToFlag(const Cell& cell);
// 0 for an empty text; otherwise the whole text (spaces around it allowed) as
// a number in the "C" format; CellFormatError for anything else.
double StringToDouble(std::string_view text);
}  // namespace Cells

template <class R, class M>
struct Column {
    std::string_view name;
    M R::*member;
};

template <class R, class M>
constexpr Column<R, M> MakeColumn(std::string_view name, M R::*member) {
    return {name, member};
}

namespace Detail {

template <class M>
M Convert(const Cell& cell) {
    if constexpr (std::is_same_v<M, int>)
        return Cells::ToInt(cell);
    else if constexpr (std::is_same_v<M, std::string>)
        return Cells::ToText(cell);
    else if constexpr (std::is_same_v<M, bool>)
        return Cells::ToFlag(cell);
    else if constexpr (std::is_floating_point_v<M>)
        return static_cast<M>(Cells::ToDecimal(cell));
    else
        static_assert(sizeof(M) == 0, "row columns are int, text, decimal or flag");
}

template <class R, class M>
void ReadColumn(R& row, const Row& cells, std::size_t index, const Column<R, M>& column) {
    if (index >= cells.size()) return;
    try {
        row.*column.member = Convert<M>(cells[index]);
    } catch (const CellFormatError& error) {
        throw CellFormatError("column " + std::to_string(index) + " (" + std::string(column.name) +
                              "): " + error.what());
    }
}

}  // namespace Detail

// Fills the columns of `row` from `cells`, in column order.
template <class R>
void ReadColumns(R& row, const Row& cells) {
    std::apply(
        [&](const auto&... column) {
            std::size_t index = 0;
            (Detail::ReadColumn(row, cells, index++, column), ...);
        },
        R::Columns());
}

// The column names of R in order.
template <class R>
std::vector<std::string_view> ColumnNames() {
    return std::apply(
        [](const auto&... column) { return std::vector<std::string_view>{column.name...}; },
        R::Columns());
}

}  // namespace Mirelo::IslandCreator::Data
