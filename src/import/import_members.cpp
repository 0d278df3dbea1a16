// The sheet's header matched to the columns Vek reads, and each row read into
// a member or a loose bar by the rules the project file follows: one pass that
// names every problem by its row and column.
#include <algorithm>
#include <map>
#include <set>

#include "details/solution.h"
#include "files/number_text.h"
#include "import/import.h"
#include "input/beam_input.h"
#include "input/trimmed.h"
#include "project/links.h"
#include "project/member_rules.h"

namespace vek::import {

namespace {

// What a column of the sheet is.
enum class What {
    name,
    count,
    detail,
    span,     // index 1..7
    support,  // index 1..8
    splice,
    depth,
    bars,  // index: the Role
    linkDiameter,
    link,  // the link value of `key`
    mark,
    diameter,
    length,
};

// How a column's unit is read: lengths in mm, cm or m; whole mm, where (mm) may be written; none at all.
enum class Unit { length, mm, none };

// `what`, `index` and `key` together say which column this is: spans, supports and bar roles
// differ by `index`, the link values by `key`. `columns` builds its test for repeated columns from
// these three, so two columns that hold different things must differ in at least one.
struct Known {
    What what;
    int index = 0;
    const char* key = "";  // a link value's key in the project file
    Unit unit = Unit::none;
};

// A heading folded as the importer compares it: ASCII letters in lower case,
// spaces, underscores, dots and hyphens left out; every other byte as it is.
std::string folded(std::string_view s)
{
    // So "No. of members" becomes "noofmembers" and "Span_Top" becomes "spantop". The bytes of a
    // diameter sign pass unchanged, which is why the lists in `knownColumn` hold both its capital
    // and its small form.
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '_' || c == '.' || c == '-' || c == '\t') continue;
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return out;
}

// Expects a key that `folded` has already treated, with its unit split off, and compares whole
// keys, never parts of them. The same word can mean something else by kind: "length" is a column
// of loose bars but unknown on a sheet of members.
std::optional<Known> knownColumn(const std::string& key, SheetKind kind)
{
    const auto is = [&key](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&key](const char* n) { return key == n; });
    };
    // Answered in full here, so a member's heading such as "L1" on a sheet of loose bars comes
    // back unknown and `columns` warns that it is left out.
    if (kind == SheetKind::looseBars) {
        if (is({"mark"})) return Known{What::mark};
        if (is({"\u00d8", "\u00f8", "\u2300", "diameter"})) return Known{What::diameter, 0, "", Unit::mm};
        if (is({"count", "qty", "quantity"})) return Known{What::count};
        if (is({"length"})) return Known{What::length, 0, "", Unit::length};
        return std::nullopt;
    }
    if (is({"member", "name", "beam", "id", "label"})) return Known{What::name};
    if (is({"count", "qty", "quantity", "noofmembers"})) return Known{What::count};
    if (is({"detail"})) return Known{What::detail};
    // Runs one past the spans because n spans stand on n + 1 supports. With at most 7 spans, "x8"
    // is still a support, while "l8" fails the inner test and stays unknown.
    for (int i = 1; i <= kMaxSpans + 1; ++i) {
        const std::string n = std::to_string(i);
        if (i <= kMaxSpans && (key == "l" + n || key == "span" + n)) return Known{What::span, i, "", Unit::length};
        if (key == "x" + n || key == "support" + n) return Known{What::support, i, "", Unit::length};
    }
    if (is({"splice"})) return Known{What::splice, 0, "", Unit::length};
    if (is({"depth", "h", "height"})) return Known{What::depth, 0, "", Unit::length};
    if (is({"bottom"})) return Known{What::bars, int(Role::bottom)};
    // "support" with no number is the bars over the supports. "support1" is the first support's
    // own size and was matched in the loop above.
    if (is({"support"})) return Known{What::bars, int(Role::support)};
    if (is({"spantop", "top"})) return Known{What::bars, int(Role::spanTop)};
    if (is({"bent"})) return Known{What::bars, int(Role::bent)};
    if (is({"link\u00d8", "link\u00f8", "link\u2300", "linkdiameter", "stirrup\u00d8", "stirrup\u00f8",
            "stirrupdiameter"}))
        return Known{What::linkDiameter, 0, "diameter", Unit::mm};
    // A null second name means there is one spelling; the loop below must skip it, since comparing
    // a std::string with a null pointer is undefined. `key` is what `linksOf` looks the column up
    // by and what it hands to `linkField`, so a new row here needs a key known there too.
    const struct {
        const char* names[2];
        const char* key;
        Unit unit;
    } links[] = {
        {{"width", "b"}, "width", Unit::length},
        {{"cover", nullptr}, "cover", Unit::length},
        {{"linkspacing", "spacing"}, "spacing", Unit::length},
        {{"endzone", nullptr}, "endZone.length", Unit::length},
        {{"endspacing", nullptr}, "endZone.spacing", Unit::length},
        {{"hook", nullptr}, "hook", Unit::none},
        {{"legs", nullptr}, "legs", Unit::none},
        {{"innerwidth", nullptr}, "innerWidth", Unit::length},
        {{"firstat", nullptr}, "firstAt", Unit::length},
        {{"hooklength", nullptr}, "hookLength", Unit::mm},
    };
    for (const auto& l : links)
        for (const char* n : l.names)
            if (n && key == n) return Known{What::link, 0, l.key, l.unit};
    return std::nullopt;
}

// A column of the sheet as its header gives it.
struct Column {
    // Counted from zero, and used both as an index into each row's cells and as the argument of
    // `columnLetters`.
    int at = 0;           // 0: A
    std::string heading;  // as written
    Known known;
    // Zero both for a heading in cm and for one with no unit, so a length without a unit is read
    // as cm. "4.55" under "L1 (m)" has shift 2 and becomes "455"; "4550" under "L1 (mm)" has shift
    // -1 and becomes "455" too.
    int shift = 0;     // the decimal point moved right by this to give cm (m: 2, mm: -1)
    std::string unit;  // as the heading gives it: "m", "cm", "mm" or none
};

