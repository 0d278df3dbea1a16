/*
 * Turns a schedule's rows, totals and stock plan into typed cells and into the lines a person
 * reads. Each table entry pairs a key with a function that picks a Cell from a row; cellText then
 * words that Cell through fixed and joined, unless the column brings a shown function of its own.
 * The tables are constant and handed out as spans or pointers, so no caller owns them. The other
 * functions word single lines, and planLines sets summaries, left-out notes and patterns in
 * drawing order by diameter.
 */
#include "outputs/schedule_columns.h"

#include <map>
#include <set>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "files/number_text.h"

namespace vek {

// The sign is mended after rounding, because only the rounded text shows it: a result of "-0.00"
// holds nothing but '-', '0' and '.', so its minus goes, while "-0.01" keeps it. The point is
// swapped last, as the test for zero looks for '.'.
std::string fixed(double v, int decimals, char point)
{
    std::string s = fixedText(v, decimals);
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    if (point != '.') std::replace(s.begin(), s.end(), '.', point);
    return s;
}

// Rounds to whole millimetres first, so the choice of kind rests on an integer: 249.5 gives 2495,
// whose remainder 5 makes it a decimal, while 249.96 gives 2500 and becomes the whole number 250.
Cell cmCell(double cm)
{
    const long long mm = std::llround(cm * 10);
    return mm % 10 ? Cell(static_cast<double>(mm) / 10) : Cell(mm / 10);
}

std::string joined(const std::vector<int>& values, const std::string& separator)
{
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) s += (i ? separator : "") + std::to_string(values[i]);
    return s;
}

// std::visit calls the overload for the kind the Cell holds, so a kind added to Cell needs one
// here too. decimals and point affect doubles alone; a long long in a column with 2 decimals still
// prints as "12".
template <class Row>
std::string Column<Row>::cellText(const Cell& c, int decimals, char point)
{
    struct Text {
        int decimals;
        char point;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(long long v) const { return std::to_string(v); }
        std::string operator()(double v) const { return fixed(v, decimals, point); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const std::vector<int>& v) const { return joined(v, " "); }
        std::string operator()(const Dimensions& v) const
        {
            std::string s;
            for (const auto& [letter, value] : v)
                s += (s.empty() ? "" : " ") + std::string(1, letter) + std::to_string(value);
            return s;
        }
    };
    return std::visit(Text{decimals, point}, c);
}

// cellText is defined here and not in the header, so other files link against these
// instantiations. A Column over another row type needs its own line here.
template struct Column<ScheduleRow>;
template struct Column<DiameterTotal>;
template struct Column<PlanLine>;

std::string cmText(double cm) { return RowColumn::cellText(cmCell(cm), 1); }

