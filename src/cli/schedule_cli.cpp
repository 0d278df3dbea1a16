#include "cli/schedule_cli.h"

#include <optional>

#include "cli/options.h"
#include "files/file_lock.h"
#include "files/whole_file.h"
#include "modules/module.h"
#include "files/output_formats.h"
#include "schedule/bending/bvbs.h"
#include "schedule/project.h"
#include "schedule/yard.h"
#include "schedule/yard_take.h"
#include "schedule/schedule_text.h"
#include "schedule/schedule_workbook.h"

namespace vek {

namespace {

const std::string kFormatHelp = formatHelp(kScheduleFormats);
const std::string kOutputHelp = "the file that " + fileFormatNames(kScheduleFormats) + " go to";
const cli::Option kOptions[] = {
    {.name = "--format", .value = "F", .help = kFormatHelp, .choices = formatNames(kScheduleFormats)},
    {.name = "--output", .value = "FILE", .help = kOutputHelp},
    {.name = "--stock", .value = "L1,L2,...", .help = "stock lengths in cm to cut from, instead of the project's own"},
    {.name = "--csv-locale",
     .value = "L",
     .help = "de: semicolons and decimal commas, for spreadsheets in comma-decimal locales",
     .choices = {"en", "de"}},
    {.name = "--yard", .value = "YARD", .help = "plan from the bars of this yard file (.vekyard), remnants first"},
    {.name = "--take",
     .help = "write the yard back after the plan: bars used taken out, offcuts kept added;\n"
             "the take is logged in the yard, and the yard is locked while it plans"},
    {.name = "--undo-take",
     .help = "with --yard and no project: put back the yard's last take, while the yard\n"
             "still holds the remnants it kept"},
    {.name = "--new", .help = "print a small example project to start from", .alone = true},
};
const cli::CommandLine kCommand = {.program = "vek-schedule", .operand = "PROJECT.vek", .options = kOptions};

using cli::UsageError;

struct Call {
    bool example = false;  // --new
    std::string project;
    std::string format = "table";
    std::optional<std::vector<int>> stock;
    CsvDialect dialect = CsvDialect::point;
    std::string output;  // the formats written to a file only
    std::string yard;    // empty: plan from the stock lengths
    bool take = false;
    bool undoTake = false;
};

// The formats that go to a file of their own rather than to the standard output.
bool writesFile(const std::string& format)
{
    const OutputFormat* f = findFormat(kScheduleFormats, format);
    return f && f->toFile;
}

Call parseCall(const cli::Arguments& given)
{
    Call call;
    if (given.has("--new")) {
        call.example = true;
        return call;
    }
    // An empty name would quietly mean no file at all.
    for (const char* named : {"--yard", "--output"})
        if (given.has(named) && given.value(named).empty())
            throw UsageError{std::string(named) + " needs a file name, not an empty text"};
    const std::vector<std::string>& operands = given.operands();
    if (given.has("--undo-take")) {
        if (!given.has("--yard")) throw UsageError{"--undo-take goes with --yard YARD"};
        if (!operands.empty()) throw UsageError{"--undo-take works on the yard alone: give no project file"};
        for (const char* other : {"--take", "--format", "--output", "--stock", "--csv-locale"})
            if (given.has(other)) throw UsageError{std::string(other) + " does not go with --undo-take"};
        call.yard = given.value("--yard");
        call.undoTake = true;
        return call;
    }
    if (operands.size() != 1) throw UsageError{operands.empty() ? "no project file given" : "give one project file"};
    call.project = operands[0];
    call.format = given.value("--format", "table");
    if (given.has("--output")) {
        if (!writesFile(call.format))
            throw UsageError{"--output goes with --format " + fileFormatNames(kScheduleFormats)};
        call.output = given.value("--output");
    }
    if (writesFile(call.format) && (call.output.empty() || call.output == "-"))
        throw UsageError{"--format " + call.format + " needs --output FILE"};
    if (given.has("--stock")) {
        const StockListRead stock = readStockList(given.value("--stock"));
        if (!stock.error.empty()) throw UsageError{"--stock: " + stock.error};
        call.stock = stock.lengths;
    }
    if (given.has("--csv-locale") && call.format != "csv") throw UsageError{"--csv-locale goes with --format csv"};
    if (given.value("--csv-locale") == "de") call.dialect = CsvDialect::comma;
    call.yard = given.value("--yard", "");
    call.take = given.has("--take");
    if (call.take && call.yard.empty()) throw UsageError{"--take goes with --yard YARD"};
    if (!call.yard.empty() && call.stock)
        throw UsageError{"--stock and --yard are two ways to give the stock: give one"};
    return call;
}

// Writes what the call prints, then checks that it all reached its place
// (the program's last word, closeStandardOutput, says why not).
bool printed(std::ostream& out, const std::string& text)
{
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// --undo-take: the yard before its last take, under the yard's lock.
int undoTake(const Call& call, std::ostream& out, std::ostream& err)
{
    if (const std::string fault = untakeableYard(call.yard); !fault.empty()) {
        err << "vek-schedule: " << call.yard << ": " << fault << '\n';
        return 2;
    }
    const files::FileLock lock(call.yard, files::kLockWait, "vek-schedule --undo-take");
    if (!lock) {
        err << "vek-schedule: " << call.yard << ": " << lock.error() << '\n';
        return 2;
    }
    const YardFileRead read = readYardFile(call.yard);
    if (!read.yard) {
        err << "vek-schedule: " << call.yard << ": " << read.error << '\n';
        return 3;
    }
    const YardChange before = undoLastTake(*read.yard);
    if (!before.yard) {
        err << "vek-schedule: " << call.yard << ": " << before.error << '\n';
        return 2;
    }
    if (const std::string why = writeTakenYard(call.yard, read.bytes, *before.yard); !why.empty()) {
        err << "vek-schedule: cannot write " << call.yard << ": " << why << '\n';
        return 2;
    }
    const YardTake& undone = read.yard->takes.back();
    const auto bars = [](const std::vector<YardBar>& kinds) {
        long long n = 0;
        for (const YardBar& b : kinds) n += b.count.value_or(0);
        return n;
    };
    const std::string said = "put back the take of " + undone.project + " (" + undone.file + ") at " + undone.time +
                             ": " + std::to_string(bars(undone.out)) + " bars back, " +
                             std::to_string(bars(undone.in)) + " remnants out\n";
    return printed(out, said) ? 0 : 2;
}

int runCall(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const DocumentWriter& writeDocument)
{
    Call call;
    try {
        const cli::Arguments given = cli::parse(kCommand, args);
        if (given.help()) return printed(out, cli::usage(kCommand)) ? 0 : 2;
        call = parseCall(given);
    } catch (const UsageError& e) {
        err << "vek-schedule: " << e.what << '\n' << cli::usage(kCommand);
        return 2;
    }
    if (call.example) return printed(out, writeProject(exampleProject())) ? 0 : 2;
    if (call.undoTake) return undoTake(call, out, err);

    const ProjectRead read = readProjectFile(call.project);
    if (!read.project) {
        err << "vek-schedule: " << call.project << ": " << read.error << '\n';
        return 3;
    }
    // An export never takes the place of what the call reads.
    for (const std::string& input : {call.project, call.yard})
        if (!call.output.empty() && !input.empty() && files::sameFile(call.output, input)) {
            err << "vek-schedule: --output " << call.output << " is " << input
                << ", which this call reads: give another file\n";
            return 2;
        }
    // A take holds the yard's lock from the read it plans from to the write.
    std::optional<files::FileLock> lock;
    if (call.take) {
        if (const std::string fault = untakeableYard(call.yard); !fault.empty()) {
            err << "vek-schedule: cannot take from " << call.yard << ": " << fault << '\n';
            return 2;
        }
        lock.emplace(call.yard, files::kLockWait, "vek-schedule --take " + call.project);
        if (!*lock) {
            err << "vek-schedule: " << call.yard << ": " << lock->error() << '\n';
            return 2;
        }
    }
    YardFileRead yardFile;
    if (!call.yard.empty()) {
        yardFile = readYardFile(call.yard);
        if (!yardFile.yard) {
            err << "vek-schedule: " << call.yard << ": " << yardFile.error << '\n';
            return 3;
        }
    }
    const std::optional<Yard>& yard = yardFile.yard;
    const std::vector<int>& stock = call.stock ? *call.stock : read.project->stock;
    // Bars longer than the longest stock are lapped against the stock the plan cuts from.
    ScheduleResult result = makeSchedule(*read.project, yard ? LongestStock(*yard) : LongestStock(stock));
    if (!result.schedule) {
        err << "vek-schedule: " << call.project << ": " << result.error << '\n';
        return 3;
    }
    Schedule& s = *result.schedule;
    std::optional<Yard> taken;
    if (yard) {
        planStock(s, *yard, read.project->keepOffcut, nullptr, read.project->kerf);
        // The other formats say every warning on the standard error anyway.
        if (call.format == "table" || call.format == "json")
            for (const DiameterPlan& plan : *s.stockPlan)
                if (!plan.shortage.empty()) err << "vek-schedule: " << shortageText(plan) << '\n';
        if (call.take) {
            // Refused before anything is written.
            YardChange change = takeFromYard(*yard, s, read.project->keepOffcut,
                                             {read.project->name, call.project, localTimeNow(), {}, {}});
            if (!change.yard) {
                err << "vek-schedule: cannot take from " << call.yard << ": " << change.error << '\n';
                return 2;
            }
            taken = std::move(change.yard);
        }
    } else {
        planStock(s, stock, read.project->keepOffcut, nullptr, read.project->kerf);
    }
    const auto sayWarnings = [&] {
        for (const ScheduleWarning& w : s.warnings)
            err << "vek-schedule: " << (w.member ? *w.member + ": " : std::string()) << w.message << '\n';
    };
    if (writesFile(call.format)) {
        if (!writeDocument && findFormat(kScheduleFormats, call.format)->needsQt) {
            err << "vek-schedule: this build cannot write documents\n";
            return 2;
        }
        // Records whose marks would be alike are refused before anything is written.
        const auto bvbs = [&] {
            std::string refused;
            const std::string file = bvbsFile(*read.project, s, &refused);
            return refused.empty() ? files::writeWholeFile(call.output, file) : refused;
        };
        const std::string why = call.format == "xlsx"   ? writeScheduleWorkbook(s, call.output)
                                : call.format == "bvbs" ? bvbs()
                                                        : writeDocument(call.format, *read.project, s, call.output);
        if (!why.empty()) {
            err << "vek-schedule: cannot write " << call.output << ": " << why << '\n';
            return 2;
        }
        sayWarnings();
    } else {
        const std::string text = call.format == "json"  ? scheduleJson(s)
                                 : call.format == "csv" ? scheduleCsv(s, call.dialect)
                                                        : scheduleTable(s);
        if (!printed(out, text)) return 2;
        if (call.format == "csv") sayWarnings();
    }
    // The yard last, once everything else of the call is written whole.
    if (taken) {
        if (const std::string why = writeTakenYard(call.yard, yardFile.bytes, *taken); !why.empty()) {
            err << "vek-schedule: cannot write " << call.yard << ": " << why << '\n';
            return 2;
        }
    }
    return 0;
}

}  // namespace

int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DocumentWriter& writeDocument)
{
    try {
        return runCall(args, out, err, writeDocument);
    } catch (const modules::Missing& e) {
        err << "vek-schedule: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace vek