// One heading split into its name and its unit: "L1 (m)" -> "L1", "m".
std::pair<std::string, std::string> nameAndUnit(std::string_view heading)
{
    const std::string_view h = trimmed(heading);
    // A closing bracket is split off when it holds mm, cm or m. Anything else stays in the name:
    // "L1 (ft)" folds to "l1(ft)", which matches no column, so an unknown unit is never read as
    // cm.
    if (!h.empty() && h.back() == ')') {
        const auto open = h.rfind('(');
        if (open != std::string_view::npos) {
            // The length leaves out both brackets: in "L1 (m)" the size is 6 and `open` is 3,
            // which gives one character. It can't go below zero, because the last character is ')'
            // and so `open` is at most size - 2.
            const std::string unit = folded(h.substr(open + 1, h.size() - open - 2));
            if (unit == "mm" || unit == "cm" || unit == "m") return {std::string(trimmed(h.substr(0, open))), unit};
        }
    }
    return {std::string(h), {}};
}

// A text as a message shows it, control bytes escaped (input/beam_input.h's
// quoted), without its single quotes.
std::string bare(std::string_view s)
{
    // Relies on `quoted` putting exactly one quote character at each end; with anything shorter
    // than two characters the length below would wrap round.
    const std::string q = quoted(s);  // '...'
    return q.substr(1, q.size() - 2);
}
std::string quotedText(std::string_view s) { return "\"" + bare(s) + "\""; }

// The cells' text as a decimal number with a point, or nothing.
std::optional<std::string> decimalText(const Cell& c, bool decimalComma)
{
    // A number cell's text is passed on as it is, whatever the sheet's decimal mark, which matters
    // for typed text alone. Dates, truth values, formulas and empty cells give nothing on the next
    // line.
    if (c.kind == Cell::Kind::number) return c.text;
    if (c.kind != Cell::Kind::text) return std::nullopt;
    std::string t(trimmed(c.text));
    const char mark = decimalComma ? ',' : '.';
    const char other = decimalComma ? '.' : ',';
    // The other mark could be a thousands separator or a slip, so the text is refused rather than
    // guessed at: with a decimal comma "1.250,5" is no number. A mark given twice, as in "1,2,3",
    // becomes "1.2.3" and is refused later by `shifted`.
    if (t.find(other) != std::string::npos) return std::nullopt;
    std::replace(t.begin(), t.end(), mark, '.');
    return t;
}

// A decimal text ("-4.55", "1e-05") with its point moved `shift` places to
// the right, as the shortest text of the same digits ("455", "0.0001"); nothing
// for a text that is no plain decimal number.
std::optional<std::string> shifted(std::string_view t, int shift)
{
    // Works on the characters and never goes through a double, so moving the point can't round.
    // The number is held as `digits` without a point, plus `point`, the place where it stands:
    // "-4.55" is "455" with point 1, and a shift of 2 makes that 3, which writes "-455".
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    std::string digits;
    long long point = 0;  // digits before the point
    bool seenPoint = false, any = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
            if (!seenPoint) ++point;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // Refuses "", "-" and "."; ".5" passes with point 0 and is written "0.5".
    if (!any) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) minus = t[i++] == '-';
        long long e = 0;
        bool expDigits = false;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            // Capped so that a long run of exponent digits can't overflow `e`.
            e = std::min(e * 10 + (t[i] - '0'), 100000LL);
            expDigits = true;
        }
        // An exponent mark without digits, as in "1e" or "1e+", makes the whole text no number.
        if (!expDigits) return std::nullopt;
        point += minus ? -e : e;
    }
    // Anything left over, such as the unit in "4.5m" or a second point, refuses the text instead
    // of reading just its start.
    if (i != t.size()) return std::nullopt;
    point += shift;
    // Leading zeros go; the point then stands `point` digits in.
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    // Each zero dropped in front moves the point back by one: "0.05" is "005" with point 1, then
    // "5" with point -1, written "0.05". The loop after this drops zeros behind the point, so
    // "4.50" ends as "4.5", while in "450" they count and stay.
    digits.erase(0, lead);
    point -= static_cast<long long>(lead);
    while (!digits.empty() && digits.back() == '0' && static_cast<long long>(digits.size()) > point) digits.pop_back();
    // Every spelling of zero ends here, and the sign goes with it: "-0.00" gives "0".
    if (digits.empty()) return std::string("0");
    // Also bounds the zeros written below: a short text such as "1e99999" would otherwise grow
    // into a very long one.
    if (point > 30 || point < -30) return std::nullopt;  // no length of a beam
    std::string out = negative ? "-" : "";
    // The three forms, by where the point falls: digits "5" with point -1 give "0.05", "45" with
    // point 3 gives "450", and "455" with point 1 gives "4.55".
    if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

bool isEmpty(const Cell& c)
{
    // A formula is never empty, even with no text, so that `read` can report it rather than pass
    // it over as a blank cell.
    return c.kind == Cell::Kind::empty || (c.kind != Cell::Kind::formula && trimmed(c.text).empty());
}

constexpr const char* kFormulaWithoutValue =
    "the cell holds a formula with no stored value: open and save the file in a spreadsheet program so it stores "
    "the values";

// The longest a box can plausibly be in cm: a beam's longest clear span, widest
// support, longest splice and deepest section are far below these, and a
// length typed in another unit than its column's (cm for m, mm for m) goes far
// beyond them.
struct Plausible {
    What what;
    double cm;
    const char* words;  // "a clear span"
};
// These limits only lead to a warning, never to a fault. A kind of column not listed here is not
// checked at all.
constexpr Plausible kPlausible[] = {
    {What::span, 5000, "a clear span"},
    {What::support, 1000, "a support"},
    {What::splice, 1000, "a splice"},
    {What::depth, 500, "a depth"},
};

