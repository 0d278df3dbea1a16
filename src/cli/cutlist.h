// vek-cutlist: the cutting list of one beam, as a table, CSV or JSON, or its
// drawing as SVG, PDF or PNG.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "details/solution.h"

namespace vek {

// Writes the drawing of a solve as "svg", "pdf" or "png" to a file, or SVG to
// `out` for the path "-". Returns empty when written, otherwise why not.
using DrawingWriter = std::function<std::string(const Solution& solution, const std::string& format,
                                                const std::string& path, std::ostream& out)>;

// Runs the command with its arguments (without the program name); returns the
// exit status: 0 solved, 2 the call is wrong or the output cannot be written,
// 3 the beam is refused. The drawing formats need a writer.
int runCutlist(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const DrawingWriter& writeDrawing = {});

}  // namespace vek
