// vek-cutlist: the cutting list of one beam, as a table, CSV or JSON.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "details/solution.h"
#include "view/drawing.h"

namespace vek {

// Runs the command with its arguments (without the program name); returns the
// exit status: 0 solved, 2 the call is wrong, 3 the beam is refused.
int runCutlist(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The cutting list as tab-separated text for a spreadsheet: a header row "bar",
// "real", "cut", then a row per straight bar and per bay's bent bar (its totals
// with "Real Length" ticked and unticked), lengths in cm.
std::string cuttingListText(const Solution& s);

// The "drawing" list of the JSON cutting list.
std::string drawingJson(const Drawing& drawing);

}  // namespace vek