// Reads one sheet: finds its columns, then reads its rows.
class SheetReader {
public:
    // Holds references to the grid, the result and the standard, so all three must outlive the
    // reader. Meant for one `read` call: the header position, the columns and the names met are
    // not reset.
    SheetReader(const Grid& g, Imported& out, std::vector<std::string> names, std::set<std::string> intoNames,
                std::set<std::string> intoMarks, Collisions collisions, const Standard& standard)
        : g_(g), out_(out), sheetNames_(std::move(names)), intoNames_(std::move(intoNames)),
          intoMarks_(std::move(intoMarks)), collisions_(collisions), standard_(standard)
    {}

    void read()
    {
        // Blank rows above the header are passed over but still counted, so the row numbers in
        // messages stay those of the spreadsheet. `memberNames` repeats this search and must find
        // the same header.
        while (header_ < g_.rows.size() &&
               std::all_of(g_.rows[header_].begin(), g_.rows[header_].end(), [](const Cell& c) { return isEmpty(c); }))
            ++header_;
        if (header_ == g_.rows.size()) {
            sheetFault("holds no header row, nor any row");
            return;
        }
        const auto& head = g_.rows[header_];
        std::vector<std::string> keys;
        for (const Cell& c : head) keys.push_back(folded(nameAndUnit(c.text).first));
        // A sheet is loose bars when it has a "mark" heading and none that names a member. With
        // both "Name" and "Mark" it is read as members, and the mark column is left out with a
        // warning.
        kind_ = SheetKind::members;
        const auto has = [&](std::initializer_list<const char*> names) {
            return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) {
                return std::any_of(names.begin(), names.end(), [&k](const char* n) { return k == n; });
            });
        };
        if (!has({"member", "name", "beam", "id", "label"}) && has({"mark"})) kind_ = SheetKind::looseBars;
        // With a faulty header no row is read: each cell would be judged against the wrong columns
        // and bury the real problem.
        if (!columns(head)) return;
        for (std::size_t r = header_ + 1; r < g_.rows.size(); ++r) {
            const auto& row = g_.rows[r];
            if (std::all_of(row.begin(), row.end(), [](const Cell& c) { return isEmpty(c); })) continue;
            // Cleared before the formula check below, because that check may already mark the row
            // as bad.
            rowBad_ = false;
            // Formulas without a value are reported here, once per cell. The readers further down
            // therefore return nothing for a formula without a message, and `ruleFault` keeps
            // quiet about one. Formulas in columns that are not read don't matter.
            for (const Column& c : columns_)
                if (cellAt(r, &c).kind == Cell::Kind::formula) cellFault(r, &c, kFormulaWithoutValue);
            if (kind_ == SheetKind::members)
                memberRow(r);
            else
                looseRow(r);
        }
    }

