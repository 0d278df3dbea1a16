// How a schedule is presented, declared once: its columns (key, title, unit,
// alignment, width on a page, value), the totals' columns, the whole-mass line,
// the warning line and the stock-plan lines. The text, CSV and JSON forms, the
// table of the schedule window, the PDF and print all read these; a new column
// is one more entry in a table below.
#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "schedule/schedule.h"

namespace vek {

enum class Align { left, centre, right };

// Lettered dimensions of a shape: A, B, ... with their values.
using Dimensions = std::vector<std::pair<char, int>>;

// A cell's value as a program reads it: nothing (JSON null, an empty CSV
// field), a whole number, a decimal, a text, a list of whole numbers or
// lettered dimensions (a JSON object; "A500 B780" as text).
using Cell = std::variant<std::monostate, long long, double, std::string, std::vector<int>, Dimensions>;

// One column over rows of type Row.
template <class Row>
struct Column {
    const char* key;    // CSV header and JSON key
    const char* title;  // heading for a person, without the unit; "" for the machine forms only
    const char* unit;   // "cm", "kg", ...: shown after the title in brackets; "" for none
    Align align;
    int decimals;      // places a decimal value is shown with
    double pageWidth;  // the least width on a printed page, in points
    Cell (*value)(const Row&);
    // What a person reads, when that is not the value as shown (a shape's
    // sketch text rather than its kind); nullptr: the value.
    std::string (*shown)(const Row&) = nullptr;

    bool forPeople() const { return *title != '\0'; }
    // "length (cm)"
    std::string heading() const { return *unit ? std::string(title) + " (" + unit + ")" : std::string(title); }
    // What a person reads in this column's cell.
    std::string text(const Row& row) const { return shown ? shown(row) : cellText(value(row), decimals); }

    // The value with the decimals of this column, the point given.
    static std::string cellText(const Cell& c, int decimals, char point = '.');
};

using RowColumn = Column<ScheduleRow>;
using TotalColumn = Column<DiameterTotal>;
struct PlanLine;
using PatternColumn = Column<PlanLine>;

// A schedule row's columns in the order of the machine forms (CSV, JSON).
std::span<const RowColumn> rowColumns();
// The columns a person reads (the text table, the window's table, the PDF), in their order.
const std::vector<const RowColumn*>& shownColumns();
// The totals per diameter.
std::span<const TotalColumn> totalColumns();
// A pattern of the stock plan as one row (the lines that hold a pattern).
std::span<const PatternColumn> patternColumns();

// A decimal with `decimals` places and the given decimal point; never "-0.00".
std::string fixed(double v, int decimals, char point = '.');
// A length in cm to the millimetre: a whole number where it is whole, else a decimal.
Cell cmCell(double cm);
// "249" or "249.5": the same as a person reads it.
std::string cmText(double cm);
// "510 510 180"
std::string joined(const std::vector<int>& values, const std::string& separator);

// "Whole mass: 296.55 kg"
std::string wholeMassText(const Schedule& s);
// "Standard: EN1992-DE (DIN EN 1992-1-1 with ...)": how every document names a
// standard other than the default; empty for the default, whose documents
// stay as they have always been.
std::string standardText(const Schedule& s);
// "B2 · B2-04: 1339 cm is longer ...": the member and the mark, then what is wrong.
std::string warningText(const ScheduleWarning& w);
// A row column's heading for a person: the mass's says which length it weighs
// ("mass at true length (kg)"), every other is the column's own.
std::string rowHeading(const RowColumn& c, CutAt cutAt);
// "174276.00 m": a length in cm as metres, for the plan's totals.
std::string metresText(double cm);
// "From the stock lengths, cut at the true length (each piece up to the whole
// cm), a kerf of 3 mm a cut; offcuts of 100 cm and more kept": what a stock
// plan was cut with, said once under its heading.
std::string planTermsText(const Schedule& s);
// "Totals per diameter", "Warnings", ...: the headings of the parts of a schedule.
inline constexpr const char* kTotalsHeading = "Totals per diameter";
inline constexpr const char* kWarningsHeading = "Warnings";
inline constexpr const char* kStockPlanHeading = "Stock plan: [pieces | offcut] of stock, in cm";

// "bent 45: 50 + 70 + 78 + 235 + 78 + 230", "straight 510" or "link 135: 44 × 24";
// a piece of a lapped bar says which piece it is and where it lies:
// "straight 660, piece 1 of 2, 0–660 cm".
std::string shapeText(const ScheduleRow& row);
// "piece 1 of 2, 0–660 cm": a piece of a lapped bar, and where it lies along the bar.
std::string pieceText(const LapPiece& lap);

// "optimal" when no plan can use less stock, else "at most 2 bars above the
// best possible" (bars of the longest stock between the plan and its bound).
std::string planProof(const DiameterPlan& p);

// "Ø16: 13 × 1200 cm = 156.00 m of stock (no plan can use less than 156.00 m);
// offcuts kept 13.60 m, waste 3.76 m (2.4%); optimal"
std::string planSummary(const DiameterPlan& p);

// "3 × [510 510 | 180] of 1200": how many stock bars, their pieces, the offcut, the stock length.
std::string patternText(const CutPattern& c);

// The stock plan as lines, drawn one under the other: per diameter a summary,
// then each pattern as one stock bar. The PDF and the Stock plan tab both draw
// these lines, each in its own way of placing them.
struct PlanLine {
    const DiameterPlan* plan = nullptr;   // the summary of this diameter's plan
    const CutPattern* pattern = nullptr;  // or one pattern of it
    bool gapBefore = false;               // the first line of a diameter after another
    std::string note;                     // or what the plan left out of a diameter (leftOutText)
    int diameter = 0;                     // the diameter the line is of
};
// The lines of `plans`, each diameter's left-out pieces said under its summary
// (a diameter all of whose pieces were left out has that line alone).
std::vector<PlanLine> planLines(const std::vector<DiameterPlan>& plans, const std::vector<LeftOut>& leftOut = {});

// "Ø16: not in this plan: 365 bent bars, 4,874 m: longer than the stock, they
// need laps": what the plan left out of one diameter (`leftOut` all of it) and why.
std::string leftOutText(const std::vector<LeftOut>& leftOut);
// The longest stock length of any pattern (at least 1): the scale of every drawn bar.
int longestStock(const std::vector<DiameterPlan>& plans);

}  // namespace vek
