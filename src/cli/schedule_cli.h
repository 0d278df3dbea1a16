// vek-schedule: the bar schedule of a project file, as a table, CSV, JSON or PDF,
// records for bending machines (BVBS), bar tags or a workbook.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "schedule/schedule.h"

namespace vek {

// Writes the schedule of a project to a file in a format that goes to a file
// ("pdf", "bvbs", "tags" or "xlsx"); empty when written, otherwise why not.
using DocumentWriter = std::function<std::string(const std::string& format, const Project& project,
                                                 const Schedule& schedule, const std::string& path)>;

// Runs the command with its arguments (without the program name); returns the
// exit status: 0 scheduled, 2 the call is wrong or the output cannot be written,
// 3 the project is refused. The PDF needs a writer.
int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DocumentWriter& writeDocument = {});

}  // namespace vek