private:
    std::string sheetWords() const { return g_.name.empty() ? "the sheet" : "sheet \"" + g_.name + "\""; }
    void sheetFault(const std::string& what) { out_.faults.push_back(sheetWords() + " " + what); }

    bool columns(const std::vector<Cell>& head)
    {
        // Carries on after a bad heading so that all the header's problems come out together; the
        // result tells `read` whether the rows may be read.
        bool ok = true;
        std::map<std::string, int> seen;  // what a column is -> where
        for (int c = 0; c < static_cast<int>(head.size()); ++c) {
            // A column without a heading is passed over with no message, whatever its cells hold.
            if (isEmpty(head[c])) continue;
            if (head[c].kind == Cell::Kind::formula) {
                addFault(rowName(header_) + ", column " + columnLetters(c) + ": " + kFormulaWithoutValue);
                ok = false;
                continue;
            }
            const std::string heading(trimmed(head[c].text));
            const auto [name, unit] = nameAndUnit(heading);
            const std::string where = "column " + columnLetters(c) + " (" + bare(heading) + ")";
            const std::optional<Known> known = knownColumn(folded(name), kind_);
            if (!known) {
                // An unknown heading is just a warning, so a sheet with an extra column of notes
                // still imports. If it was a misspelt column that is needed, the check for missing
                // columns below stops the sheet.
                out_.warnings.push_back(where + " is not a column Vek reads: left out");
                continue;
            }
            Column col{c, heading, *known, 0, unit};
            if (!unit.empty()) {
                if (known->unit == Unit::none) {
                    addFault(where + ": " + bare(name) + " takes no unit");
                    ok = false;
                } else if (known->unit == Unit::mm && unit != "mm") {
                    addFault(where + ": " + bare(name) + " is whole mm; its unit can only be (mm)");
                    ok = false;
                } else if (known->unit == Unit::length) {
                    col.shift = unit == "m" ? 2 : unit == "mm" ? -1 : 0;
                }
            }
            // "L1" and "Span 1" both give "3/1/", so two spellings of one column count as the
            // same. The key is part of it because the link values all share one `What` and index
            // 0.
            const std::string id = std::to_string(int(known->what)) + "/" + std::to_string(known->index) + "/" +
                                   known->key;
            if (const auto it = seen.find(id); it != seen.end()) {
                addFault(where + " is column " + columnLetters(it->second) + " again");
                ok = false;
                continue;
            }
            seen.emplace(id, c);
            // A column whose unit was refused is added all the same, or it would also be reported
            // as missing below.
            columns_.push_back(col);
        }
        // The columns without which no row reads.
        std::vector<std::string> missing;
        // Lists just the columns without which no member or bar can be read. The depth is not
        // among them, because whether it is needed depends on each row's detail.
        const auto need = [&](What w, int index, const char* name) {
            if (!find(w, index)) missing.emplace_back(name);
        };
        if (kind_ == SheetKind::members) {
            need(What::name, 0, "member");
            need(What::detail, 0, "detail");
            need(What::span, 1, "L1");
            need(What::support, 1, "X1");
            need(What::support, 2, "X2");
            need(What::splice, 0, "splice");
        } else {
            need(What::mark, 0, "mark");
            need(What::diameter, 0, "\u00d8");
            need(What::count, 0, "count");
            need(What::length, 0, "length");
        }
        // Names the headings that were found beside those that are missing, so a misspelt one can
        // be seen in the message.
        if (!missing.empty()) {
            std::string names, has;
            for (const std::string& m : missing) (names += names.empty() ? "" : ", ") += m;
            for (const Cell& c : head)
                if (!isEmpty(c)) (has += has.empty() ? "" : ", ") += bare(trimmed(c.text));
            sheetFault(std::string("of ") + (kind_ == SheetKind::members ? "members" : "loose bars") +
                       " has no column " + names + " (its columns: " + (has.empty() ? "none" : has) + ")");
            return false;
        }
        return ok;
    }

    // An empty `key` matches any, which is how the link diameter is found without its own. The
    // pointer leads into `columns_`, so it is good while that vector doesn't grow; `columns` has
    // filled it before the first row is read.
    const Column* find(What w, int index = 0, std::string_view key = {}) const
    {
        for (const Column& c : columns_)
            if (c.known.what == w && c.known.index == index && (key.empty() || key == c.known.key)) return &c;
        return nullptr;
    }

    const Cell& cellAt(std::size_t row, const Column* c) const
    {
        // One shared blank cell stands in for an absent column and for a row shorter than the
        // header, so callers get a valid reference in each case.
        static const Cell empty;
        if (!c) return empty;
        const auto& r = g_.rows[row];
        return static_cast<std::size_t>(c->at) < r.size() ? r[static_cast<std::size_t>(c->at)] : empty;
    }
    // False for a column the sheet doesn't have, so the row readers can test optional columns
    // without a null check first. `length` and `whole` do use the pointer, so callers test `given`
    // before them or pass a column that `columns` has required.
    bool given(std::size_t row, const Column* c) const { return c && !isEmpty(cellAt(row, c)); }

    // Rows are counted from 0 in the grid and from 1 in a spreadsheet; the name is right as long
    // as the grid keeps its blank rows.
    std::string rowName(std::size_t row) const { return "row " + std::to_string(row + 1); }
    std::string cellName(std::size_t row, const Column* c) const
    {
        return columnLetters(c->at) + std::to_string(row + 1);
    }
    // Adds the message alone and leaves `rowBad_` as it is; it is called directly for the header.
    // `cellFault` and `ruleFault` go through it and mark the row as well.
    void addFault(std::string what) { out_.faults.push_back(std::move(what)); }
    // A cell that is not what its column holds: "row 7, column F (L3): "4,5.0" is not a length".
    void cellFault(std::size_t row, const Column* c, const std::string& what)
    {
        addFault(rowName(row) + ", column " + columnLetters(c->at) + " (" + bare(c->heading) + "): " + what);
        rowBad_ = true;
    }
    // A rule of a member the row breaks: "row 12 (B12): detail 1 has no bent bars".
    void ruleFault(std::size_t row, const Column* c, const std::string& what)
    {
        // The row is already marked as bad by the formula check in `read`, so leaving early loses
        // nothing.
        if (c && cellAt(row, c).kind == Cell::Kind::formula) return;  // said as a formula already
        addFault(rowName(row) + (c ? " (" + cellName(row, c) + ")" : std::string()) + ": " + what);
        rowBad_ = true;
    }

    std::string shown(const Cell& cell) const { return quotedText(trimmed(cell.text)); }
    // "\"4,5.0\" is not a length"; a date or a truth value said as one.
    std::string notA(const Cell& cell, const std::string& what) const
    {
        if (cell.kind == Cell::Kind::date) return shown(cell) + " is a date, not " + what;
        if (cell.kind == Cell::Kind::boolean) return shown(cell) + " is a truth value, not " + what;
        return shown(cell) + " is not " + what;
    }

    // The cell as a box's text in cm; nothing (said) when it is no length.
    std::optional<std::string> length(std::size_t row, const Column* c)
    {
        const Cell& cell = cellAt(row, c);
        if (cell.kind == Cell::Kind::formula) return std::nullopt;
        // From cell to box in three steps: `decimalText` settles the decimal mark, `shifted`
        // brings the column's unit to cm, and `shortestText` writes it. "4,55" in metres on a
        // sheet with decimal commas goes "4.55", "455", "455".
        std::optional<std::string> d = decimalText(cell, g_.decimalComma);
        const std::optional<std::string> cm = d ? shifted(*d, c->shift) : std::nullopt;
        if (!cm) {
            cellFault(row, c, notA(cell, "a length"));
            return std::nullopt;
        }
        // The shortest text of the value the exact decimal reads as: "455", never "455.00000000000000001".
        const std::string text = shortestText(textValue(*cm));
        plausible(row, c, cell, *cm);
        return text;
    }

    // A length no beam of its kind has is taken, as the project file takes it,
    // and said: most likely the cell was typed in another unit than its column's.
    void plausible(std::size_t row, const Column* c, const Cell& cell, const std::string& cm)
    {
        for (const Plausible& p : kPlausible) {
            // The limit itself still passes. "455" under "L1 (m)" is 45500 cm against 5000, so the
            // warning says 455 m, over 50 m.
            if (p.what != c->known.what || textValue(cm) <= p.cm) continue;
            const std::string unit = c->unit.empty() ? "cm (the heading gives no unit)" : c->unit;
            out_.warnings.push_back(rowName(row) + ", column " + columnLetters(c->at) + " (" + bare(c->heading) +
                                    "): " + shown(cell) + " in " + unit + " is " + p.words + " of " +
                                    shifted(cm, -2).value_or(cm) + " m, more than a beam's can plausibly be (over " +
                                    shortestText(p.cm / 100) + " m): is the column's unit right?");
        }
    }

    // A whole number from lo to hi (in the column's unit when it has one).
    std::optional<int> whole(std::size_t row, const Column* c, long long lo, long long hi, std::string_view unit = {})
    {
        const Cell& cell = cellAt(row, c);
        if (cell.kind == Cell::Kind::formula) return std::nullopt;
        const std::optional<std::string> d = decimalText(cell, g_.decimalComma);
        const std::optional<std::string> v = d ? shifted(*d, c->shift) : std::nullopt;
        // Tested after the unit is applied and trailing zeros are gone: "3.0" is whole, and 1255
        // in a mm column is "125.5" cm and refused. Fewer than 10 characters keeps the value
        // within an int for the cast below.
        if (v && v->find('.') == std::string::npos && v->size() < 10) {
            const long long n = std::stoll(*v);
            if (n >= lo && n <= hi) return static_cast<int>(n);
        }
        cellFault(row, c, notA(cell, wholeNumberRange(lo, hi, unit)));
        return std::nullopt;
    }

    std::optional<int> barDiameter(std::size_t row, const Column* c)
    {
        const Cell& cell = cellAt(row, c);
        if (cell.kind == Cell::Kind::formula) return std::nullopt;
        // Takes "16" as well as a diameter sign with the number after it, with or without a blank
        // between. The decimal mark of the sheet plays no part here.
        std::string t = cell.kind == Cell::Kind::number ? cell.text : std::string(trimmed(cell.text));
        for (std::string_view sign : {"\u00d8", "\u00f8", "\u2300"})
            if (t.rfind(sign, 0) == 0) t = std::string(trimmed(std::string_view(t).substr(sign.size())));
        const std::optional<std::string> v = shifted(t, 0);
        // The size limit comes first so that `stoi` sees at most three characters. A diameter that
        // exists but that the project's standard lacks gets its own message, apart from a text
        // that is no diameter.
        if (v && v->size() < 4 && v->find('.') == std::string::npos && isBarDiameter(std::stoi(*v))) {
            // A size the project's standard has; any other the standard names.
            if (barSize(standard_, std::stoi(*v))) return std::stoi(*v);
            cellFault(row, c, shown(cell) + ": " + sizeLackedText(standard_, std::stoi(*v)));
            return std::nullopt;
        }
        cellFault(row, c, notA(cell, "a bar diameter"));
        return std::nullopt;
    }

    // "2Ø16", "3 T 20", "2x12": a count and a diameter.
    std::optional<BarSet> bars(std::size_t row, const Column* c)
    {
        const Cell& cell = cellAt(row, c);
        if (cell.kind == Cell::Kind::formula) return std::nullopt;
        const std::string t(trimmed(cell.text));
        // `i` is the reading position shared by `digits` and `blanks`. "3 T 20" reads 3, skips a
        // blank, takes the T as the joining sign, skips a blank, reads 20 and ends exactly at the
        // end of the text.
        std::size_t i = 0;
        const auto digits = [&]() -> std::optional<int> {
            std::size_t start = i;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
            // More than three digits is refused, which also keeps `stoi` in range.
            if (i == start || i - start > 3) return std::nullopt;
            return std::stoi(t.substr(start, i - start));
        };
        const auto blanks = [&] {
            while (i < t.size() && t[i] == ' ') ++i;
        };
        std::optional<int> count, diameter;
        // A number cell can't be split into count and diameter: 216 could be read in more than one
        // way, so it falls through to the fault below.
        if (cell.kind == Cell::Kind::text) {
            count = digits();
            blanks();
            bool joined = false;
            for (std::string_view sign : {"\u00d8", "\u00f8", "\u2300", "\u03a6", "\u03c6", "T", "H", "x", "X"})
                if (!joined && t.compare(i, sign.size(), sign) == 0) {
                    i += sign.size();
                    joined = true;
                }
            blanks();
            if (joined) diameter = digits();
            if (i != t.size()) count.reset();
        }
        if (!count || !diameter) {
            cellFault(row, c, notA(cell, "bars: a count and a diameter, as \"2\u00d816\""));
            return std::nullopt;
        }
        // A count of 0 is within the range and comes back as a bar set like any other.
        if (*count > kMaxBarsPerRole) {
            cellFault(row, c, shown(cell) + ": the count is not " + wholeNumberRange(0, kMaxBarsPerRole));
            return std::nullopt;
        }
        if (!isBarDiameter(*diameter)) {
            cellFault(row, c, shown(cell) + ": " + std::to_string(*diameter) + " is not a bar diameter");
            return std::nullopt;
        }
        if (!barSize(standard_, *diameter)) {
            cellFault(row, c, shown(cell) + ": " + sizeLackedText(standard_, *diameter));
            return std::nullopt;
        }
        return BarSet{*count, *diameter};
    }

    // A name or a mark: a text or a number cell's text; a date or a truth value is none.
    std::optional<std::string> nameOf(std::size_t row, const Column* c)
    {
        // Nothing is returned when the problem has been reported already. An empty cell gives an
        // empty string instead, so that `nameRules` can report it. A number cell is a fair name:
        // 12 becomes "12".
        const Cell& cell = cellAt(row, c);
        if (cell.kind == Cell::Kind::formula) return std::nullopt;
        if (cell.kind == Cell::Kind::date || cell.kind == Cell::Kind::boolean) {
            cellFault(row, c, notA(cell, c->known.what == What::mark ? "a mark" : "a name"));
            return std::nullopt;
        }
        return std::string(trimmed(cell.text));
    }

    // A name the sheet takes: not empty, plain text, unique in the sheet and in the project.
    bool nameRules(std::size_t row, const Column* c, const std::string& name, const char* what,
                   std::map<std::string, std::size_t>& inSheet, const char* project)
    {
        if (name.empty()) {
            ruleFault(row, c, std::string("the ") + what + " must not be empty");
            return false;
        }
        if (const std::string fault = plainTextFault(name); !fault.empty()) {
            ruleFault(row, c, std::string("the ") + what + " " + quotedText(name) + " " + fault);
            return false;
        }
        if (const auto it = inSheet.find(name); it != inSheet.end()) {
            ruleFault(row, c, quotedText(name) + " " + project + " in " + rowName(it->second) + " too");
            return false;
        }
        // Recorded even if the row later fails for another reason, so a repeat further down is
        // still reported in the same pass. The first row keeps the name, and later ones are told
        // of that row.
        inSheet.emplace(name, row);
        return true;
    }

    void memberRow(std::size_t row)
    {
        // Reading goes on after a fault, so that one pass finds all the problems of the row. `m`
        // may be half filled on the way; it is taken at the end, and only if the row is not bad.
        Member m;
        const Column* nameColumn = find(What::name);
        const std::optional<std::string> name = nameOf(row, nameColumn);
        m.name = name.value_or("");
        // Clearing a refused name keeps the check against the project's names from adding a second
        // message for the same cell.
        if (name && !nameRules(row, nameColumn, m.name, "member's name", members_, "names another member"))
            m.name.clear();
        bool skipped = false;
        if (!m.name.empty() && intoNames_.count(m.name)) {
            if (collisions_ == Collisions::refuse) {
                ruleFault(row, nameColumn, quotedText(m.name) + " names a member of the project already");
            } else if (collisions_ == Collisions::skip) {
                // A skipped member is still read to its end, so a fault in its row stops the
                // import like any other.
                skipped = true;
            } else {
                // Tries "B1 (2)", "B1 (3)" and so on until one is free. It has to be free among
                // the sheets' names too, not just the project's: if a later row is itself called
                // "B1 (2)", taking that name here would make that row a repeat.
                for (int n = 2;; ++n) {
                    const std::string next = m.name + " (" + std::to_string(n) + ")";
                    if (!intoNames_.count(next) && !std::count(sheetNames_.begin(), sheetNames_.end(), next) &&
                        !members_.count(next)) {
                        m.name = next;
                        members_.emplace(next, row);
                        break;
                    }
                }
            }
        }
        // An empty or absent count is no fault: the member keeps the count it was made with.
        if (const Column* c = find(What::count); given(row, c))
            if (auto v = whole(row, c, 1, kMaxMemberCount)) m.count = *v;
        const Column* detailColumn = find(What::detail);
        std::optional<int> detail;
        if (!given(row, detailColumn))
            ruleFault(row, detailColumn, "the detail must be given (1 to 6)");
        else
            detail = whole(row, detailColumn, 1, 6);
        // The 1 is a placeholder for a row that is already bad. The rules for depth and bars below
        // test `detail` itself, so they don't judge a detail that nobody gave.
        m.detail = detail.value_or(1);

        // The spans: up to the last given, with no gap before it.
        int spans = 0;
        // The last span given sets the number. With L1 and L3 filled, `spans` is 3 and the loop
        // below reports L2 as the gap.
        for (int i = 1; i <= kMaxSpans; ++i)
            if (given(row, find(What::span, i))) spans = i;
        if (spans == 0) ruleFault(row, find(What::span, 1), "the member has no span: L1 is empty");
        for (int i = 1; i <= spans; ++i) {
            const Column* c = find(What::span, i);
            if (!given(row, c)) {
                ruleFault(row, c,
                          "L" + std::to_string(i) + " is empty, but L" + std::to_string(spans) +
                              " is given: the spans have no gap" +
                              (c ? "" : " (the sheet has no column L" + std::to_string(i) + ")"));
                continue;
            }
            // A span that can't be read is not added, so later ones would move up a place; the row
            // is bad by then and the member is not taken.
            if (auto t = length(row, c)) m.texts.spans.push_back(*t);
        }
        // For 2 spans X1 to X3 must be given, and a filled X4 is a fault. With no span at all,
        // nothing is said about the supports, as there is no number to hold them against.
        for (int j = 1; j <= kMaxSpans + 1; ++j) {
            const Column* c = find(What::support, j);
            const bool needed = spans > 0 && j <= spans + 1;
            if (needed && !given(row, c)) {
                ruleFault(row, c,
                          "X" + std::to_string(j) + " is empty: " + std::to_string(spans) + " span" +
                              (spans == 1 ? "" : "s") + " need " + std::to_string(spans + 1) + " supports" +
                              (c ? "" : " (the sheet has no column X" + std::to_string(j) + ")"));
            } else if (!needed && spans > 0 && given(row, c)) {
                ruleFault(row, c,
                          "X" + std::to_string(j) + " is given, but " + std::to_string(spans) + " span" +
                              (spans == 1 ? " has " : "s have ") + std::to_string(spans + 1) + " supports");
            } else if (needed) {
                if (auto t = length(row, c)) m.texts.supports.push_back(*t);
            }
        }
        const Column* spliceColumn = find(What::splice);
        if (!given(row, spliceColumn))
            ruleFault(row, spliceColumn, "the splice must be given");
        else if (auto t = length(row, spliceColumn))
            m.texts.splice = *t;
        const Column* depthColumn = find(What::depth);
        if (given(row, depthColumn)) {
            // A depth that is given is read for any detail; it is demanded only where
            // `isBentDetail` says so.
            if (auto t = length(row, depthColumn)) m.texts.depth = *t;
        } else if (detail && isBentDetail(*detail)) {
            ruleFault(row, depthColumn, "detail " + std::to_string(*detail) + " needs a depth");
        }

        for (Role r : kRoles) {
            const Column* c = find(What::bars, int(r));
            // Missing bars are not a fault of the import here; bars given for a role the detail
            // lacks are, since dropping them unseen would lose what the sheet says.
            if (!given(row, c)) continue;
            if (detail && !detailHasRole(*detail, r)) {
                ruleFault(row, c,
                          "detail " + std::to_string(*detail) + " has no " + (r == Role::support ? "support" : "bent") +
                              " bars");
                continue;
            }
            m.barsOf(r) = bars(row, c);
        }
        linksOf(row, m);

        if (!rowBad_ && !skipped) {
            out_.members.push_back(std::move(m));
            // Kept in step with `members`, one row number for each: `withImported` uses the same
            // index in both to turn a member's place into its row.
            out_.memberRows.push_back(static_cast<int>(row + 1));
        }
    }

    void linksOf(std::size_t row, Member& m)
    {
        const Column* dc = find(What::linkDiameter);
        // The link diameter decides whether a member has links at all. Without it the other link
        // cells are left out with one warning for the row, not one for each cell.
        if (!given(row, dc)) {
            for (const Column& c : columns_)
                if (c.known.what == What::link && given(row, &c)) {
                    out_.warnings.push_back(rowName(row) + ": the links' values are left out: " +
                                            bare(find(What::linkDiameter) ? find(What::linkDiameter)->heading
                                                                          : std::string("link \u00d8")) +
                                            " is empty, so the member has no links");
                    break;
                }
            return;
        }
        const bool before = rowBad_;
        Links l;
        if (auto d = barDiameter(row, dc)) l.diameter = *d;
        // Gives nothing both for a cell not given and for one that was refused; the latter has its
        // message already. `linkField` is used without a null check, so each key asked for below
        // must be one it knows.
        const auto value = [&](const char* key) -> std::optional<double> {
            const Column* c = find(What::link, 0, key);
            if (!given(row, c)) return std::nullopt;
            const LinkField* f = linkField(key);
            if (f->kind == LinkKind::length || f->kind == LinkKind::spacing) {
                const std::optional<std::string> t = length(row, c);
                if (!t) return std::nullopt;
                return textValue(*t);
            }
            // The upper limit is the hook length's and serves legs and hook as well; their own
            // values are checked just below.
            const auto v = whole(row, c, 0, kMaxHookLength, f->kind == LinkKind::wholeMm ? "mm" : "");
            if (!v) return std::nullopt;
            return double(*v);
        };
        if (auto v = value("legs")) {
            if (*v != 2 && *v != 4)
                cellFault(row, find(What::link, 0, "legs"), quotedText(shortestText(*v)) + " is not 2 or 4 legs");
            else
                l.legs = int(*v);
        }
        if (auto v = value("hook")) {
            if (*v != 135 && *v != 90)
                cellFault(row, find(What::link, 0, "hook"),
                          quotedText(shortestText(*v)) + " is not 135 or 90 (degrees)");
            else
                l.hook = int(*v);
        }
        // Values not given leave what `Links` starts with. Width and cover must be set before the
        // legs are dealt with, because the inner width may be worked out from them.
        for (const char* key : {"width", "cover", "spacing", "firstAt"})
            if (auto v = value(key)) linkField(key)->at.set(l, *v);
        if (l.legs == 4) {
            // Set before `setLinkLegs`, so that an inner width from the sheet is there when it
            // runs.
            if (auto v = value("innerWidth")) l.innerWidth = *v;
            setLinkLegs(l, 4);  // without one given, the inner link from the width and cover
        } else if (given(row, find(What::link, 0, "innerWidth"))) {
            ruleFault(row, find(What::link, 0, "innerWidth"), "an inner width goes with 4 legs");
        }
        const Column* zone = find(What::link, 0, "endZone.length");
        const Column* zoneSpacing = find(What::link, 0, "endZone.spacing");
        // An end zone takes both its length and its spacing. One without the other is reported at
        // the cell that was given, and with neither `endZone` stays unset.
        if (given(row, zone) || given(row, zoneSpacing)) {
            if (!given(row, zone))
                ruleFault(row, zoneSpacing, "an end spacing goes with an end zone");
            else if (!given(row, zoneSpacing))
                ruleFault(row, zone, "an end zone needs its end spacing");
            else {
                LinkZone z;
                if (auto v = value("endZone.length")) z.length = *v;
                if (auto v = value("endZone.spacing")) z.spacing = *v;
                l.endZone = z;
            }
        }
        if (auto v = value("hookLength")) l.hookLength = int(*v);
        if (rowBad_ != before) return;
        // Goes in before the check, because `linkFault` takes the whole member and may answer with
        // its depth as well as with a link value.
        m.links = l;
        if (const auto fault = linkFault(m, standard_)) {
            // Turns the place `linkFault` names into a cell: "links.width" without its first 6
            // characters is the key "width", and its column is looked up. If the sheet has no such
            // column, the fault is shown at the link diameter, which is known to be given.
            const Column* c = dc;
            std::string what = fault->where;
            if (fault->where == "depth") {
                c = find(What::depth);
                what = "the depth";
            } else if (fault->where.rfind("links.", 0) == 0) {
                if (const Column* at = find(What::link, 0, fault->where.substr(6))) c = at;
                what = c->heading;
            } else {
                what = "the links";
            }
            ruleFault(row, c, what + " " + fault->what);
        }
    }

    void looseRow(std::size_t row)
    {
        LooseBar b;
        const Column* markColumn = find(What::mark);
        const std::optional<std::string> mark = nameOf(row, markColumn);
        b.mark = mark.value_or("");
        // The choice of `collisions` is for members alone: a mark the project already has is
        // refused whatever it says.
        if (mark && nameRules(row, markColumn, b.mark, "mark", marks_, "marks another loose bar") &&
            intoMarks_.count(b.mark))
            ruleFault(row, markColumn, quotedText(b.mark) + " marks a loose bar of the project already");
        // These three columns are required by `columns`, so the pointers are not null. An empty
        // cell needs no test of its own: it fails as no diameter or no whole number and is
        // reported that way.
        if (auto d = barDiameter(row, find(What::diameter))) b.diameter = *d;
        if (auto n = whole(row, find(What::count), 1, kMaxLooseCount)) b.count = *n;
        if (auto l = whole(row, find(What::length), 1, kMaxLength, "cm")) b.length = *l;
        if (!rowBad_) out_.looseBars.push_back(b);
    }

    const Grid& g_;
    Imported& out_;
    // The member names of all the sheets, used just to keep a renamed member from taking one of
    // them.
    std::vector<std::string> sheetNames_;
    std::set<std::string> intoNames_;
    std::set<std::string> intoMarks_;
    Collisions collisions_;
    const Standard& standard_;  // the sizes and mandrels of the project imported into
    std::size_t header_ = 0;
    SheetKind kind_ = SheetKind::members;
    std::vector<Column> columns_;
    // Set by `cellFault` and `ruleFault` and cleared for each row by `read`; a row is added to the
    // result only while it is false.
    bool rowBad_ = false;
    // Each name to the row that first used it in this sheet, new names given by a rename included.
    std::map<std::string, std::size_t> members_;
    std::map<std::string, std::size_t> marks_;
};

