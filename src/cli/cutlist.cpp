#include "cli/cutlist.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "details/solution.h"
#include "details/bent/length_query.h"

namespace vek {

namespace {

const char* const kUsage =
    "usage: vek-cutlist --detail D --spans L1,...,Ln --supports X1,...,X(n+1) --splice S\n"
    "                   [--depth H] [--real-length] [--format table|csv|json]\n"
    "                   [--format svg|pdf|png --output FILE]\n"
    "  --detail       1 to 6 (4 to 6 are the bent-bar details and need --depth)\n"
    "  --spans        1 to 7 clear spans in cm, comma-separated\n"
    "  --supports     the n + 1 support widths in cm\n"
    "  --splice       splice length of the top bars in cm\n"
    "  --depth        overall beam depth in cm\n"
    "  --real-length  print the calculated lengths instead of the cut lengths\n"
    "  --format       table (default), csv or json; or the drawing as svg, pdf or png\n"
    "  --output       the file the drawing goes to (- writes SVG to standard output)\n";

struct Call {
    int detail = 0;
    BeamTexts texts;
    bool realLength = false;
    std::string format = "table";
    std::string output;  // drawing formats only
};

struct UsageError {
    std::string what;
};

std::vector<std::string> splitList(const std::string& s)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = s.find(',', start);
        parts.push_back(s.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// An argument as a message quotes it: at most its first 60 characters, and
// control bytes as \xNN, so a message stays one short printable line.
std::string quoted(const std::string& arg)
{
    constexpr std::size_t kShown = 60;
    std::string out = "'";
    std::size_t characters = 0, i = 0;
    for (; i < arg.size() && characters < kShown; ++i) {
        const auto c = static_cast<unsigned char>(arg[i]);
        if ((c & 0xC0) != 0x80) ++characters;  // a UTF-8 continuation byte is part of the last character
        if (characters > kShown) break;
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    while (i < arg.size() && (static_cast<unsigned char>(arg[i]) & 0xC0) == 0x80) out += arg[i++];
    if (i < arg.size()) out += "...";
    return out + "'";
}

Call parseCall(const std::vector<std::string>& args)
{
    std::map<std::string, std::string> values;
    bool realLength = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--real-length" && !value) {
            if (realLength) throw UsageError{"option --real-length is given twice"};
            realLength = true;
            continue;
        }
        if (name != "--detail" && name != "--spans" && name != "--supports" && name != "--splice" &&
            name != "--depth" && name != "--format" && name != "--output")
            throw UsageError{"unknown option " + quoted(args[i])};
        if (!value) {
            if (i + 1 >= args.size()) throw UsageError{"option " + name + " needs a value"};
            value = args[++i];
        }
        if (values.count(name)) throw UsageError{"option " + name + " is given twice"};
        values[name] = *value;
    }

    const auto required = [&](const std::string& name) -> const std::string& {
        const auto it = values.find(name);
        if (it == values.end()) throw UsageError{"missing option " + name};
        return it->second;
    };

    Call call;
    const std::string& detail = required("--detail");
    const auto [ptr, ec] = std::from_chars(detail.data(), detail.data() + detail.size(), call.detail);
    if (ec != std::errc() || ptr != detail.data() + detail.size() || call.detail < 1 || call.detail > 6)
        throw UsageError{"--detail must be a whole number from 1 to 6"};

    call.texts.spans = splitList(required("--spans"));
    const int n = static_cast<int>(call.texts.spans.size());
    if (n < kMinSpans || n > kMaxSpans) throw UsageError{"--spans must hold 1 to 7 values"};
    call.texts.supports = splitList(required("--supports"));
    if (static_cast<int>(call.texts.supports.size()) != n + 1)
        throw UsageError{"--supports must hold " + std::to_string(n + 1) + " values for " + std::to_string(n) +
                         (n == 1 ? " span" : " spans")};
    call.texts.splice = required("--splice");
    if (Detail::numbered(call.detail).family == Family::bent) call.texts.depth = required("--depth");

    call.realLength = realLength;
    if (const auto it = values.find("--format"); it != values.end()) call.format = it->second;
    const bool drawing = call.format == "svg" || call.format == "pdf" || call.format == "png";
    if (call.format != "table" && call.format != "csv" && call.format != "json" && !drawing)
        throw UsageError{"--format must be table, csv, json, svg, pdf or png"};
    if (const auto it = values.find("--output"); it != values.end()) {
        if (!drawing) throw UsageError{"--output goes with --format svg, pdf or png"};
        call.output = it->second;
    }
    if (drawing && call.output.empty()) throw UsageError{"--format " + call.format + " needs --output FILE"};
    if (call.output == "-" && call.format != "svg")
        throw UsageError{"--output - writes SVG only; " + call.format + " needs a file"};
    return call;
}

// Shortest text that reads back to the same double.
std::string num(double v) { return shortestText(v); }

// A length for a person: at most three decimals, no trailing zeros.
std::string readable(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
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
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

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

namespace {

void writeJson(const Solution& s, const std::vector<Reading>& warnings, std::ostream& out)
{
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
            << ", \"real\": " << num(b.real) << ", \"cut\": " << num(b.cut)
            << ", \"shown\": " << b.shown(s.realLength) << ", \"from\": " << num(b.from)
            << ", \"to\": " << num(b.to) << ", \"colour\": \"" << colourName(b.colour) << "\"}";
    }
    out << (s.bars.empty() ? "],\n" : "\n  ],\n");
    out << "  \"bentBars\": [";
    if (s.bent) {
        for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
            const BayBentBar& r = s.bent->bays[i];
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
        out << (i ? ",\n" : "\n") << "    {\"field\": \"" << warnings[i].name << "\", \"text\": "
            << jsonString(warnings[i].text) << ", \"readAs\": " << num(warnings[i].readAs) << "}";
    out << (warnings.empty() ? "],\n" : "\n  ],\n");
    out << "  \"drawing\": " << drawingJson(s.drawing) << "\n}\n";
}

void writeCsv(const Solution& s, std::ostream& out)
{
    out << "kind,index,real,cut,shown,from,to,colour,leftTopReal,leftTopCut,bottomReal,bottomCut,"
           "rightTopReal,rightTopCut,inclinedLeg,hooks\n";
    for (const Bar& b : s.bars)
        out << barKindName(b.kind) << ',' << b.index << ',' << num(b.real) << ',' << num(b.cut) << ','
            << b.shown(s.realLength) << ',' << num(b.from) << ',' << num(b.to) << ',' << colourName(b.colour)
            << ",,,,,,,,\n";
    if (!s.bent) return;
    for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
        const BayBentBar& r = s.bent->bays[i];
        const int bay = static_cast<int>(i) + 1;
        out << "bentBar," << bay << ',' << bentBarTotal(*s.bent, bay, true).value_or(0) << ','
            << bentBarTotal(*s.bent, bay, false).value_or(0) << ','
            << bentBarTotal(*s.bent, bay, s.realLength).value_or(0) << ",,," << colourName(bayColour(bay)) << ','
            << r.leftTopReal << ',' << r.leftTopRounded << ',' << r.bottomReal << ',' << r.bottomRounded << ','
            << r.rightTopReal << ',' << r.rightTopRounded << ',' << s.bent->inclinedLeg << ','
            << bentBarHooks(*s.bent, bay) << '\n';
    }
}

void writeTable(const Solution& s, std::ostream& out)
{
    char line[256];
    out << "Detail " << s.detail << ", " << s.spanCount << (s.spanCount == 1 ? " span" : " spans")
        << ", total length " << readable(s.totalLength) << " cm; labels show "
        << (s.realLength ? "real lengths" : "cut lengths") << "\n\n";
    std::snprintf(line, sizeof line, "%-26s %12s %10s %10s %12s %12s\n", "bar", "real (cm)", "cut (cm)", "shown",
                  "from (cm)", "to (cm)");
    out << line;
    for (const Bar& b : s.bars) {
        std::snprintf(line, sizeof line, "%-26s %12s %10s %10lld %12s %12s\n", barName(b, s.spanCount).c_str(),
                      readable(b.real).c_str(), readable(b.cut).c_str(),
                      static_cast<long long>(b.shown(s.realLength)), readable(b.from).c_str(),
                      readable(b.to).c_str());
        out << line;
    }
    if (!s.bent) return;
    out << "\nBent bars: beam depth " << s.bent->beamDepth << " cm, each inclined leg " << s.bent->inclinedLeg
        << " cm, each end hook " << hookLength(s.bent->beamDepth) << " cm (whole cm, cut in brackets)\n";
    std::snprintf(line, sizeof line, "%-8s %13s %13s %13s %8s %7s %12s %12s\n", "bent bar", "left top run",
                  "bottom run", "right top run", "2 legs", "hooks", "total real", "total cut");
    out << line;
    for (std::size_t i = 0; i < s.bent->bays.size(); ++i) {
        const BayBentBar& r = s.bent->bays[i];
        const int bay = static_cast<int>(i) + 1;
        const auto pair = [](std::int32_t whole, std::int32_t cut) {
            return std::to_string(whole) + " (" + std::to_string(cut) + ")";
        };
        std::snprintf(line, sizeof line, "%-8s %13s %13s %13s %8d %7lld %12d %12d\n",
                      ("bay " + std::to_string(bay)).c_str(), pair(r.leftTopReal, r.leftTopRounded).c_str(),
                      pair(r.bottomReal, r.bottomRounded).c_str(), pair(r.rightTopReal, r.rightTopRounded).c_str(),
                      2 * s.bent->inclinedLeg, static_cast<long long>(bentBarHooks(*s.bent, bay)),
                      bentBarTotal(*s.bent, bay, true).value_or(0), bentBarTotal(*s.bent, bay, false).value_or(0));
        out << line;
    }
}

}  // namespace

std::string cuttingListText(const Solution& s)
{
    std::string text = "bar\treal\tcut\n";
    for (const Bar& b : s.bars) text += barName(b, s.spanCount) + '\t' + readable(b.real) + '\t' + readable(b.cut) + '\n';
    if (s.bent)
        for (int bay = 1; bay <= static_cast<int>(s.bent->bays.size()); ++bay)
            text += "bent bar, bay " + std::to_string(bay) + '\t' +
                    std::to_string(bentBarTotal(*s.bent, bay, true).value_or(0)) + '\t' +
                    std::to_string(bentBarTotal(*s.bent, bay, false).value_or(0)) + '\n';
    return text;
}

namespace {

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

int runCutlist(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const DrawingWriter& writeDrawing)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    Call call;
    try {
        call = parseCall(args);
    } catch (const UsageError& e) {
        err << "vek-cutlist: " << e.what << '\n' << kUsage;
        return 2;
    }

