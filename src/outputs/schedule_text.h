// A schedule as text: a table for a person, CSV for a spreadsheet, JSON for a program.
#pragma once

#include <string>

#include "schedule/schedule.h"
#include "outputs/schedule_columns.h"

namespace vek {

// Comma-separated with decimal points, or the dialect of comma-decimal locales:
// semicolons between fields and decimal commas.
enum class CsvDialect { point, comma };

std::string scheduleTable(const Schedule& s);
std::string scheduleCsv(const Schedule& s, CsvDialect dialect);
std::string scheduleJson(const Schedule& s);

}  // namespace vek
