// Members and loose bars read from a spreadsheet (CSV, xlsx, ods) in one step:
// every problem of the sheet found in one pass and named by its row and column
// as a spreadsheet shows them, and nothing taken while any is found.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/member_sheet.h"
#include "project/project.h"

namespace vek::import {

// What a CSV's bytes are, when they are not UTF-8 (with or without a byte-order mark).
enum class Encoding { automatic, utf8, cp1252, cp1254, cp1256 };
// "1252", "1254", "1256", "utf-8": the choices of --encoding and of the dialog.
std::optional<Encoding> encodingNamed(std::string_view name);

// The most rows a sheet may hold.
inline constexpr std::size_t kMaxRows = 100000;

struct ReadOptions {
    std::string sheet;  // the sheet of members by name; empty: "Members", else the first
    Encoding encoding = Encoding::automatic;
};

// The sheets a file gives: the members' sheet and, in a workbook, a sheet
// "Loose bars" beside it; a CSV file is one sheet, of members or loose bars
// as its header says.
struct BookRead {
    std::vector<Grid> sheets;
    std::vector<std::string> warnings;  // "read as Windows code page 1252"
    std::string error;                  // why the file reads as no sheet at all, after its name
};

// Reads the file at `path`: only a regular file of at most 64 MiB, refused at
// once otherwise, as the project reader refuses. Which kind it is comes from
// its bytes, not its name.
BookRead readBook(const std::string& path, const ReadOptions& options = {});
BookRead readBookBytes(std::string_view bytes, const ReadOptions& options = {});

// The members and loose bars of the sheets, as they would be added to `into`.
struct Imported {
    std::vector<Member> members;
    std::vector<int> memberRows;  // the spreadsheet's row of each member
    std::vector<LooseBar> looseBars;
    std::vector<std::string> warnings;
    // Every problem, in the order of the sheet: "row 7, column F (L3): "4,5.0" is not a length".
    // Any of them and nothing is taken.
    std::vector<std::string> faults;
};

// Reads the sheets against `into` (its names and marks). A member named as
// one of `into` is refused by its row unless `collisions` says otherwise.
enum class Collisions { refuse, skip, rename };
Imported importSheets(const std::vector<Grid>& sheets, const Project& into, Collisions collisions = Collisions::refuse);

// The names of members the sheets give that `into` has already (by row):
// what the window asks about.
std::vector<std::string> collidingNames(const std::vector<Grid>& sheets, const Project& into);

// `into` with the members and loose bars added, as the project file reads it
// back; or why not in `faults`.
std::optional<Project> withImported(const Project& into, const Imported& imported, std::string& fault);

}  // namespace vek::import