// Declared here because `importSheets` needs it before its body; the unnamed namespace further
// down is the same one, so this is that function.
std::vector<std::string> memberNames(const std::vector<Grid>& sheets);

}  // namespace

Imported importSheets(const std::vector<Grid>& sheets, const Project& into, Collisions collisions)
{
    Imported out;
    std::set<std::string> names, marks;
    for (const Member& m : into.members) names.insert(m.name);
    for (const LooseBar& b : into.looseBars) marks.insert(b.mark);
    // Collected from all the sheets before the first is read, so a rename early on already knows
    // the names that come later.
    const std::vector<std::string> sheetNames = memberNames(sheets);
    for (const Grid& g : sheets) SheetReader(g, out, sheetNames, names, marks, collisions, standardOf(into)).read();
    for (const Member& m : out.members) names.insert(m.name);
    for (const LooseBar& b : out.looseBars) marks.insert(b.mark);
    if (out.faults.empty()) {
        std::string fault;
        // A trial run: the project it makes is dropped and just its error is kept. It is tried
        // only when the rows gave no fault, as otherwise members would be missing from it.
        if (!withImported(into, out, fault)) out.faults.push_back(fault);
    }
    // All or nothing: one fault empties the members, their rows and the loose bars. The warnings
    // stay beside the faults.
    if (!out.faults.empty()) {
        out.members.clear();
        out.memberRows.clear();
        out.looseBars.clear();
    }
    return out;
}

