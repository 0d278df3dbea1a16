// The bar schedule as a workbook (.xlsx) for spreadsheets: a sheet "Schedule"
// (the schedule's columns, numbers as numbers, the header frozen and filtered),
// "Totals" (per diameter and the whole mass, as formulas over the schedule, so
// an edited count updates the masses), "Stock plan" (one row per pattern) and
// "Warnings" (the schedule's warnings, then each cell whose text was longer
// than a cell holds, 32,767 characters: cut, ending "…", and named there).
#pragma once

#include <string>
#include <vector>

#include "schedule/schedule.h"

namespace vek {

// Writes the schedule's workbook as the whole file at `path`, or nothing;
// empty when written, otherwise why not. With the project, the sheets
// "Members" and "Loose bars" follow, in the columns the importer reads
// (import/member_sheet.h), so that the floor comes back from the workbook.
std::string writeScheduleWorkbook(const Schedule& schedule, const std::string& path, const Project* project = nullptr);

// A workbook of the sheets "Members" and "Loose bars" of `project` alone: the
// importer's template. Its warnings (boxes that are not plain numbers, written
// as their values) go to `warnings` when given.
std::string writeMembersWorkbook(const Project& project, const std::string& path,
                                 std::vector<std::string>* warnings = nullptr);

// The writer lives in a module of its own, loaded by the first workbook
// written (a missing module is said as the error); this is its table.
struct WorkbookModule {
    std::string (*write)(const Schedule& schedule, const std::string& path, const Project* project);
    std::string (*writeMembers)(const Project& project, const std::string& path, std::vector<std::string>* warnings);
};

}  // namespace vek
