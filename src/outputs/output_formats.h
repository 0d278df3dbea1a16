// Every format the program writes, declared once, each row with its writer:
// the command lines' --format choices and help and which of them go to a file,
// the schedule window's File › Export lines and their dialogs (ending, filter,
// captions), the calculator's drawings, and how the one dispatch
// (outputs/write_output.h) makes the format. Adding a format is adding a row
// here and its writer.
//
// A row's writer is plain C++: it makes the whole output in memory, or (for a
// library that writes files only) writes the file at a path it is given. A
// row that needs Qt names no writer of its own here: the face's renderer
// makes it by the row's name, through the DocumentWriter the face gives the
// dispatch (render/documents.h: the window's own, the command lines' module).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "details/solution_text.h"
#include "outputs/bvbs.h"
#include "outputs/dxf.h"
#include "outputs/ifc.h"
#include "outputs/schedule_text.h"
#include "outputs/schedule_workbook.h"

namespace vek {

// What a writer gives: the whole output, or why it cannot be made.
struct Output {
    std::string bytes = {};
    std::string refused = {};             // not made: why; `bytes` is then empty
    std::vector<std::string> notes = {};  // said once the output is written whole (a bar tag without its symbol)
};

// The choices of a call beside what is written.
struct WriteOptions {
    CsvDialect dialect = CsvDialect::point;
};

// What a schedule's writer is given.
struct ScheduleSource {
    const Project& project;
    const Schedule& schedule;
    WriteOptions options = {};
};

// What a beam's writer is given: the solve, and the boxes read by the
// leading-number rule (the JSON carries them).
struct CutlistSource {
    const Solution& solution;
    const std::vector<Reading>& readings;
};

// What every row says of its format.
struct OutputFormat {
    std::string_view name = {};    // the --format value
    std::string_view ending = {};  // the file ending without its dot; empty: printed, never a file
    std::string_view filter = {};  // a file dialog's filter
    std::string_view what = {};    // what --help says of it
    bool toFile = false;           // written to --output FILE, never to the standard output
    bool needsQt = false;          // drawn by Qt: not in a build without the GUI
    // Printed with the warnings in it: the command lines do not say them again
    // on the standard error, as they do for every other format.
    bool warningsInside = false;
};

// How a schedule's row is made; a row that needs Qt has neither.
struct ScheduleWriter {
    Output (*bytes)(const ScheduleSource& source) = nullptr;  // the whole output, in memory
    // The whole file at `path`, or nothing; empty when written, otherwise why not.
    std::string (*file)(const ScheduleSource& source, const std::string& path) = nullptr;
};

// Where the schedule window offers a format, and the words of its dialogs.
struct ExportMenu {
    std::string_view text = {};     // the menu line; empty: the window does not offer it
    bool submenu = false;           // under File › Export, rather than in File itself
    int place = 0;                  // its place among the lines there, from the top
    std::string_view caption = {};  // the title of the file dialog and of the progress
    std::string_view what = {};     // "the bar tags": Writing the bar tags to …, Cannot make the bar tags: …
    bool away = false;              // written on a worker, behind a progress dialog with Cancel
    // For a bending machine, which takes a mark for its bar: refused before a
    // file is asked for while two bars of the schedule share a mark.
    bool distinctMarks = false;
};

struct ScheduleFormat : OutputFormat {
    ScheduleWriter writer;
    ExportMenu menu;
};

// How a beam's row is made; a row that needs Qt has none.
struct CutlistFormat : OutputFormat {
    Output (*bytes)(const CutlistSource& source) = nullptr;
};

// What vek-schedule writes, and the schedule window's exports.
// The workbook of a schedule, with the sheets of its project's members and loose bars.
inline std::string writeScheduleWorkbook(const ScheduleSource& s, const std::string& path)
{
    return writeScheduleWorkbook(s.schedule, path, &s.project);
}

inline constexpr std::array kScheduleFormats{
    ScheduleFormat{
        {.name = "table", .what = "the schedule and its stock plan as text (the default)", .warningsInside = true},
        {.bytes = [](const ScheduleSource& s) { return Output{scheduleTable(s.schedule)}; }},
        {}},
    ScheduleFormat{
        {.name = "csv",
         .ending = "csv",
         .filter = "CSV files (*.csv)",
         .what = "one row per mark, then the stock plan, for spreadsheets"},
        {.bytes = [](const ScheduleSource& s) { return Output{scheduleCsv(s.schedule, s.options.dialect)}; }},
        {.text = "Export CS&V…", .place = 2, .caption = "Export CSV", .what = "the CSV file"}},
    ScheduleFormat{{.name = "json",
                    .ending = "json",
                    .filter = "JSON files (*.json)",
                    .what = "everything, for programs",
                    .warningsInside = true},
                   {.bytes = [](const ScheduleSource& s) { return Output{scheduleJson(s.schedule)}; }},
                   {}},
    ScheduleFormat{{.name = "pdf",
                    .ending = "pdf",
                    .filter = "PDF documents (*.pdf)",
                    .what = "the schedule as a printed document",
                    .toFile = true,
                    .needsQt = true},
                   {},
                   {.text = "Export P&DF…", .place = 1, .caption = "Export PDF", .what = "the schedule", .away = true}},
    ScheduleFormat{{.name = "bvbs",
                    .ending = "abs",
                    .filter = "BVBS records (*.abs)",
                    .what = "records for bending machines (.abs)",
                    .toFile = true},
                   {.bytes =
                        [](const ScheduleSource& s) {
                            Output made;
                            made.bytes = bvbsFile(s.project, s.schedule, &made.refused);
                            return made;
                        }},
                   {.text = "&Bending machine (BVBS)…",
                    .submenu = true,
                    .place = 1,
                    .caption = "Export for bending machine (BVBS)",
                    .what = "the records for bending machines",
                    .distinctMarks = true}},
    ScheduleFormat{{.name = "tags",
                    .ending = "pdf",
                    .filter = "PDF documents (*.pdf)",
                    .what = "bar tags to print (PDF)",
                    .toFile = true,
                    .needsQt = true},
                   {},
                   {.text = "Bar &tags…",
                    .submenu = true,
                    .place = 3,
                    .caption = "Export bar tags",
                    .what = "the bar tags",
                    .away = true,
                    .distinctMarks = true}},
    ScheduleFormat{{.name = "xlsx",
                    .ending = "xlsx",
                    .filter = "Workbooks (*.xlsx)",
                    .what = "a workbook for spreadsheets",
                    .toFile = true},
                   {.file = &writeScheduleWorkbook},
                   {.text = "&Workbook…",
                    .submenu = true,
                    .place = 2,
                    .caption = "Export workbook",
                    .what = "the workbook",
                    .away = true}},
    ScheduleFormat{{.name = "dxf",
                    .ending = "dxf",
                    .filter = "DXF drawings (*.dxf)",
                    .what = "drawings for CAD (DXF): the sheet, the elevations, the bent shapes",
                    .toFile = true},
                   {.bytes = [](const ScheduleSource& s) { return Output{scheduleDxf(s.project, s.schedule)}; }},
                   {.text = "&DXF…",
                    .submenu = true,
                    .place = 4,
                    .caption = "Export DXF",
                    .what = "the DXF drawing",
                    .away = true}},
    ScheduleFormat{{.name = "ifc",
                    .ending = "ifc",
                    .filter = "IFC models (*.ifc)",
                    .what = "the bars as an IFC4 model, for BIM",
                    .toFile = true},
                   {.bytes =
                        [](const ScheduleSource& s) {
                            IfcMade made = ifcFile(s.project, s.schedule, ifcTimeNow());
                            return Output{std::move(made.bytes), std::move(made.refused)};
                        }},
                   {.text = "&IFC…",
                    .submenu = true,
                    .place = 5,
                    .caption = "Export IFC",
                    .what = "the IFC model",
                    .away = true,
                    .distinctMarks = true}},
};

// What vek-cutlist writes, the cutting list as text or the elevation drawn;
// the calculator's Export drawing… offers the drawings.
inline constexpr std::array kCutlistFormats{
    CutlistFormat{{.name = "table", .what = "the cutting list as text (the default)"},
                  [](const CutlistSource& s) { return Output{cuttingListTable(s.solution)}; }},
    CutlistFormat{{.name = "csv", .ending = "csv", .filter = "CSV files (*.csv)", .what = "one row per bar"},
                  [](const CutlistSource& s) { return Output{cuttingListCsv(s.solution)}; }},
    CutlistFormat{{.name = "json",
                   .ending = "json",
                   .filter = "JSON files (*.json)",
                   .what = "everything, for programs",
                   .warningsInside = true},
                  [](const CutlistSource& s) { return Output{cuttingListJson(s.solution, s.readings)}; }},
    CutlistFormat{{.name = "svg",
                   .ending = "svg",
                   .filter = "SVG drawings (*.svg)",
                   .what = "the elevation as SVG (- for standard output)",
                   .toFile = true,
                   .needsQt = true}},
    CutlistFormat{{.name = "pdf",
                   .ending = "pdf",
                   .filter = "PDF documents (*.pdf)",
                   .what = "the elevation as PDF",
                   .toFile = true,
                   .needsQt = true}},
    CutlistFormat{{.name = "png",
                   .ending = "png",
                   .filter = "PNG images (*.png)",
                   .what = "the elevation as a PNG image",
                   .toFile = true,
                   .needsQt = true}},
    CutlistFormat{{.name = "dxf",
                   .ending = "dxf",
                   .filter = "DXF drawings (*.dxf)",
                   .what = "the elevation as DXF for CAD (R2000)",
                   .toFile = true},
                  [](const CutlistSource& s) { return Output{beamDxf(s.solution)}; }},
};

// The row of `name`, or nullptr.
template <class Format, std::size_t N>
constexpr const Format* findFormat(const std::array<Format, N>& formats, std::string_view name)
{
    for (const Format& f : formats)
        if (f.name == name) return &f;
    return nullptr;
}

// The names, in the table's order: the --format choices.
template <class Format, std::size_t N>
std::vector<std::string_view> formatNames(const std::array<Format, N>& formats)
{
    std::vector<std::string_view> names;
    for (const Format& f : formats) names.push_back(f.name);
    return names;
}

// "a, b or c"
inline std::string spokenList(const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += std::string(i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    return out;
}

// "pdf, bvbs, tags or xlsx": the names of the formats written to a file.
template <class Format, std::size_t N>
std::string fileFormatNames(const std::array<Format, N>& formats)
{
    std::vector<std::string> names;
    for (const Format& f : formats)
        if (f.toFile) names.emplace_back(f.name);
    return spokenList(names);
}

// The --help text of --format: one line per format, "name: what it is".
template <class Format, std::size_t N>
std::string formatHelp(const std::array<Format, N>& formats)
{
    std::string out;
    for (const Format& f : formats) out += (out.empty() ? "" : "\n") + std::string(f.name) + ": " + std::string(f.what);
    return out;
}

}  // namespace vek
