// vek-schedule: the bar schedule of a project file, as a table, CSV or JSON.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vek {

// Runs the command with its arguments (without the program name); returns the
// exit status: 0 scheduled, 2 the call is wrong, 3 the project is refused.
int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vek