namespace {

// The names the sheets' member columns hold, read as the importer reads them.
std::vector<std::string> memberNames(const std::vector<Grid>& sheets)
{
    std::vector<std::string> found;
    for (const Grid& g : sheets) {
        std::size_t header = 0;
        while (header < g.rows.size() &&
               std::all_of(g.rows[header].begin(), g.rows[header].end(), [](const Cell& c) { return isEmpty(c); }))
            ++header;
        if (header == g.rows.size()) continue;
        int nameAt = -1;
        // Asks as for a sheet of members whatever the sheet is; one of loose bars has no such
        // heading and is passed over below. The first matching column counts.
        for (std::size_t c = 0; c < g.rows[header].size(); ++c)
            if (const auto k = knownColumn(folded(nameAndUnit(g.rows[header][c].text).first), SheetKind::members);
                k && k->what == What::name) {
                nameAt = static_cast<int>(c);
                break;
            }
        if (nameAt < 0) continue;
        for (std::size_t r = header + 1; r < g.rows.size(); ++r) {
            if (static_cast<std::size_t>(nameAt) >= g.rows[r].size()) continue;
            const std::string name(trimmed(g.rows[r][static_cast<std::size_t>(nameAt)].text));
            // Nothing is checked here and repeats are kept: finding faults is left to
            // `SheetReader`.
            if (!name.empty()) found.push_back(name);
        }
    }
    return found;
}

}  // namespace

