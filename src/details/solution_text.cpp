/*
 * Turns a finished solve into JSON, CSV, a padded table or tab-separated columns. Straight bars
 * come from the solution's list in its order; for a bent-bar detail a second loop adds one entry
 * per bay, with totals and hooks taken from the length query. JSON and CSV write straight-bar
 * lengths through num, so a program reads back the same double; the table and tab columns use
 * readable. No state is kept between calls.
 */
#include "details/solution_text.h"

#include <initializer_list>
#include <utility>

#include "details/bent/length_query.h"
#include "files/number_text.h"

namespace vek {

namespace {

// Shortest text that reads back to the same double.
std::string num(double v) { return shortestText(v); }

// A length for a person: at most three decimals, no trailing zeros.
std::string readable(double v)
{
    // The trimming counts on the decimal point in this text, which stops the loop from eating
    // zeros of the whole part: 1200 goes "1200.000", "1200.", "1200", and 12.5 goes "12.500",
    // "12.5".
    std::string s = fixedText(v, 3);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0004 becomes "-0.000" and is trimmed to "-0"; the sign would mean
    // nothing to a reader.
    if (s == "-0") s = "0";
    return s;
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[c >> 4];
            out += "0123456789abcdef"[c & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// One line of a table: each cell padded with blanks to its width in bytes,
// right-aligned, or left-aligned where the width is negative; a blank between
// cells. A cell wider than its width is kept whole.
std::string tableLine(std::initializer_list<std::pair<std::string, int>> cells)
{
    std::string line;
    for (const auto& [text, width] : cells) {
        const std::size_t w = static_cast<std::size_t>(width < 0 ? -width : width);
        // The sizes are unsigned, so the comparison must guard the subtraction: a 15-byte text in
        // a 12-byte cell would otherwise ask for a huge pad. "12.5" in width 12 gets 8 blanks.
        const std::string pad(text.size() < w ? w - text.size() : 0, ' ');
        if (!line.empty()) line += ' ';
        line += width < 0 ? text + pad : pad + text;
    }
    return line + "\n";
}

// A one-span beam has a single top bar, so that name carries no bay number; the bottom bar keeps
// its number even then.
std::string barName(const Bar& b, int spanCount)
{
    switch (b.kind) {
    case BarKind::bottomBar: return "bottom bar, bay " + std::to_string(b.index);
    case BarKind::supportBar: return "support bar, support " + std::to_string(b.index);
    case BarKind::spanTopBar:
        return spanCount == 1 ? std::string("top bar") : "span top bar, bay " + std::to_string(b.index);
    }
    return "";
}

}  // namespace

// A line gives both end points; a text gives only x1 and y1 as its place and adds size and bold
// after the colour. The comma goes before each item but the first, so none trails, and an empty
// drawing gives "[]".
std::string drawingJson(const Drawing& drawing)
{
    FileTextStream out;
    out << "[";
    for (std::size_t i = 0; i < drawing.size(); ++i) {
        const Primitive& p = drawing[i];
        out << (i ? ",\n" : "\n") << "    {";
        if (p.op == Primitive::Op::line) {
            out << "\"op\": \"line\", \"x1\": " << num(p.x1) << ", \"y1\": " << num(p.y1) << ", \"x2\": " << num(p.x2)
                << ", \"y2\": " << num(p.y2);
        } else {
            out << "\"op\": \"text\", \"x\": " << num(p.x1) << ", \"y\": " << num(p.y1)
                << ", \"text\": " << jsonString(p.text);
        }
        out << ", \"colour\": \"" << colourName(p.colour) << "\"";
        if (p.op == Primitive::Op::text)
            out << ", \"size\": " << p.size << ", \"bold\": " << (p.bold ? "true" : "false");
        out << "}";
    }
    out << (drawing.empty() ? "]" : "\n  ]");
    return out.str();
}

// The top-level keys are the same for both families: a straight-bar detail gives an empty bentBars
// list and null for inclinedLeg and beamDepth.
std::string cuttingListJson(const Solution& s, const std::vector<Reading>& warnings)
{
    FileTextStream out;
    out << "{\n";
    out << "  \"detail\": " << s.detail << ",\n";
    out << "  \"spanCount\": " << s.spanCount << ",\n";
    out << "  \"realLength\": " << (s.realLength ? "true" : "false") << ",\n";
    out << "  \"totalLength\": " << num(s.totalLength) << ",\n";
    out << "  \"elevationScale\": " << num(s.elevationScale) << ",\n";
    out << "  \"bars\": [";
    for (std::size_t i = 0; i < s.bars.size(); ++i) {
        const Bar& b = s.bars[i];
        out << (i ? ",\n" : "\n") << "    {\"kind\": \"" << barKindName(b.kind) << "\", \"index\": " << b.index
            << ", \"real\": " << num(b.real) << ", \"cut\": " << num(b.cut) << ", \"shown\": " << b.shown(s.realLength)
            << ", \"from\": " << num(b.from) << ", \"to\": " << num(b.to) << ", \"colour\": \"" << colourName(b.colour)
            << "\"}";
    }
    out << (s.bars.empty() ? "],\n" : "\n  ],\n");
    out << "  \"bentBars\": [";
    if (s.bent) {
        for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
            const BayBentBar& r = s.bent->bays[i];
            // Bays count from 1, the vector from 0. The bay therefore exists, and bentBarTotal is
            // empty only when the sum does not fit 32 bits; such a total is printed as 0.
            const int bay = static_cast<int>(i) + 1;
            out << (i ? ",\n" : "\n") << "    {\"bay\": " << bay << ", \"leftTopReal\": " << r.leftTopReal
                << ", \"rightTopReal\": " << r.rightTopReal << ", \"bottomReal\": " << r.bottomReal
                << ", \"leftTopRounded\": " << r.leftTopRounded << ", \"rightTopRounded\": " << r.rightTopRounded
                << ", \"bottomRounded\": " << r.bottomRounded
                << ", \"totalReal\": " << bentBarTotal(*s.bent, bay, true).value_or(0)
                << ", \"totalCut\": " << bentBarTotal(*s.bent, bay, false).value_or(0) << "}";
        }
        out << "\n  ],\n";
        out << "  \"inclinedLeg\": " << s.bent->inclinedLeg << ",\n";
        out << "  \"beamDepth\": " << s.bent->beamDepth << ",\n";
    } else {
        out << "],\n  \"inclinedLeg\": null,\n  \"beamDepth\": null,\n";
    }
    out << "  \"warnings\": [";
    for (std::size_t i = 0; i < warnings.size(); ++i)
        out << (i ? ",\n" : "\n") << "    {\"field\": \"" << warnings[i].name
            << "\", \"text\": " << jsonString(warnings[i].text) << ", \"readAs\": " << num(warnings[i].readAs) << "}";
    out << (warnings.empty() ? "],\n" : "\n  ],\n");
    out << "  \"drawing\": " << drawingJson(s.drawing) << "\n}\n";
    return out.str();
}

// Each row has the header's 16 fields, 8 general and 8 for bent bars, so a new column needs a
// change in the header and in both loops.
std::string cuttingListCsv(const Solution& s)
{
    FileTextStream out;
    out << "kind,index,real,cut,shown,from,to,colour,leftTopReal,leftTopCut,bottomReal,bottomCut,"
           "rightTopReal,rightTopCut,inclinedLeg,hooks\n";
    // The eight commas at the end stand for the bent-bar fields, leftTopReal to hooks, which a
    // straight bar leaves blank.
    for (const Bar& b : s.bars)
        out << barKindName(b.kind) << ',' << b.index << ',' << num(b.real) << ',' << num(b.cut) << ','
            << b.shown(s.realLength) << ',' << num(b.from) << ',' << num(b.to) << ',' << colourName(b.colour)
            << ",,,,,,,,\n";
    if (!s.bent) return out.str();
    for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
        const BayBentBar& r = s.bent->bays[i];
        const int bay = static_cast<int>(i) + 1;
        // Here real and cut hold the bay's totals, and shown repeats the one that realLength
        // selects. The three commas after it leave from and to blank before the colour.
        out << "bentBar," << bay << ',' << bentBarTotal(*s.bent, bay, true).value_or(0) << ','
            << bentBarTotal(*s.bent, bay, false).value_or(0) << ','
            << bentBarTotal(*s.bent, bay, s.realLength).value_or(0) << ",,," << colourName(bayColour(bay)) << ','
            << r.leftTopReal << ',' << r.leftTopRounded << ',' << r.bottomReal << ',' << r.bottomRounded << ','
            << r.rightTopReal << ',' << r.rightTopRounded << ',' << s.bent->inclinedLeg << ','
            << bentBarHooks(*s.bent, bay) << '\n';
    }
    return out.str();
}

std::string cuttingListTable(const Solution& s)
{
    FileTextStream out;
    out << "Detail " << s.detail << ", " << s.spanCount << (s.spanCount == 1 ? " span" : " spans") << ", total length "
        << readable(s.totalLength) << " cm; labels show " << (s.realLength ? "real lengths" : "cut lengths") << "\n\n";
    out << tableLine(
        {{"bar", -26}, {"real (cm)", 12}, {"cut (cm)", 10}, {"shown", 10}, {"from (cm)", 12}, {"to (cm)", 12}});
    for (const Bar& b : s.bars)
        out << tableLine({{barName(b, s.spanCount), -26},
                          {readable(b.real), 12},
                          {readable(b.cut), 10},
                          {std::to_string(b.shown(s.realLength)), 10},
                          {readable(b.from), 12},
                          {readable(b.to), 12}});
    if (!s.bent) return out.str();
    out << "\nBent bars: beam depth " << s.bent->beamDepth << " cm, each inclined leg " << s.bent->inclinedLeg
        << " cm, each end hook " << hookLength(s.bent->beamDepth) << " cm (whole cm, cut in brackets)\n";
    out << tableLine({{"bent bar", -8},
                      {"left top run", 13},
                      {"bottom run", 13},
                      {"right top run", 13},
                      {"2 legs", 8},
                      {"hooks", 7},
                      {"total real", 12},
                      {"total cut", 12}});
    for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
        const BayBentBar& r = s.bent->bays[i];
        const int bay = static_cast<int>(i) + 1;
        // Whole length first, cut length in brackets: 243 and 245 give "243 (245)", 9 bytes in a
        // cell of 13. Longer numbers push out their own line only, since tableLine never cuts.
        const auto pair = [](std::int32_t whole, std::int32_t cut) {
            return std::to_string(whole) + " (" + std::to_string(cut) + ")";
        };
        // The record holds the length of one leg, so it is doubled for the bar's two. Hooks are
        // asked for per bay, since they depend on which of its ends are beam ends.
        out << tableLine({{"bay " + std::to_string(bay), -8},
                          {pair(r.leftTopReal, r.leftTopRounded), 13},
                          {pair(r.bottomReal, r.bottomRounded), 13},
                          {pair(r.rightTopReal, r.rightTopRounded), 13},
                          {std::to_string(2 * s.bent->inclinedLeg), 8},
                          {std::to_string(bentBarHooks(*s.bent, bay)), 7},
                          {std::to_string(bentBarTotal(*s.bent, bay, true).value_or(0)), 12},
                          {std::to_string(bentBarTotal(*s.bent, bay, false).value_or(0)), 12}});
    }
    return out.str();
}

// The bar names hold blanks and commas but no tabs, so each row splits into three cells. Straight
// bars keep up to three decimals; bent bars give whole centimetres.
std::string cuttingListTabs(const Solution& s)
{
    std::string text = "bar\treal\tcut\n";
    for (const Bar& b : s.bars)
        text += barName(b, s.spanCount) + '\t' + readable(b.real) + '\t' + readable(b.cut) + '\n';
    if (s.bent)
        for (int bay = 1; bay <= static_cast<int>(s.bent->bays.size()); ++bay)
            text += "bent bar, bay " + std::to_string(bay) + '\t' +
                    std::to_string(bentBarTotal(*s.bent, bay, true).value_or(0)) + '\t' +
                    std::to_string(bentBarTotal(*s.bent, bay, false).value_or(0)) + '\n';
    return text;
}

// jsonString escapes control characters, so even a box text with a line break stays on one line,
// and the quotes make blanks at its ends visible.
std::string readingLine(const Reading& r) { return r.name + ": " + jsonString(r.text) + " read as " + num(r.readAs); }

}  // namespace vek
