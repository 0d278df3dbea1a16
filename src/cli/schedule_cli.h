// vek-schedule: the bar schedule of a project file, as a table, CSV, JSON or PDF,
// records for bending machines (BVBS), bar tags or a workbook.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "outputs/write_output.h"

namespace vek {

// Runs the command with its arguments (without the program name); returns the
// exit status: 0 scheduled, 2 the call is wrong or the output cannot be written,
// 3 the project is refused. The PDF and the bar tags need the documents seam.
int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DocumentWriter& documents = {});

}  // namespace vek