std::vector<std::string> collidingNames(const std::vector<Grid>& sheets, const Project& into)
{
    std::vector<std::string> found;
    // Moving the name out is fine because the list is a temporary that lives as long as the loop,
    // and the comparison is done before the move. The order is that of the sheets and their rows.
    for (std::string& name : memberNames(sheets))
        if (std::any_of(into.members.begin(), into.members.end(), [&](const Member& m) { return m.name == name; }))
            found.push_back(std::move(name));
    return found;
}

std::optional<Project> withImported(const Project& into, const Imported& imported, std::string& fault)
{
    Project p = into;
    // Added after the project's own members, which the row lookup below depends on: indexes from
    // `into.members.size()` on are the imported ones.
    p.members.insert(p.members.end(), imported.members.begin(), imported.members.end());
    p.looseBars.insert(p.looseBars.end(), imported.looseBars.begin(), imported.looseBars.end());
    // What the project file would refuse is refused here, in its words, by the row.
    ProjectRead back = readProject(writeProject(p));
    // Returns the project as it was read back, not `p`, so the caller holds just what a saved file
    // would give.
    if (back.project) return back.project;
    fault = back.error;
    const std::string prefix = "members[";
    if (fault.rfind(prefix, 0) == 0) {
        // Reads the digits after "members[" and stops at the bracket. In a project of 10 members,
        // "members[12]" is the third imported one, and `memberRows[2]` gives its row.
        const std::size_t i = std::stoul(fault.substr(prefix.size()));
        const std::size_t first = into.members.size();
        // `i >= first` must be tested before the subtraction, which is unsigned and would wrap. A
        // fault in one of the project's own members keeps its text without a row.
        if (i >= first && i - first < imported.memberRows.size())
            fault = "row " + std::to_string(imported.memberRows[i - first]) + ": " + fault;
    }
    return std::nullopt;
}

}  // namespace vek::import
