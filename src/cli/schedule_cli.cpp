#include "cli/schedule_cli.h"

#include <optional>

#include "cli/options.h"
#include "files/whole_file.h"
#include "schedule/project.h"
#include "schedule/yard.h"
#include "schedule/schedule_text.h"
#include "schedule/schedule_workbook.h"

namespace vek {

namespace {

const cli::Option kOptions[] = {
    {.name = "--format", .value = "F",
     .help = "table (default), csv or json; pdf: the schedule as a printed document;\n"
             "bvbs: records for bending machines (.abs); tags: bar tags to print (PDF);\n"
             "xlsx: a workbook for spreadsheets",
     .choices = {"table", "csv", "json", "pdf", "bvbs", "tags", "xlsx"}},
    {.name = "--output", .value = "FILE", .help = "the file the PDF, BVBS, tags or workbook go to"},
    {.name = "--stock", .value = "L1,L2,...", .help = "stock lengths in cm to cut from, instead of the project's own"},
    {.name = "--csv-locale", .value = "L",
     .help = "de: semicolons and decimal commas, for spreadsheets in comma-decimal locales",
     .choices = {"en", "de"}},
    {.name = "--yard", .value = "YARD", .help = "plan from the bars of this yard file (.vekyard), remnants first"},
    {.name = "--take", .help = "write the yard back after the plan: bars used taken out, offcuts kept added"},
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
};

// The formats that go to a file of their own rather than to the standard output.
bool writesFile(const std::string& format)
{
    return format == "pdf" || format == "bvbs" || format == "tags" || format == "xlsx";
}

Call parseCall(const cli::Arguments& given)
{
    Call call;
    if (given.has("--new")) {
        call.example = true;
        return call;
    }
    const std::vector<std::string>& operands = given.operands();
    if (operands.size() != 1) throw UsageError{operands.empty() ? "no project file given" : "give one project file"};
    call.project = operands[0];
    call.format = given.value("--format", "table");
    if (given.has("--output")) {
        if (!writesFile(call.format)) throw UsageError{"--output goes with --format pdf, bvbs, tags or xlsx"};
        call.output = given.value("--output");
    }
    if (writesFile(call.format) && (call.output.empty() || call.output == "-"))
        throw UsageError{"--format " + call.format + " needs --output FILE"};
    if (given.has("--stock")) {
        const StockListRead stock = readStockList(given.value("--stock"));
        if (!stock.error.empty()) throw UsageError{"--stock: " + stock.error};
        call.stock = stock.lengths;
    }
    if (given.value("--csv-locale") == "de") call.dialect = CsvDialect::comma;
    call.yard = given.value("--yard", "");
    call.take = given.has("--take");
    if (call.take && call.yard.empty()) throw UsageError{"--take goes with --yard YARD"};
    if (!call.yard.empty() && call.stock) throw UsageError{"--stock and --yard are two ways to give the stock: give one"};
    return call;
}

}  // namespace

int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DocumentWriter& writeDocument)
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
        err << "vek-schedule: " << e.what << '\n' << cli::usage(kCommand);
        return 2;
    }
    if (call.example) {
        out << writeProject(exampleProject());
        return 0;
    }

    const ProjectRead read = readProjectFile(call.project);
    if (!read.project) {
        err << "vek-schedule: " << call.project << ": " << read.error << '\n';
        return 3;
    }
    std::optional<Yard> yard;
    if (!call.yard.empty()) {
        const files::FileRead yardText = files::readWholeFile(call.yard, "a yard");
        if (!yardText.bytes) {
            err << "vek-schedule: " << call.yard << ": " << yardText.error << '\n';
            return 3;
        }
        YardRead yardRead = readYard(*yardText.bytes);
        if (!yardRead.yard) {
            err << "vek-schedule: " << call.yard << ": " << yardRead.error << '\n';
            return 3;
        }
        yard = std::move(yardRead.yard);
    }
    const std::vector<int>& stock = call.stock ? *call.stock : read.project->stock;
    // Bars longer than the longest stock are lapped against the stock the plan cuts from.
    ScheduleResult result = makeSchedule(*read.project, yard ? LongestStock(*yard) : LongestStock(stock));
    if (!result.schedule) {
        err << "vek-schedule: " << call.project << ": " << result.error << '\n';
        return 3;
    }
    Schedule& s = *result.schedule;
    if (yard) {
        planStock(s, *yard, read.project->keepOffcut, nullptr, read.project->kerf);
        // The other formats say every warning on the standard error anyway.
        if (call.format == "table" || call.format == "json")
            for (const DiameterPlan& plan : *s.stockPlan)
                if (!plan.shortage.empty()) err << "vek-schedule: " << shortageText(plan) << '\n';
        if (call.take) {
            if (const std::string why = files::writeWholeFile(call.yard, writeYard(takeFromYard(*yard, s, read.project->keepOffcut)));
                !why.empty()) {
                err << "vek-schedule: cannot write " << call.yard << ": " << why << '\n';
                return 2;
            }
        }
    } else {
        planStock(s, stock, read.project->keepOffcut, nullptr, read.project->kerf);
    }
    if (writesFile(call.format)) {
        if (!writeDocument && call.format != "xlsx") {
            err << "vek-schedule: this build cannot write documents\n";
            return 2;
        }
        const std::string why = call.format == "xlsx" ? writeScheduleWorkbook(s, call.output)
                                                      : writeDocument(call.format, *read.project, s, call.output);
        if (!why.empty()) {
            err << "vek-schedule: cannot write " << call.output << ": " << why << '\n';
            return 2;
        }
        for (const ScheduleWarning& w : s.warnings)
            err << "vek-schedule: " << (w.member ? *w.member + ": " : std::string()) << w.message << '\n';
        return 0;
    }
    if (call.format == "json") {
        out << scheduleJson(s);
        return 0;
    }
    if (call.format == "csv") {
        out << scheduleCsv(s, call.dialect);
        for (const ScheduleWarning& w : s.warnings)
            err << "vek-schedule: " << (w.member ? *w.member + ": " : std::string()) << w.message << '\n';
        return 0;
    }
    out << scheduleTable(s);
    return 0;
}

}  // namespace vek
