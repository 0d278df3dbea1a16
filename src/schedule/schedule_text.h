// A schedule as text: a table for a person, CSV for a spreadsheet, JSON for a program.
#pragma once

#include <string>

#include "schedule/schedule.h"

namespace vek {

// Comma-separated with decimal points, or the dialect of comma-decimal locales:
// semicolons between fields and decimal commas.
enum class CsvDialect { point, comma };

std::string scheduleTable(const Schedule& s);
std::string scheduleCsv(const Schedule& s, CsvDialect dialect);
std::string scheduleJson(const Schedule& s);

// "bent 45: 50 + 70 + 78 + 235 + 78 + 230" or "straight 510".
std::string shapeText(const ScheduleRow& row);

// "Ø16: 13 × 1200 cm = 15600 cm of stock (no plan can use less than 15600);
// offcuts kept 1360 cm, waste 376 cm (2.4%)"
std::string planSummary(const DiameterPlan& p);

// "3 × [510 510 | 180] of 1200": how many stock bars, their pieces, the offcut, the stock length.
std::string patternText(const CutPattern& c);

}  // namespace vek
