// A floor as a spreadsheet holds it: the cells of a sheet as read from a file,
// and the columns of the sheets of members and loose bars, which the importer
// reads and the workbook and the template write. Plain C++, no library: the
// workbook's module writes these sheets without the readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/project.h"

namespace vek::import {

// One cell's stored value, never its display format.
struct Cell {
    // `formula`: a formula the file stores no value of (openpyxl writes them
    // so; a spreadsheet program stores each formula's value when it saves).
    enum class Kind { empty, text, number, date, boolean, error, formula };
    Kind kind = Kind::empty;
    // A text as stored; a number as the shortest text that reads back to it
    // ("4.55", "1e-05"); a date as the file gives it ("2024-03-01"); a boolean
    // as TRUE or FALSE; nothing for a formula without its value.
    std::string text;

    bool operator==(const Cell&) const = default;
};

// One sheet: its name and its rows of cells, row 1 of the spreadsheet first.
struct Grid {
    std::string name;
    std::vector<std::vector<Cell>> rows;
    // Whether a text's decimals are written with a comma (a CSV of semicolons);
    // otherwise with a point.
    bool decimalComma = false;
};

// A spreadsheet's column letters: 0 is "A", 25 "Z", 26 "AA".
std::string columnLetters(int column);

// Which sheet of members or loose bars a header row reads as.
enum class SheetKind { members, looseBars };

// The sheet's headings in the order they are written: member, count, detail,
// L1 ... L7, X1 ... X8, splice, depth, the four bar roles, then the links' columns;
// mark, Ø, count, length for loose bars. The same in every language.
std::vector<std::string> headings(SheetKind kind);

// A cell to be written: a text, or a number (written as a number cell).
struct OutCell {
    std::optional<double> number;
    std::string text;  // when no number
};

// The rows of the sheet of members (or loose bars) of `p`, headings first, in
// exactly the columns the importer reads: each box as its value in cm, the
// bars as "2Ø16", an absent value as an empty cell. A box whose text is not a
// plain number is written as the value it is read as, and said in `warnings`.
struct SheetRows {
    std::vector<std::vector<OutCell>> rows;
    std::vector<std::string> warnings;
};
SheetRows sheetRows(const Project& p, SheetKind kind);

// The members and loose bar the template shows: a straight beam, a bent one,
// one with links, and a loose bar.
Project templateProject();

// The sheet's rows as CSV: comma-separated with decimal points, every text
// that needs it quoted; a number as the shortest text that reads back to it.
std::string csvText(const SheetRows& rows);

}  // namespace vek::import