    const Detail detail = Detail::numbered(call.detail);
    const SolveResult result = solveBeam(call.texts, detail, call.realLength);
    const Family family = detail.family;
    if (!result.ok()) {
        err << "vek-cutlist: " << trimmed(refusalMessage(result.refusal));
        if (result.refusal == Refusal::emptyBox)
            for (const NamedText& box : boxesRead(call.texts, family))
                if (box.text.empty()) {
                    err << " (" << box.name << " is empty)";
                    break;
                }
        err << '\n';
        return 3;
    }
    const std::vector<Reading> warnings = unplainReadings(call.texts, family);
    if (!call.output.empty()) {
        if (!writeDrawing) {
            err << "vek-cutlist: this build cannot write drawings\n";
            return 2;
        }
        const std::string why = writeDrawing(*result.solution, call.format, call.output, out);
        if (!why.empty()) {
            err << "vek-cutlist: cannot write " << quoted(call.output) << ": " << why << '\n';
            return 2;
        }
    } else {
        std::ostringstream text;
        if (call.format == "json")
            writeJson(*result.solution, warnings, text);
        else if (call.format == "csv")
            writeCsv(*result.solution, text);
        else
            writeTable(*result.solution, text);
        out << text.str();
    }
    // JSON carries its warnings; every other output says them on stderr.
    if (call.format != "json")
        for (const Reading& w : warnings)
            err << w.name << ": " << jsonString(w.text) << " read as " << num(w.readAs) << '\n';
    return 0;
}

}  // namespace vek
