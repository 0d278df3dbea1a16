/*
 * Turns a project's members or loose bars into rows of cells, and such rows into CSV text.
 * sheetRows takes its first row from headings and then pushes each member's cells in that same
 * order, so a column added to one has to be added to the other. Warnings travel beside the rows,
 * and csvText reads only the rows. templateProject builds a small Project that goes through
 * sheetRows like any other.
 */
#include "import/member_sheet.h"

#include "files/number_text.h"
#include "input/beam_input.h"
#include "project/links.h"
#include "project/member_rules.h"

namespace vek::import {

std::string columnLetters(int column)
{
    std::string letters;
    // Column letters count from 1 to 26 and have no zero, hence the c - 1 in both places. Column
    // 27 starts at c = 28, gives 'B' and c = 1, then 'A': "AB". A negative column gives an empty
    // string.
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters;
}

namespace {

// The links' columns after the bars, with the key of their value in the project file.
struct LinkColumn {
    const char* heading;
    const char* key;
};
// headings and sheetRows both walk this table, so its order is the order of the columns in both.
constexpr LinkColumn kLinkColumns[] = {
    {"link \u00d8", "diameter"},
    {"width", "width"},
    {"cover", "cover"},
    {"link spacing", "spacing"},
    {"end zone", "endZone.length"},
    {"end spacing", "endZone.spacing"},
    {"hook", "hook"},
    {"legs", "legs"},
    {"inner width", "innerWidth"},
    {"first at", "firstAt"},
    {"hook length", "hookLength"},
};

OutCell number(double v) { return OutCell{v, {}}; }
OutCell text(std::string t) { return OutCell{std::nullopt, std::move(t)}; }

}  // namespace

std::vector<std::string> headings(SheetKind kind)
{
    if (kind == SheetKind::looseBars) return {"mark", "\u00d8", "count", "length"};
    std::vector<std::string> h = {"member", "count", "detail"};
    for (int i = 1; i <= kMaxSpans; ++i) h.push_back("L" + std::to_string(i));
    for (int i = 1; i <= kMaxSpans + 1; ++i) h.push_back("X" + std::to_string(i));
    for (const char* s : {"splice", "depth", "bottom", "support", "span top", "bent"}) h.emplace_back(s);
    for (const LinkColumn& c : kLinkColumns) h.emplace_back(c.heading);
    return h;
}

SheetRows sheetRows(const Project& p, SheetKind kind)
{
    SheetRows out;
    std::vector<OutCell> header;
    for (std::string& h : headings(kind)) header.push_back(text(std::move(h)));
    out.rows.push_back(std::move(header));
    if (kind == SheetKind::looseBars) {
        for (const LooseBar& b : p.looseBars)
            out.rows.push_back({text(b.mark), number(b.diameter), number(b.count), number(b.length)});
        return out;
    }
    for (const Member& m : p.members) {
        std::vector<OutCell> row = {text(m.name), number(m.count), number(m.detail)};
        // An empty box stays an empty cell, not a 0. A text that is no plain number is still
        // written as a number, with a warning added.
        const auto box = [&](const std::string& boxText, const std::string& boxName) {
            if (boxText.empty()) return text({});
            if (!isPlainNumber(boxText))
                out.warnings.push_back("member " + m.name + ": " + boxName + " " + quoted(boxText) +
                                       " is not a plain number: written as its value, " +
                                       shortestText(textValue(boxText)));
            return number(textValue(boxText));
        };
        // Short members are padded with empty cells up to kMaxSpans, since the columns to the
        // right depend on their position alone.
        for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxSpans); ++i)
            row.push_back(i < m.texts.spans.size() ? box(m.texts.spans[i], "L" + std::to_string(i + 1)) : text({}));
        for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxSpans) + 1; ++i)
            row.push_back(i < m.texts.supports.size() ? box(m.texts.supports[i], "X" + std::to_string(i + 1))
                                                      : text({}));
        row.push_back(box(m.texts.splice, "the splice"));
        row.push_back(box(m.texts.depth, "the depth"));
        // The order of kRoles has to match the four bar headings: bottom, support, span top, bent.
        for (Role r : kRoles) {
            const auto& set = m.barsOf(r);
            row.push_back(set ? text(std::to_string(set->count) + "\u00d8" + std::to_string(set->diameter)) : text({}));
        }
        for (const LinkColumn& c : kLinkColumns) {
            // The links are tested before they are dereferenced, so a member without links gets
            // empty cells here and keeps its row's width.
            const LinkField* f = m.links ? linkField(c.key) : nullptr;
            row.push_back(f && f->held(*m.links) ? number(f->at.value(*m.links)) : text({}));
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

Project templateProject()
{
    Project p;
    Member straight = newMember(BeamTexts::defaults(3), 1, "B1");
    straight.count = 2;
    straight.texts.spans = {"450", "500", "450"};
    straight.barsOf(Role::bottom) = BarSet{3, 16};
    Member bent = newMember(BeamTexts::defaults(2), 4, "B2");
    Member linked = withLinks(newMember(BeamTexts::defaults(1), 2, "B3"));
    linked.texts.spans = {"520"};
    // Needs the links that withLinks has just given the member, since both sides dereference them.
    linked.links->endZone = startingEndZone(*linked.links);
    p.members = {straight, bent, linked};
    p.looseBars = {LooseBar{"L1", 8, 40, 180}};
    return p;
}

std::string csvText(const SheetRows& rows)
{
    std::string out;
    for (const auto& row : rows.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) out += ',';
            if (row[c].number) {
                out += shortestText(*row[c].number);
                continue;
            }
            const std::string& t = row[c].text;
            if (t.find_first_of(",\"\r\n") == std::string::npos) {
                out += t;
                continue;
            }
            out += '"';
            // A quote within the text is doubled: 5" pipe becomes "5"" pipe". The inner += returns
            // out, so the second one appends to it as well.
            for (char ch : t) (out += ch) += ch == '"' ? "\"" : "";
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace vek::import
