// The bar schedule as a workbook (.xlsx) for spreadsheets: a sheet "Schedule"
// (the schedule's columns, numbers as numbers, the header frozen and filtered),
// "Totals" (per diameter and the whole mass, as formulas over the schedule, so
// an edited count updates the masses), "Stock plan" (one row per pattern) and
// "Warnings" (the schedule's warnings, then each cell whose text was longer
// than a cell holds, 32,767 characters: cut, ending "…", and named there).
#pragma once

#include <string>

#include "schedule/schedule.h"

namespace vek {

// Writes the schedule's workbook as the whole file at `path`, or nothing;
// empty when written, otherwise why not.
std::string writeScheduleWorkbook(const Schedule& schedule, const std::string& path);

// The writer lives in a module of its own, loaded by the first workbook
// written (a missing module is said as the error); this is its table.
struct WorkbookModule {
    std::string (*write)(const Schedule& schedule, const std::string& path);
};

}  // namespace vek
