/*
 * Turns a schedule, which it reads but does not change, into one string in three forms. The table
 * and the CSV round masses to fixed decimals and build their lines through the small helpers at
 * the top, while the JSON passes numbers through unrounded. The table and the JSON carry totals
 * and warnings; the CSV has only the bar rows and the cutting patterns. No state outlives a call,
 * so the functions can be called in any order.
 */
#include "schedule/schedule_text.h"

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vek {

namespace {

using Json = nlohmann::ordered_json;

// Formats with the given number of decimals, then swaps the decimal point if another is asked for:
// 2.466 with 2 decimals and a comma gives "2,47".
std::string fixed(double v, int decimals, char point = '.')
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // A tiny negative such as -0.004 rounds to "-0.00", so the sign is dropped at two and three
    // decimals. This comes before the point is swapped, because the comparison expects a dot.
    if (s == "-0.00" || s == "-0.000") s.erase(0, 1);
    if (point != '.')
        for (char& c : s)
            if (c == '.') c = point;
    return s;
}

std::string joined(const std::vector<int>& values, const std::string& separator)
{
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) s += (i ? separator : "") + std::to_string(values[i]);
    return s;
}

// Display width of UTF-8 text: code points, not bytes.
std::size_t width(const std::string& s)
{
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "Ø", two bytes long,
    // counts as one column.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Columns padded to their widest cell; `right` aligns a column to the right.
class TextTable {
public:
    // The number of flags in `right` fixes the number of columns: no row, the header included, may
    // have more cells than that. The header is stored as the first row, so it widens columns like
    // any other.
    TextTable(std::vector<std::string> header, std::vector<bool> right) : right_(std::move(right))
    {
        rows_.push_back(std::move(header));
    }
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

    std::string str() const
    {
        // Two passes are needed: the first finds each column's widest cell, and the second pads to
        // it. Since the width is a maximum over the same cells, the unsigned subtraction below
        // cannot wrap.
        std::vector<std::size_t> widths(right_.size(), 0);
        for (const auto& row : rows_)
            for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], width(row[c]));
        std::string out;
        for (const auto& row : rows_) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c) {
                const std::string pad(widths[c] - width(row[c]), ' ');
                line += (c ? "  " : "") + (right_[c] ? pad + row[c] : row[c] + pad);
            }
            // Padding after the last visible cell is cut off. On a line of nothing but spaces the
            // search gives npos, and npos + 1 is 0, so the whole line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            out += line + "\n";
        }
        return out;
    }

private:
    std::vector<bool> right_;
    std::vector<std::vector<std::string>> rows_;
};

