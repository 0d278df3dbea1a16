// The text forms of a solve: its cutting list as a table for a person, as CSV,
// as JSON with every drawn primitive, and as tab-separated columns for a
// spreadsheet. vek-cutlist prints them; the calculator copies the last.
#pragma once

#include <string>
#include <vector>

#include "details/solution.h"

namespace vek {

// A title line, then one row per straight bar (real, cut, shown, from, to) and,
// for the bent-bar details, one row per bay's bent bar with its runs, legs,
// hooks and totals.
std::string cuttingListTable(const Solution& s);

// One header row, then one row per straight bar and per bay's bent bar.
std::string cuttingListCsv(const Solution& s);

// One object: the solve, its bars and bent bars, the box readings `warnings`
// that were not plain numbers, and the drawing.
std::string cuttingListJson(const Solution& s, const std::vector<Reading>& warnings);

// The "drawing" list of the JSON: every primitive in drawing order.
std::string drawingJson(const Drawing& drawing);

// A header row "bar", "real", "cut", then a row per straight bar and per bay's
// bent bar (its totals with "Real Length" ticked and unticked), lengths in cm.
std::string cuttingListTabs(const Solution& s);

// A box read by the leading-number rule, said in one line: L1: "12,5" read as 12
std::string readingLine(const Reading& r);

}  // namespace vek
