/*
 * Writes a schedule in three text forms: a padded table for people, CSV and JSON. All three take
 * the columns of their rows from the shared tables and fill a stream that is checked for failure
 * before its text is returned. The table uses the wording meant for people and sizes its columns
 * once all rows are in. CSV words each value with the dialect's decimal point, while JSON keeps
 * the typed value and writes its entries one to a line.
 */
#include "outputs/schedule_text.h"

#include "files/number_text.h"
#include "outputs/schedule_columns.h"

#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vek {

namespace {

using Json = nlohmann::ordered_json;

// Display width of UTF-8 text: code points, not bytes.
std::size_t width(const std::string& s)
{
    std::size_t n = 0;
    // Continuation bytes in UTF-8 have the top bits 10, so counting the others counts characters:
    // "Ø" takes two bytes and adds 1. Counting bytes would leave cells with such letters padded
    // too little.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Columns padded to their widest cell; `right` aligns a column to the right.
class TextTable {
public:
    // The header is stored as the first row, so it is measured and padded like the rest. right
    // fixes the number of columns: a row may have fewer cells but not more, as str uses it for its
    // indexes.
    TextTable(std::vector<std::string> header, std::vector<bool> right) : right_(std::move(right))
    {
        rows_.push_back(std::move(header));
    }
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

    std::string str() const
    {
        // All widths are found before any line is built, since the last row may hold the widest
        // cell. No cell is wider than widths[c], so the unsigned subtraction below cannot wrap.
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
            // Drops the padding after the last cell. For a line of spaces alone, find_last_not_of
            // returns npos, and npos + 1 wraps to 0, so the whole line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            out += line + "\n";
        }
        return out;
    }

private:
    std::vector<bool> right_;
    std::vector<std::vector<std::string>> rows_;
};

// Person's table of the columns given: headings, then one line per row.
template <class Row>
std::string columnTable(const std::vector<const Column<Row>*>& columns, const std::vector<Row>& rows,
                        const std::function<std::string(const Column<Row>&)>& headingOf = {})
{
    std::vector<std::string> header;
    std::vector<bool> right;
    for (const Column<Row>* c : columns) {
        header.push_back(headingOf ? headingOf(*c) : c->heading());
        right.push_back(c->align != Align::left);  // plain text centres nothing: it right-aligns
    }
    TextTable table(std::move(header), std::move(right));
    for (const Row& r : rows) {
        std::vector<std::string> cells;
        // text() prefers a column's shown function to its value, so the shape is a full
        // description here but a single word in CSV and JSON.
        for (const Column<Row>* c : columns) cells.push_back(c->text(r));
        table.add(std::move(cells));
    }
    return table.str();
}

// Numbers go in without the column's decimals, so a mass printed with 2 places in the table may
// have more here. An empty Cell becomes null.
Json json(const Cell& c)
{
    struct ToJson {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(long long v) const { return v; }
        Json operator()(double v) const { return v; }
        Json operator()(const std::string& v) const { return v; }
        Json operator()(const std::vector<int>& v) const { return v; }
        Json operator()(const Dimensions& v) const
        {
            // Starting from an explicit object makes an empty list of dimensions {} and not null.
            Json j = Json::object();
            for (const auto& [letter, mm] : v) j[std::string(1, letter)] = mm;
            return j;
        }
    };
    return std::visit(ToJson{}, c);
}

// A field as a spreadsheet reads it back: quoted where it holds the separator,
// a quote or a line break. A text (not a number) that begins as a formula
// would (=, +, -, @, a tab or CR) is guarded by a leading apostrophe, so that
// a name or a mark is never worked out as a formula.
std::string csvField(std::string s, char separator, bool number = false)
{
    // The guard comes before the quoting, so the apostrophe ends up inside the quotes: =a;b with
    // ';' as separator becomes "'=a;b". Numbers are exempt, because a negative one begins with '-'
    // and has to stay a number.
    if (!number && !s.empty() && std::string_view("=+-@\t\r").find(s.front()) != std::string_view::npos)
        s.insert(0, 1, '\'');
    if (s.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The text a stream holds, whole: a stream that could not grow (out of
// memory) holds only its beginning and says so by its failbit, never
// silently, so it is not taken for the whole text.
std::string whole(const std::ostringstream& out)
{
    if (out.fail()) throw std::bad_alloc();
    return out.str();
}

bool isNumber(const Cell& c) { return std::holds_alternative<long long>(c) || std::holds_alternative<double>(c); }

}  // namespace

std::string scheduleTable(const Schedule& s)
{
    FileTextStream out;
    out << (s.project.empty() ? std::string("Untitled project") : s.project) << ": bar schedule\n";
    if (const std::string standard = standardText(s); !standard.empty()) out << standard << "\n";
    out << "\n";
    // Row is named here because it cannot be deduced from a lambda passed for a std::function. The
    // totals pass no heading function, so theirs is deduced.
    out << columnTable<ScheduleRow>(shownColumns(), s.rows, [&s](const RowColumn& c) { return rowHeading(c, s.cutAt); })
        << "\n"
        << kTotalsHeading << "\n\n";
    std::vector<const TotalColumn*> totals;
    for (const TotalColumn& c : totalColumns()) totals.push_back(&c);
    out << columnTable(totals, s.totals) << "\n" << wholeMassText(s) << "\n";
    // An unset plan and an empty one look the same here, as the section is left out; scheduleJson
    // tells them apart.
    if (s.stockPlan && !s.stockPlan->empty()) {
        out << "\n" << kStockPlanHeading << "\n" << planTermsText(s) << "\n";
        for (const DiameterPlan& p : *s.stockPlan) {
            out << "\n" << planSummary(p) << "\n";
            for (const CutPattern& c : p.patterns) out << "  " << patternText(c) << "\n";
        }
    }
    if (!s.warnings.empty()) {
        out << "\n" << kWarningsHeading << "\n\n";
        for (const ScheduleWarning& w : s.warnings) out << "  " << warningText(w) << "\n";
    }
    return whole(out);
}

std::string scheduleCsv(const Schedule& s, CsvDialect dialect)
{
    // Separator and decimal point are chosen as a pair: where the comma is the decimal point, ';'
    // parts the fields, so 12,35 needs no quotes.
    const char sep = dialect == CsvDialect::comma ? ';' : ',';
    const char point = dialect == CsvDialect::comma ? ',' : '.';
    FileTextStream out;
    const auto columns = rowColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) out << (i ? std::string(1, sep) : "") << columns[i].key;
    out << "\n";
    for (const ScheduleRow& r : s.rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The Cell is kept beside its text, since only the Cell still tells whether the value
            // was a number.
            const Cell value = columns[i].value(r);
            out << (i ? std::string(1, sep) : "")
                << csvField(RowColumn::cellText(value, columns[i].decimals, point), sep, isNumber(value));
        }
        out << "\n";
    }
    if (s.stockPlan && !s.stockPlan->empty()) {
        // The plan follows as a second table with its own header after an empty line, so a reader
        // has to split the text there.
        out << "\ndiameter" << sep << "stock" << sep << "count" << sep << "pieces" << sep << "offcut\n";
        for (const DiameterPlan& p : *s.stockPlan)
            for (const CutPattern& c : p.patterns)
                out << p.diameter << sep << c.stock << sep << c.count << sep << csvField(joined(c.pieces, " "), sep)
                    << sep << RowColumn::cellText(cmCell(c.offcut), 1, point) << "\n";
    }
    return whole(out);
}

std::string scheduleJson(const Schedule& s)
{
    const auto optional = [](const auto& v) { return v ? Json(*v) : Json(nullptr); };
    // An indent of -1 gives compact output on one line. The replace handler writes U+FFFD for
    // invalid UTF-8 where the default one would throw, so a bad byte in a name does not stop the
    // export.
    const auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    FileTextStream out;
    out << "{\n  \"project\": " << dump(Json(s.project)) << ",\n";
    if (s.standard && !isDefault(*s.standard))
        out << "  \"standard\": " << dump(Json(std::string(s.standard->name))) << ",\n";
    // The outer structure is written by hand and only its entries are dumped, so each row gets its
    // own line and the document is not held as one Json tree.
    out << "  \"rows\": [";
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        Json row = Json::object();
        // ordered_json keeps keys in the order they are added, so the columns come in table order,
        // with lap, perBay and positions after them where present.
        for (const RowColumn& c : rowColumns()) row[c.key] = json(c.value(s.rows[i]));
        if (const auto& lap = s.rows[i].lap)
            row["lap"] = {{"bar", lap->bar},   {"piece", lap->piece}, {"of", lap->of}, {"lapLength", lap->lapLength},
                          {"from", lap->from}, {"to", lap->to}};
        if (const auto& links = s.rows[i].links) {
            row["perBay"] = links->perBay;
            row["positions"] = links->positions;
        }
        out << (i ? ",\n    " : "\n    ") << dump(row);
    }
    out << (s.rows.empty() ? "],\n" : "\n  ],\n") << "  \"totals\": [";
    for (std::size_t i = 0; i < s.totals.size(); ++i) {
        Json total = Json::object();
        for (const TotalColumn& c : totalColumns()) total[c.key] = json(c.value(s.totals[i]));
        out << (i ? ",\n    " : "\n    ") << dump(total);
    }
    out << (s.totals.empty() ? "],\n" : "\n  ],\n") << "  \"mass\": " << dump(Json(s.mass)) << ",\n";
    out << "  \"stockPlan\": ";
    // null stands for an unset plan, [] for a plan without diameters.
    if (!s.stockPlan) {
        out << "null,\n";
    } else {
        out << "[";
        for (std::size_t i = 0; i < s.stockPlan->size(); ++i) {
            const DiameterPlan& p = (*s.stockPlan)[i];
            Json patterns = Json::array();
            for (const CutPattern& c : p.patterns) {
                patterns.push_back(
                    {{"stock", c.stock}, {"count", c.count}, {"pieces", c.pieces}, {"offcut", json(cmCell(c.offcut))}});
                // Written only when true, so a reader has to take a missing remnant as false. The
                // same holds for the bars below.
                if (c.remnant) patterns.back()["remnant"] = true;
            }
            Json bars = Json::array();
            for (const StockUse& u : p.bars) {
                bars.push_back({{"stock", u.stock}, {"count", u.count}});
                if (u.remnant) bars.back()["remnant"] = true;
            }
            Json plan = {{"diameter", p.diameter},
                         {"lowerBound", p.lowerBound},
                         {"exact", p.exact},
                         {"patterns", patterns},
                         {"bars", bars},
                         {"used", p.used},
                         {"kept", json(cmCell(p.kept))},
                         {"waste", json(cmCell(p.waste))},
                         {"wastePercent", p.wastePercent}};
            // The keys added from here on follow in this order: remnants only for a plan from a
            // yard, gap only when it is not optimal, foundBy only when it has a text.
            if (s.fromYard) plan["remnants"] = p.remnants;
            plan["optimal"] = p.optimal;
            if (!p.optimal) plan["gap"] = {{"bars", p.gapBars}, {"cm", p.gap}};
            if (!p.foundBy.empty()) plan["foundBy"] = p.foundBy;
            out << (i ? ",\n    " : "\n    ") << dump(plan);
        }
        out << (s.stockPlan->empty() ? "],\n" : "\n  ],\n");
    }
    if (s.fromYard) {
        Json shortage = Json::array();
        // value_or gives an empty list for an unset plan, so a schedule from a yard still gets its
        // shortage key, with [].
        for (const DiameterPlan& p : s.stockPlan.value_or(std::vector<DiameterPlan>{})) {
            if (p.shortage.empty()) continue;
            // Each length once with its count, longest first: a yard far too
            // small leaves millions of pieces, not millions of numbers.
            std::map<int, long long, std::greater<>> counts;
            // Sums the length of all missing pieces: 2 of 600 and 3 of 600 share one entry with
            // count 5 and add 3000 here.
            long long length = 0;
            for (const Demand& d : p.shortage) {
                counts[d.length] += d.count;
                length += d.length * d.count;
            }
            Json pieces = Json::array();
            for (const auto& [l, count] : counts) pieces.push_back({{"length", l}, {"count", count}});
            shortage.push_back({{"diameter", p.diameter}, {"pieces", pieces}, {"length", length}});
        }
        out << "  \"shortage\": " << dump(shortage) << ",\n";
    }
    out << "  \"warnings\": [";
    for (std::size_t i = 0; i < s.warnings.size(); ++i) {
        const ScheduleWarning& w = s.warnings[i];
        // member and mark keep their keys with null when absent, unlike a row's lap, whose key is
        // left out.
        const Json warning = {{"member", optional(w.member)}, {"mark", optional(w.mark)}, {"message", w.message}};
        out << (i ? ",\n    " : "\n    ") << dump(warning);
    }
    out << (s.warnings.empty() ? "]\n" : "\n  ]\n") << "}\n";
    return whole(out);
}

}  // namespace vek