// Quotes a field only when it holds a quote, a line break or the separator in use, and doubles the
// quotes inside. With ';' as separator, "a,b" stays bare but "a;b" is quoted.
std::string csvField(const std::string& s, char separator)
{
    if (s.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

std::string shapeText(const ScheduleRow& row)
{
    if (!row.bent) return "straight " + std::to_string(row.length);
    // A bent row without an angle is shown as 45 here, whereas the CSV leaves the field empty and
    // the JSON writes null.
    return "bent " + std::to_string(row.angle.value_or(45)) + ": " + joined(row.segments, " + ");
}

std::string planSummary(const DiameterPlan& p)
{
    std::string bars;
    // Several stock lengths are joined by plus signs, as in "2 × 1200 + 1 × 600".
    for (const StockUse& u : p.bars)
        bars += (bars.empty() ? "" : " + ") + std::to_string(u.count) + " × " + std::to_string(u.stock);
    return "Ø" + std::to_string(p.diameter) + ": " + bars + " cm = " + std::to_string(p.used) +
           " cm of stock (no plan can use less than " + std::to_string(p.lowerBound) + "); offcuts kept " +
           std::to_string(p.kept) + " cm, waste " + std::to_string(p.waste) + " cm (" + fixed(p.wastePercent, 1) +
           "%)";
}

std::string patternText(const CutPattern& c)
{
    std::string pieces = joined(c.pieces, " ");
    return std::to_string(c.count) + " × [" + pieces + " | " + std::to_string(c.offcut) + "] of " +
           std::to_string(c.stock);
}

std::string scheduleTable(const Schedule& s)
{
    std::ostringstream out;
    out << (s.project.empty() ? std::string("Untitled project") : s.project) << ": bar schedule\n\n";
    // The flags pair with the headings by position, and the cells added below must follow the same
    // order; a new column needs a change in all three places.
    TextTable rows({"member", "mark", "Ø", "members", "bars each", "total", "length (cm)", "shape", "kg/m", "mass (kg)"},
                   {false, false, true, true, true, true, true, false, true, true});
    for (const ScheduleRow& r : s.rows)
        rows.add({r.member.value_or("-"), r.mark, std::to_string(r.diameter), std::to_string(r.members),
                  std::to_string(r.barsEach), std::to_string(r.total), std::to_string(r.length), shapeText(r),
                  fixed(r.massPerMetre, 3), fixed(r.mass, 2)});
    out << rows.str() << "\nTotals per diameter\n\n";
    TextTable totals({"Ø", "bars", "length (m)", "mass (kg)"}, {true, true, true, true});
    for (const DiameterTotal& t : s.totals)
        totals.add({std::to_string(t.diameter), std::to_string(t.count), fixed(t.metres, 2), fixed(t.mass, 2)});
    out << totals.str() << "\nWhole mass: " << fixed(s.mass, 2) << " kg\n";
    // A schedule without a plan and one whose plan is empty both leave the section out; only the
    // JSON tells them apart.
    if (s.stockPlan && !s.stockPlan->empty()) {
        out << "\nStock plan: [pieces | offcut] of stock, in cm\n";
        for (const DiameterPlan& p : *s.stockPlan) {
            out << "\n" << planSummary(p) << "\n";
            for (const CutPattern& c : p.patterns) out << "  " << patternText(c) << "\n";
        }
    }
    if (!s.warnings.empty()) {
        out << "\nWarnings\n\n";
        for (const ScheduleWarning& w : s.warnings)
            out << "  " << (w.member ? *w.member + ": " : std::string()) << w.message << "\n";
    }
    return out.str();
}

std::string scheduleCsv(const Schedule& s, CsvDialect dialect)
{
    // The dialect is named after its decimal mark, not its field separator: `comma` puts
    // semicolons between fields, so that 1,58 stays one field without quotes.
    const char sep = dialect == CsvDialect::comma ? ';' : ',';
    const char point = dialect == CsvDialect::comma ? ',' : '.';
    std::ostringstream out;
    const std::vector<std::string> header = {"member", "mark", "role", "at", "diameter", "barsEach", "members",
                                             "total", "length", "shape", "segments", "angle", "massPerMetre", "mass"};
    for (std::size_t i = 0; i < header.size(); ++i) out << (i ? std::string(1, sep) : "") << header[i];
    out << "\n";
    for (const ScheduleRow& r : s.rows) {
        // The order must match the header above, which puts barsEach before members, unlike the
        // table. Lists are joined by spaces, so each stays within one field in either dialect.
        const std::vector<std::string> fields = {r.member.value_or(""),
                                                 r.mark,
                                                 std::string(rowRoleName(r.role)),
                                                 joined(r.at, " "),
                                                 std::to_string(r.diameter),
                                                 std::to_string(r.barsEach),
                                                 std::to_string(r.members),
                                                 std::to_string(r.total),
                                                 std::to_string(r.length),
                                                 r.bent ? "bent" : "straight",
                                                 joined(r.segments, " "),
                                                 r.angle ? std::to_string(*r.angle) : "",
                                                 fixed(r.massPerMetre, 3, point),
                                                 fixed(r.mass, 2, point)};
        for (std::size_t i = 0; i < fields.size(); ++i)
            out << (i ? std::string(1, sep) : "") << csvField(fields[i], sep);
        out << "\n";
    }
    if (s.stockPlan && !s.stockPlan->empty()) {
        // The patterns follow as a second block after a blank line, with a header and five columns
        // of their own, so a reader must not expect one uniform grid.
        out << "\ndiameter" << sep << "stock" << sep << "count" << sep << "pieces" << sep << "offcut\n";
        for (const DiameterPlan& p : *s.stockPlan)
            for (const CutPattern& c : p.patterns)
                out << p.diameter << sep << c.stock << sep << c.count << sep << joined(c.pieces, " ") << sep << c.offcut
                    << "\n";
    }
    return out.str();
}

std::string scheduleJson(const Schedule& s)
{
    const auto dims = [](const BarShape& b) {
        // Starting from an explicit object makes a shape without dimensions come out as {} rather
        // than null.
        Json j = Json::object();
        for (const auto& [letter, mm] : b.dims) j[std::string(1, letter)] = mm;
        return j;
    };
    const auto optional = [](const auto& v) { return v ? Json(*v) : Json(nullptr); };
    // An indent of -1 keeps each value on one line, and non-ASCII text is written as it is.
    // Invalid UTF-8 becomes the replacement character; with the default handler, dump would throw
    // and the whole export would be lost.
    const auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::ostringstream out;
    // The outer object is laid out by hand so that each row, total and plan gets a line of its
    // own. The commas and brackets are therefore this function's job, while dump does the escaping
    // of values.
    out << "{\n  \"project\": " << dump(Json(s.project)) << ",\n  \"rows\": [";
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const ScheduleRow& r = s.rows[i];
        const Json row = {{"member", optional(r.member)}, {"mark", r.mark},
                          {"role", rowRoleName(r.role)},  {"at", r.at},
                          {"diameter", r.diameter},       {"barsEach", r.barsEach},
                          {"members", r.members},         {"total", r.total},
                          {"length", r.length},           {"shape", r.bent ? "bent" : "straight"},
                          {"segments", r.segments},       {"angle", optional(r.angle)},
                          {"shapeCode", r.bending.code},  {"dims", dims(r.bending)},
                          {"mandrel", r.bending.mandrel}, {"trueLength", r.bending.trueLength},
                          {"massPerMetre", r.massPerMetre}, {"mass", r.mass}};
        out << (i ? ",\n    " : "\n    ") << dump(row);
    }
    // An empty list closes on the same line as "[]"; otherwise the bracket goes on a new line
    // after the last entry.
    out << (s.rows.empty() ? "],\n" : "\n  ],\n") << "  \"totals\": [";
    for (std::size_t i = 0; i < s.totals.size(); ++i) {
        const DiameterTotal& t = s.totals[i];
        const Json total = {{"diameter", t.diameter}, {"count", t.count}, {"metres", t.metres}, {"mass", t.mass}};
        out << (i ? ",\n    " : "\n    ") << dump(total);
    }
    out << (s.totals.empty() ? "],\n" : "\n  ],\n") << "  \"mass\": " << dump(Json(s.mass)) << ",\n";
    out << "  \"stockPlan\": ";
    // No plan is written as null and an empty plan as [], so a program can tell the two apart.
    if (!s.stockPlan) {
        out << "null,\n";
    } else {
        out << "[";
        for (std::size_t i = 0; i < s.stockPlan->size(); ++i) {
            const DiameterPlan& p = (*s.stockPlan)[i];
            // An explicit array keeps a plan without patterns as [] instead of null; the same
            // holds for the bars below.
            Json patterns = Json::array();
            for (const CutPattern& c : p.patterns)
                patterns.push_back({{"stock", c.stock}, {"count", c.count}, {"pieces", c.pieces}, {"offcut", c.offcut}});
            Json bars = Json::array();
            for (const StockUse& u : p.bars) bars.push_back({{"stock", u.stock}, {"count", u.count}});
            const Json plan = {{"diameter", p.diameter}, {"lowerBound", p.lowerBound}, {"patterns", patterns},
                               {"bars", bars},           {"used", p.used},             {"kept", p.kept},
                               {"waste", p.waste},       {"wastePercent", p.wastePercent}};
            out << (i ? ",\n    " : "\n    ") << dump(plan);
        }
        out << (s.stockPlan->empty() ? "],\n" : "\n  ],\n");
    }
    out << "  \"warnings\": [";
    for (std::size_t i = 0; i < s.warnings.size(); ++i) {
        const ScheduleWarning& w = s.warnings[i];
        const Json warning = {{"member", optional(w.member)}, {"mark", optional(w.mark)}, {"message", w.message}};
        out << (i ? ",\n    " : "\n    ") << dump(warning);
    }
    // The warnings are the last key, so unlike the lists before, no comma may follow the bracket.
    out << (s.warnings.empty() ? "]\n" : "\n  ]\n") << "}\n";
    return out.str();
}

}  // namespace vek
