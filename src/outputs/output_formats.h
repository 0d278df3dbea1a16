// Every format the program writes, declared once: the command lines' --format
// choices and which of them go to a file, the window's file dialogs (ending and
// filter), and whether writing it needs Qt (the drawing and document formats) or
// only plain C++ (everything text, and the workbook). Adding a format is adding
// a row here and its writer.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

struct OutputFormat {
    std::string_view name;    // the --format value
    std::string_view ending;  // the file ending without its dot; empty: printed, never a file
    std::string_view filter;  // a file dialog's filter
    std::string_view what;    // what --help says of it
    bool toFile = false;      // written to --output FILE, never to the standard output
    bool needsQt = false;     // drawn by Qt: not in a build without the GUI
};

// What vek-schedule writes, and the schedule window's exports.
inline constexpr std::array kScheduleFormats{
    OutputFormat{"table", "", "", "the schedule and its stock plan as text (the default)"},
    OutputFormat{"csv", "csv", "CSV files (*.csv)", "one row per mark, then the stock plan, for spreadsheets"},
    OutputFormat{"json", "json", "JSON files (*.json)", "everything, for programs"},
    OutputFormat{"pdf", "pdf", "PDF documents (*.pdf)", "the schedule as a printed document", true, true},
    OutputFormat{"bvbs", "abs", "BVBS records (*.abs)", "records for bending machines (.abs)", true, false},
    OutputFormat{"tags", "pdf", "PDF documents (*.pdf)", "bar tags to print (PDF)", true, true},
    OutputFormat{"xlsx", "xlsx", "Workbooks (*.xlsx)", "a workbook for spreadsheets", true, false},
};

// What vek-cutlist writes: the cutting list as text, or the elevation drawn.
inline constexpr std::array kCutlistFormats{
    OutputFormat{"table", "", "", "the cutting list as text (the default)"},
    OutputFormat{"csv", "csv", "CSV files (*.csv)", "one row per bar"},
    OutputFormat{"json", "json", "JSON files (*.json)", "everything, for programs"},
    OutputFormat{"svg", "svg", "SVG drawings (*.svg)", "the elevation as SVG (- for standard output)", true, true},
    OutputFormat{"pdf", "pdf", "PDF documents (*.pdf)", "the elevation as PDF", true, true},
    OutputFormat{"png", "png", "PNG images (*.png)", "the elevation as a PNG image", true, true},
};

// The row of `name`, or nullptr.
template <std::size_t N>
constexpr const OutputFormat* findFormat(const std::array<OutputFormat, N>& formats, std::string_view name)
{
    for (const OutputFormat& f : formats)
        if (f.name == name) return &f;
    return nullptr;
}

// The names, in the table's order: the --format choices.
template <std::size_t N>
std::vector<std::string_view> formatNames(const std::array<OutputFormat, N>& formats)
{
    std::vector<std::string_view> names;
    for (const OutputFormat& f : formats) names.push_back(f.name);
    return names;
}

// "pdf, bvbs, tags or xlsx": the names of the formats written to a file.
template <std::size_t N>
std::string fileFormatNames(const std::array<OutputFormat, N>& formats)
{
    std::vector<std::string_view> names;
    for (const OutputFormat& f : formats)
        if (f.toFile) names.push_back(f.name);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return out;
}

// The --help text of --format: one line per format, "name: what it is".
template <std::size_t N>
std::string formatHelp(const std::array<OutputFormat, N>& formats)
{
    std::string out;
    for (const OutputFormat& f : formats)
        out += (out.empty() ? "" : "\n") + std::string(f.name) + ": " + std::string(f.what);
    return out;
}

}  // namespace vek