namespace {

using R = ScheduleRow;

// An absent text becomes an empty Cell and not an empty string, so that JSON can write null for
// it.
Cell optionalText(const std::optional<std::string>& s) { return s ? Cell(*s) : Cell(); }

// The columns of a schedule row. Keys and the order are the CSV's and JSON's;
// titles, units and alignment the printed table's.
const RowColumn kRowColumns[] = {
    {"member", "member", "", Align::left, 0, 44, [](const R& r) { return optionalText(r.member); },
     [](const R& r) { return r.member.value_or("-"); }},
    {"mark", "mark", "", Align::left, 0, 46, [](const R& r) { return Cell(r.mark); }},
    {"role", "", "", Align::left, 0, 0, [](const R& r) { return Cell(std::string(rowRoleName(r.role))); }},
    {"at", "", "", Align::left, 0, 0, [](const R& r) { return Cell(r.at); }},
    {"diameter", "Ø", "", Align::centre, 0, 20, [](const R& r) { return Cell(static_cast<long long>(r.diameter)); }},
    {"barsEach", "bars each", "", Align::right, 0, 28,
     [](const R& r) { return Cell(static_cast<long long>(r.barsEach)); }},
    {"members", "members", "", Align::right, 0, 36, [](const R& r) { return Cell(static_cast<long long>(r.members)); }},
    {"total", "total", "", Align::right, 0, 26, [](const R& r) { return Cell(r.total); }},
    {"length", "calculator length", "cm", Align::right, 0, 36,
     [](const R& r) { return Cell(static_cast<long long>(r.length)); }},
    {"cutLength", "cut length", "cm", Align::right, 0, 30,
     [](const R& r) { return Cell(static_cast<long long>(r.cutLength)); }},
    {"shape", "shape", "", Align::left, 0, 116,
     [](const R& r) {
         // The role is tested before the bend, so a link reads "link" whatever its bent flag says.
         // People get shapeText instead.
         return Cell(std::string(r.role == RowRole::link ? "link" : r.bent ? "bent" : "straight"));
     },
     shapeText},
    {"segments", "", "", Align::left, 0, 0, [](const R& r) { return Cell(r.segments); }},
    {"angle", "", "", Align::left, 0, 0,
     [](const R& r) { return r.angle ? Cell(static_cast<long long>(*r.angle)) : Cell(); }},
    {"shapeCode", "code", "", Align::centre, 0, 22, [](const R& r) { return Cell(r.bending.code); }},
    {"dims", "", "", Align::left, 0, 0, [](const R& r) { return Cell(r.bending.dims); }},
    {"mandrel", "", "", Align::left, 0, 0, [](const R& r) { return Cell(static_cast<long long>(r.bending.mandrel)); }},
    {"trueLength", "true length", "mm", Align::right, 0, 34,
     [](const R& r) { return Cell(static_cast<long long>(r.bending.trueLength)); }},
    {"massPerMetre", "kg/m", "", Align::right, 3, 30, [](const R& r) { return Cell(r.massPerMetre); }},
    {"mass", "mass", "kg", Align::right, 2, 36, [](const R& r) { return Cell(r.mass); }},
};

// A person reads the member's count before the bars each member holds.
// The length the bar is cut to first, the calculator's and the true length after it.
const char* const kShownOrder[] = {"member", "mark",       "diameter",  "members", "barsEach",     "total", "cutLength",
                                   "length", "trueLength", "shapeCode", "shape",   "massPerMetre", "mass"};

using T = DiameterTotal;
const TotalColumn kTotalColumns[] = {
    {"diameter", "Ø", "", Align::right, 0, 40, [](const T& t) { return Cell(static_cast<long long>(t.diameter)); }},
    {"count", "bars", "", Align::right, 0, 60, [](const T& t) { return Cell(t.count); }},
    {"metres", "length", "m", Align::right, 2, 80, [](const T& t) { return Cell(t.metres); }},
    {"mass", "mass", "kg", Align::right, 2, 80, [](const T& t) { return Cell(t.mass); }},
};

using L = PlanLine;
// These functions follow l.plan and l.pattern without a test, so they may be given only lines
// where both are set. planLines also returns summaries with a null pattern and notes with neither;
// a caller has to pass over those.
const PatternColumn kPatternColumns[] = {
    {"diameter", "Ø", "", Align::right, 0, 0,
     [](const L& l) { return Cell(static_cast<long long>(l.plan->diameter)); }},
    {"count", "count", "", Align::right, 0, 0, [](const L& l) { return Cell(l.pattern->count); }},
    {"stock", "stock", "cm", Align::right, 0, 0,
     [](const L& l) { return Cell(static_cast<long long>(l.pattern->stock)); }},
    {"pieces", "pieces", "cm", Align::left, 0, 0, [](const L& l) { return Cell(l.pattern->pieces); }},
    {"offcut", "offcut", "cm", Align::right, 1, 0, [](const L& l) { return cmCell(l.pattern->offcut); }},
    {"plan", "plan", "", Align::left, 0, 0, [](const L& l) { return Cell(planProof(*l.plan)); }},
};

}  // namespace

std::span<const RowColumn> rowColumns() { return kRowColumns; }
std::span<const PatternColumn> patternColumns() { return kPatternColumns; }

// Resolves the keys once, on the first call, and returns the same vector afterwards. A column
// meant for people needs its key in kShownOrder as well as an entry in kRowColumns.
const std::vector<const RowColumn*>& shownColumns()
{
    static const std::vector<const RowColumn*> shown = [] {
        std::vector<const RowColumn*> out;
        // The outer loop runs over the wanted order, so the result follows it and not the table. A
        // key without a match adds nothing and raises no error, so renaming one in the table alone
        // drops its column.
        for (const char* key : kShownOrder)
            for (const RowColumn& c : kRowColumns)
                if (std::strcmp(c.key, key) == 0) out.push_back(&c);
        return out;
    }();
    return shown;
}

std::span<const TotalColumn> totalColumns() { return kTotalColumns; }

std::string wholeMassText(const Schedule& s) { return "Whole mass: " + fixed(s.mass, 2) + " kg"; }

