#include "cli/cutlist.h"

#include <charconv>

#include "cli/options.h"
#include "details/solution_text.h"
#include "files/whole_file.h"
#include "input/trimmed.h"
#include "outputs/output_formats.h"

namespace vek {

namespace {

const std::string kFormatHelp = formatHelp(kCutlistFormats);
const cli::Option kOptions[] = {
    {.name = "--detail",
     .value = "D",
     .help = "1 to 6 (4 to 6 are the bent-bar details and need --depth)",
     .required = true},
    {.name = "--spans", .value = "L1,...,Ln", .help = "1 to 7 clear spans in cm, comma-separated", .required = true},
    {.name = "--supports", .value = "X1,...,X(n+1)", .help = "the n + 1 support widths in cm", .required = true},
    {.name = "--splice", .value = "S", .help = "splice length of the top bars in cm", .required = true},
    {.name = "--depth", .value = "H", .help = "overall beam depth in cm"},
    {.name = "--real-length", .help = "print the calculated lengths instead of the cut lengths"},
    {.name = "--format", .value = "F", .help = kFormatHelp, .choices = formatNames(kCutlistFormats)},
    {.name = "--output", .value = "FILE", .help = "the file the drawing goes to (- writes SVG to standard output)"},
};
const cli::CommandLine kCommand = {.program = "vek-cutlist", .options = kOptions};

struct Call {
    int detail = 0;
    BeamTexts texts;
    bool realLength = false;
    const CutlistFormat* format = &kCutlistFormats[0];
    std::string output;  // drawing formats only
};

using cli::UsageError;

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

Call parseCall(const cli::Arguments& given)
{
    Call call;
    const std::string detail = given.value("--detail");
    const auto [ptr, ec] = std::from_chars(detail.data(), detail.data() + detail.size(), call.detail);
    if (ec != std::errc() || ptr != detail.data() + detail.size() || call.detail < 1 || call.detail > 6)
        throw UsageError{"--detail must be a whole number from 1 to 6"};

    call.texts.spans = splitList(given.value("--spans"));
    const int n = static_cast<int>(call.texts.spans.size());
    if (n < kMinSpans || n > kMaxSpans) throw UsageError{"--spans must hold 1 to 7 values"};
    call.texts.supports = splitList(given.value("--supports"));
    if (static_cast<int>(call.texts.supports.size()) != n + 1)
        throw UsageError{"--supports must hold " + std::to_string(n + 1) + " values for " + std::to_string(n) +
                         (n == 1 ? " span" : " spans")};
    call.texts.splice = given.value("--splice");
    if (Detail::numbered(call.detail).family == Family::bent) {
        if (!given.has("--depth")) throw UsageError{"missing option --depth"};
        call.texts.depth = given.value("--depth");
    }

    call.realLength = given.has("--real-length");
    call.format = findFormat(kCutlistFormats, given.value("--format", "table"));
    const bool drawing = call.format->toFile;
    if (given.has("--output")) {
        if (!drawing) throw UsageError{"--output goes with --format " + fileFormatNames(kCutlistFormats)};
        call.output = given.value("--output");
    }
    const std::string name(call.format->name);
    if (drawing && call.output.empty()) throw UsageError{"--format " + name + " needs --output FILE"};
    if (call.output == "-" && name != "svg") throw UsageError{"--output - writes SVG only; " + name + " needs a file"};
    return call;
}

}  // namespace

int runCutlist(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const DocumentWriter& documents)
{
    Call call;
    try {
        const cli::Arguments given = cli::parse(kCommand, args);
        if (given.help()) {
            out << cli::usage(kCommand);
            return 0;
        }
        call = parseCall(given);
    } catch (const UsageError& e) {
        err << "vek-cutlist: " << e.what << '\n' << cli::usage(kCommand);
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
    const CutlistFormat& format = *call.format;
    if (const std::string missing = missingWriter(format, documents); !missing.empty()) {
        err << "vek-cutlist: " << missing << '\n';
        return 2;
    }
    const Output made = cutlistOutput(format, {*result.solution, warnings}, documents);
    std::string why = made.refused;
    if (why.empty() && (call.output.empty() || call.output == "-")) {
        out << made.bytes;
        // A drawing is checked here; the text, as the program closes its standard output.
        if (!call.output.empty() && !out) why = "standard output is closed";
    } else if (why.empty()) {
        why = files::writeWholeFile(call.output, made.bytes);
    }
    if (!why.empty()) {
        err << "vek-cutlist: cannot write " << quoted(call.output) << ": " << why << '\n';
        return 2;
    }
    // JSON carries its warnings; every other output says them on stderr.
    if (!format.warningsInside)
        for (const Reading& w : warnings) err << readingLine(w) << '\n';
    return 0;
}

}  // namespace vek
