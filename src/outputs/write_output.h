// The one dispatch of the table of formats (outputs/output_formats.h): a
// schedule's outputs and a beam's, as both command lines and both windows
// write them. A row's own writer makes a plain format; a format that needs Qt
// is made through the documents seam the face gives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "outputs/output_formats.h"

namespace vek {

// The documents seam: what makes the formats drawn by Qt, by their row's name.
// The window gives its own renderer (render/documents.h), the command lines the
// documents module that holds it; an empty function: this build has none.
struct DocumentWriter {
    std::function<Output(std::string_view format, const Project& project, const Schedule& schedule)> schedule;
    std::function<Output(std::string_view format, const Solution& solution)> drawing;
};

// Why `format` cannot be written with `documents` ("this build cannot write
// documents", "... drawings"): a format that needs Qt where there is none.
// Empty when it can.
std::string missingWriter(const ScheduleFormat& format, const DocumentWriter& documents);
std::string missingWriter(const CutlistFormat& format, const DocumentWriter& documents);

// A schedule's output made in memory by its row's writer, for a caller that
// makes everything it can before it changes anything; nothing for a format
// made only as it is written (one a library writes at its path, one drawn by Qt).
std::optional<Output> madeInMemory(const ScheduleFormat& format, const ScheduleSource& source);

// What writing a schedule came to.
struct Written {
    std::string refused;             // the output cannot be made: why; nothing was written
    std::string failed;              // it was made but could not be written whole: why
    std::vector<std::string> notes;  // to say now that the file is whole
    bool ok() const { return refused.empty() && failed.empty(); }
};

// The schedule in `format` as the whole file at `path`, or nothing (the file
// there stays as it was). `madeFirst`: what madeInMemory gave for it, if the
// caller made it first.
Written writeSchedule(const ScheduleFormat& format, const ScheduleSource& source, const DocumentWriter& documents,
                      const std::string& path, const Output* madeFirst = nullptr);

// A beam's output in `format`, whole, made in memory: vek-cutlist's text and
// drawings, and the calculator's Export drawing….
Output cutlistOutput(const CutlistFormat& format, const CutlistSource& source, const DocumentWriter& documents);

}  // namespace vek
