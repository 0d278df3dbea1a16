// vek-cutlist: the cutting list of one beam, as a table, CSV or JSON, or its
// drawing as SVG, PDF or PNG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "outputs/write_output.h"

namespace vek {

// Runs the command with its arguments (without the program name); returns the
// exit status: 0 solved, 2 the call is wrong or the output cannot be written,
// 3 the beam is refused. The drawing formats need the documents seam's drawing.
int runCutlist(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const DocumentWriter& documents = {});

}  // namespace vek