std::string standardText(const Schedule& s)
{
    if (!s.standard || isDefault(*s.standard)) return {};
    return "Standard: " + std::string(s.standard->name) + " (" + std::string(s.standard->title) + ")";
}

std::string rowHeading(const RowColumn& c, CutAt cutAt)
{
    // key is a C string, so == would compare addresses. This test depends on the table's key
    // staying "mass".
    if (std::strcmp(c.key, "mass") != 0) return c.heading();
    return std::string("mass at ") + (cutAt == CutAt::trueLength ? "true length" : "calculator length") + " (" +
           c.unit + ")";
}

std::string warningText(const ScheduleWarning& w)
{
    // The middle dot goes in only when a member stands before the mark. A mark "B2-04" alone gives
    // "B2-04: " and the message; with neither, the message stands without a colon.
    std::string where = w.member.value_or("");
    if (w.mark) where += (where.empty() ? "" : " \u00b7 ") + *w.mark;
    return (where.empty() ? std::string() : where + ": ") + w.message;
}

std::string metresText(double cm) { return fixed(cm / 100.0, 2) + " m"; }

std::string planTermsText(const Schedule& s)
{
    const std::string at = s.cutAt == CutAt::trueLength ? "cut at the true length (each piece up to the whole cm)"
                                                        : "cut at the calculator's length";
    const std::string kerf = s.kerf ? "a kerf of " + std::to_string(s.kerf) + " mm a cut"
                                    : "no kerf (sheared: 0 mm a cut)";
    const std::string from = s.fromYard ? "From the yard " + (s.yardName.empty() ? std::string("given") : s.yardName)
                                        : std::string("From the stock lengths");
    return from + ", " + at + ", " + kerf + "; offcuts of " + std::to_string(s.keepOffcut) + " cm and more kept";
}

namespace {

// "link 135: 44 × 24": a closed link's hooks and its outside sides in cm.
std::string linkShapeText(const ScheduleRow& row)
{
    // dims is in mm and the text in cm, so 440 becomes 44 and 445 becomes 44.5. A side missing
    // from dims shows as "?" instead of being read past the end.
    const auto side = [&](std::size_t i) {
        return i < row.bending.dims.size() ? cmText(row.bending.dims[i].second / 10.0) : std::string("?");
    };
    return "link " + std::to_string(row.angle.value_or(135)) + ": " + side(0) + " \u00d7 " + side(1);
}

}  // namespace

std::string pieceText(const LapPiece& lap)
{
    return "piece " + std::to_string(lap.piece) + " of " + std::to_string(lap.of) + ", " + std::to_string(lap.from) +
           "\u2013" + std::to_string(lap.to) + " cm";
}

std::string shapeText(const ScheduleRow& row)
{
    // The bent flag is asked first, so a row that is not bent reads as straight whatever its role,
    // and only this branch mentions a lap. Without an angle, a link is worded with 135 and another
    // bent bar with 45.
    if (!row.bent) return "straight " + std::to_string(row.length) + (row.lap ? ", " + pieceText(*row.lap) : "");
    if (row.role == RowRole::link) return linkShapeText(row);
    return "bent " + std::to_string(row.angle.value_or(45)) + ": " + joined(row.segments, " + ");
}

std::string planProof(const DiameterPlan& p)
{
    if (p.optimal) return "optimal";
    return "at most " + std::to_string(p.gapBars) + (p.gapBars == 1 ? " bar" : " bars") + " above the best possible";
}

std::string planSummary(const DiameterPlan& p)
{
    if (p.bars.empty()) return "Ø" + std::to_string(p.diameter) + ": no bar cut";
    std::string bars;
    for (const StockUse& u : p.bars)
        bars += (bars.empty() ? "" : " + ") + std::to_string(u.count) + " × " + std::to_string(u.stock) +
                (u.remnant ? " remnant" : "");
    // Remnants are counted apart from p.used, so they are named only when there are some; the
    // lower bound below then says "of stock" too.
    const std::string remnants = p.remnants ? " and " + metresText(static_cast<double>(p.remnants)) + " of remnants"
                                            : "";
    return "Ø" + std::to_string(p.diameter) + ": " + bars + " cm = " + metresText(static_cast<double>(p.used)) +
           " of stock" + remnants + " (no plan can use less than " + metresText(static_cast<double>(p.lowerBound)) +
           (p.remnants ? " of stock" : "") + "); offcuts kept " + metresText(p.kept) + ", waste " +
           metresText(p.waste) + " (" + fixed(p.wastePercent, 1) + "%); " + planProof(p) +
           (p.exact ? "" : " (too large to plan exactly: the best plan found within the planner's budget)");
}

