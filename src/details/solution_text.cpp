/*
 * Writes a finished solution as JSON, CSV, a fixed-width table or tab-separated text, without
 * changing it. All four forms list the straight bars in their stored order and then, if the
 * solution has bent records, one entry per bay with totals from bentBarTotal. JSON and CSV print
 * doubles through num so that they read back exactly, while the table and the tabs use readable
 * for people. The JSON form also carries the box readings and the drawing.
 */
#include "details/solution_text.h"

#include <cstdio>
#include <sstream>

#include "details/bent/length_query.h"

namespace vek {

namespace {

// Shortest text that reads back to the same double.
std::string num(double v) { return shortestText(v); }

// A length for a person: at most three decimals, no trailing zeros.
std::string readable(double v)
{
    // The fixed three decimals guarantee a point, which stops the zero stripping: 12.500 becomes
    // 12.5, and 100.000 becomes "100." and then 100. Without the point, the zeros of 100 itself
    // would go.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0004 prints as -0.000 and is stripped to -0.
    if (s == "-0") s = "0";
    return s;
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // taken for control characters. They pass through unchanged, which keeps UTF-8 text
            // whole.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Names for people, used by the table and the tabs; JSON and CSV use barKindName instead. A single
// span has just one top bar, so its name carries no bay.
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

std::string drawingJson(const Drawing& drawing)
{
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < drawing.size(); ++i) {
        const Primitive& p = drawing[i];
        // The separator goes before each entry, so no comma follows the last one; an empty drawing
        // closes as [].
        out << (i ? ",\n" : "\n") << "    {";
        if (p.op == Primitive::Op::line) {
            out << "\"op\": \"line\", \"x1\": " << num(p.x1) << ", \"y1\": " << num(p.y1) << ", \"x2\": " << num(p.x2)
                << ", \"y2\": " << num(p.y2);
        } else {
            out << "\"op\": \"text\", \"x\": " << num(p.x1) << ", \"y\": " << num(p.y1)
                << ", \"text\": " << jsonString(p.text);
        }
        out << ", \"colour\": \"" << colourName(p.colour) << "\"";
        // Size and bold are written for texts only, just as x2 and y2 are written for lines only.
        if (p.op == Primitive::Op::text)
            out << ", \"size\": " << p.size << ", \"bold\": " << (p.bold ? "true" : "false");
        out << "}";
    }
    out << (drawing.empty() ? "]" : "\n  ]");
    return out.str();
}

std::string cuttingListJson(const Solution& s, const std::vector<Reading>& warnings)
{
    std::ostringstream out;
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
    // Both branches write bentBars, inclinedLeg and beamDepth, so a reader finds the same keys for
    // every detail: an empty list and two nulls when there are no bent bars.
    if (s.bent) {
        for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
            const BayBentBar& r = s.bent->bays[i];
            const int bay = static_cast<int>(i) + 1;
            // recordRuns has already refused any bay whose totals do not fit, so the fallback 0
            // does not appear for a solution that solveBent filled.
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

std::string cuttingListCsv(const Solution& s)
{
    std::ostringstream out;
    // Sixteen columns: eight shared by all rows, then eight for bent bars only. A new column means
    // changing the header and both kinds of row.
    out << "kind,index,real,cut,shown,from,to,colour,leftTopReal,leftTopCut,bottomReal,bottomCut,"
           "rightTopReal,rightTopCut,inclinedLeg,hooks\n";
    // The eight commas at the end of the row stand for the eight empty bent-bar columns.
    for (const Bar& b : s.bars)
        out << barKindName(b.kind) << ',' << b.index << ',' << num(b.real) << ',' << num(b.cut) << ','
            << b.shown(s.realLength) << ',' << num(b.from) << ',' << num(b.to) << ',' << colourName(b.colour)
            << ",,,,,,,,\n";
    if (!s.bent) return out.str();
    for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
        const BayBentBar& r = s.bent->bays[i];
        const int bay = static_cast<int>(i) + 1;
        // For a bent bar, real, cut and shown are totals with legs and hooks included. The three
        // commas after shown leave from and to empty, and the colour comes from bayColour, not
        // from the solution.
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
    std::ostringstream out;
    // Shared by all rows; snprintf never writes past its size. A bar row is 87 characters wide
    // when every value fits its column, and the widths are minimums, so a longer value pushes the
    // rest to the right.
    char line[256];
    out << "Detail " << s.detail << ", " << s.spanCount << (s.spanCount == 1 ? " span" : " spans") << ", total length "
        << readable(s.totalLength) << " cm; labels show " << (s.realLength ? "real lengths" : "cut lengths") << "\n\n";
    std::snprintf(line, sizeof line, "%-26s %12s %10s %10s %12s %12s\n", "bar", "real (cm)", "cut (cm)", "shown",
                  "from (cm)", "to (cm)");
    out << line;
    for (const Bar& b : s.bars) {
        // The strings behind c_str() are temporaries that live until the end of this statement, so
        // the pointers must not be kept for later. The cast matches %lld on platforms where the
        // 64-bit type is long.
        std::snprintf(line, sizeof line, "%-26s %12s %10s %10lld %12s %12s\n", barName(b, s.spanCount).c_str(),
                      readable(b.real).c_str(), readable(b.cut).c_str(), static_cast<long long>(b.shown(s.realLength)),
                      readable(b.from).c_str(), readable(b.to).c_str());
        out << line;
    }
    if (!s.bent) return out.str();
    out << "\nBent bars: beam depth " << s.bent->beamDepth << " cm, each inclined leg " << s.bent->inclinedLeg
        << " cm, each end hook " << hookLength(s.bent->beamDepth) << " cm (whole cm, cut in brackets)\n";
    std::snprintf(line, sizeof line, "%-8s %13s %13s %13s %8s %7s %12s %12s\n", "bent bar", "left top run",
                  "bottom run", "right top run", "2 legs", "hooks", "total real", "total cut");
    out << line;
    for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
        const BayBentBar& r = s.bent->bays[i];
        const int bay = static_cast<int>(i) + 1;
        // Formats a run as whole length and cut, such as 183 (180).
        const auto pair = [](std::int32_t whole, std::int32_t cut) {
            return std::to_string(whole) + " (" + std::to_string(cut) + ")";
        };
        // Columns follow the bar from left to right, left top, bottom, right top, while the record
        // stores the bottom run last. The widths must match the heading above.
        std::snprintf(line, sizeof line, "%-8s %13s %13s %13s %8d %7lld %12d %12d\n",
                      ("bay " + std::to_string(bay)).c_str(), pair(r.leftTopReal, r.leftTopRounded).c_str(),
                      pair(r.bottomReal, r.bottomRounded).c_str(), pair(r.rightTopReal, r.rightTopRounded).c_str(),
                      2 * s.bent->inclinedLeg, static_cast<long long>(bentBarHooks(*s.bent, bay)),
                      bentBarTotal(*s.bent, bay, true).value_or(0), bentBarTotal(*s.bent, bay, false).value_or(0));
        out << line;
    }
    return out.str();
}

std::string cuttingListTabs(const Solution& s)
{
    std::string text = "bar\treal\tcut\n";
    for (const Bar& b : s.bars)
        text += barName(b, s.spanCount) + '\t' + readable(b.real) + '\t' + readable(b.cut) + '\n';
    // Counts from 1 because bentBarTotal takes bay numbers. Only totals are given here, not the
    // separate runs.
    if (s.bent)
        for (int bay = 1; bay <= static_cast<int>(s.bent->bays.size()); ++bay)
            text += "bent bar, bay " + std::to_string(bay) + '\t' +
                    std::to_string(bentBarTotal(*s.bent, bay, true).value_or(0)) + '\t' +
                    std::to_string(bentBarTotal(*s.bent, bay, false).value_or(0)) + '\n';
    return text;
}

// The text is quoted and escaped so that spaces and control characters typed into a box can be
// seen.
std::string readingLine(const Reading& r) { return r.name + ": " + jsonString(r.text) + " read as " + num(r.readAs); }

}  // namespace vek