std::string patternText(const CutPattern& c)
{
    return std::to_string(c.count) + " × [" + joined(c.pieces, " ") + " | " + cmText(c.offcut) + "] of " +
           std::to_string(c.stock) + (c.remnant ? " (remnant)" : "");
}

namespace {

// 4874 as "4,874".
std::string grouped(long long n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from right to left, so a comma put in does not shift the places still to come: 1234567
    // gets one at 4, then one at 1. i has to be signed: two digits start it at -1 and the loop
    // does not run, where an unsigned value would wrap.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return (n < 0 ? "-" : "") + digits;
}

}  // namespace

// The diameter is read from the first entry alone, so the entries must share one diameter;
// planLines groups them before it calls this.
std::string leftOutText(const std::vector<LeftOut>& leftOut)
{
    if (leftOut.empty()) return {};
    std::string text = "\u00d8" + std::to_string(leftOut.front().diameter) + ": not in this plan: ";
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        const LeftOut& l = leftOut[i];
        const bool one = l.pieces == 1;
        const char* kind = l.kind == LeftOut::Kind::bent    ? (one ? "bent bar" : "bent bars")
                           : l.kind == LeftOut::Kind::loose ? (one ? "loose bar" : "loose bars")
                                                            : (one ? "straight bar" : "straight bars");
        const std::string longer = l.fromYard
                                       ? "longer than the yard's longest bar (" + std::to_string(l.longest) + " cm)"
                                       : std::string("longer than the stock");
        // Adding 50 before the integer division rounds to the nearest metre: 487430 cm gives 4874,
        // 487450 gives 4875. A length under 50 cm would come out as 0 m, so it is shown in cm.
        const long long metres = (l.length + 50) / 100;
        text += (i ? "; " : "") + grouped(l.pieces) + " " + kind + ", " +
                (metres == 0 && l.length > 0 ? cmText(static_cast<double>(l.length)) + " cm" : grouped(metres) + " m") +
                ": " + longer +
                (l.kind == LeftOut::Kind::straight && !l.why.empty() ? ", and no lap joins them: " + l.why
                 : one                                               ? ", it needs laps"
                                                                     : ", they need laps");
    }
    return text;
}

// The lines point at the plans and at their patterns, so the vector passed as plans must outlive
// the result and stay unchanged; a temporary will not do.
std::vector<PlanLine> planLines(const std::vector<DiameterPlan>& plans, const std::vector<LeftOut>& leftOut)
{
    std::map<int, std::vector<LeftOut>> out;
    for (const LeftOut& l : leftOut) out[l.diameter].push_back(l);
    std::map<int, const DiameterPlan*> planned;
    for (const DiameterPlan& d : plans) planned[d.diameter] = &d;
    // The set joins the diameters of both inputs, each once and ascending, so one with nothing but
    // left-out pieces still gets its place in the order.
    std::set<int> diameters;
    for (const auto& [d, p] : planned) diameters.insert(d);
    for (const auto& [d, l] : out) diameters.insert(d);
    std::vector<PlanLine> lines;
    for (int diameter : diameters) {
        const auto p = planned.find(diameter);
        const DiameterPlan* d = p == planned.end() ? nullptr : p->second;
        // Read before this diameter adds a line, so the first diameter gets no gap. The gap goes
        // on the line that opens the group: the summary, or the left-out note when there is no
        // plan.
        const bool gap = !lines.empty();
        if (d) lines.push_back({d, nullptr, gap, {}, diameter});
        if (const auto l = out.find(diameter); l != out.end())
            lines.push_back({nullptr, nullptr, gap && !d, leftOutText(l->second), diameter});
        if (d)
            for (const CutPattern& c : d->patterns) lines.push_back({d, &c, false, {}, diameter});
    }
    return lines;
}

int longestStock(const std::vector<DiameterPlan>& plans)
{
    // Starting from 1 keeps the result fit to divide by when there is no pattern.
    int longest = 1;
    for (const DiameterPlan& d : plans)
        for (const CutPattern& c : d.patterns) longest = std::max(longest, c.stock);
    return longest;
}

}  // namespace vek
