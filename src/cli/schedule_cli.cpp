#include "cli/schedule_cli.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "schedule/project.h"
#include "schedule/schedule_text.h"
#include "schedule/schedule_workbook.h"

namespace vek {

namespace {

const char* const kUsage =
    "usage: vek-schedule PROJECT.vek [--format table|csv|json] [--stock L1,L2,...] [--csv-locale en|de]\n"
    "       vek-schedule PROJECT.vek --format pdf|bvbs|tags|xlsx --output FILE [--stock L1,L2,...]\n"
    "       vek-schedule --new            print a small example project to start from\n"
    "  --format      table (default), csv or json; pdf: the schedule as a printed document;\n"
    "                bvbs: records for bending machines (.abs); tags: bar tags to print (PDF);\n"
    "                xlsx: a workbook for spreadsheets\n"
    "  --output      the file the PDF, BVBS, tags or workbook go to\n"
    "  --stock       stock lengths in cm to cut from, instead of the project's own\n"
    "  --csv-locale  de: semicolons and decimal commas, for spreadsheets in comma-decimal locales\n";

struct UsageError {
    std::string what;
};

struct Call {
    std::string project;
    std::string format = "table";
    std::optional<std::vector<int>> stock;
    CsvDialect dialect = CsvDialect::point;
    std::string output;  // the formats written to a file only
};

std::vector<int> stockLengths(const std::string& list)
{
    std::vector<int> lengths;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int v = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || v < 1 || v > kMaxLength)
            throw UsageError{"--stock must list whole lengths in cm from 1 to " + std::to_string(kMaxLength)};
        lengths.push_back(v);
        if (comma == std::string::npos) return lengths;
        start = comma + 1;
    }
}

// The formats that go to a file of their own rather than to the standard output.
bool writesFile(const std::string& format)
{
    return format == "pdf" || format == "bvbs" || format == "tags" || format == "xlsx";
}

Call parseCall(const std::vector<std::string>& args)
{
    std::map<std::string, std::string> values;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name.rfind("--", 0) != 0 || name == "-") {
            positional.push_back(name);
            continue;
        }
        std::optional<std::string> value;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name != "--format" && name != "--stock" && name != "--csv-locale" && name != "--output")
            throw UsageError{"unknown option '" + name.substr(0, 60) + "'"};
        if (!value) {
            if (i + 1 >= args.size()) throw UsageError{"option " + name + " needs a value"};
            value = args[++i];
        }
        if (values.count(name)) throw UsageError{"option " + name + " is given twice"};
        values[name] = *value;
    }
    if (positional.size() != 1) throw UsageError{positional.empty() ? "no project file given" : "give one project file"};

    Call call;
    call.project = positional[0];
    if (const auto it = values.find("--format"); it != values.end()) call.format = it->second;
    if (call.format != "table" && call.format != "csv" && call.format != "json" && !writesFile(call.format))
        throw UsageError{"--format must be table, csv, json, pdf, bvbs, tags or xlsx"};
    if (const auto it = values.find("--output"); it != values.end()) {
        if (!writesFile(call.format)) throw UsageError{"--output goes with --format pdf, bvbs, tags or xlsx"};
        call.output = it->second;
    }
    if (writesFile(call.format) && (call.output.empty() || call.output == "-"))
        throw UsageError{"--format " + call.format + " needs --output FILE"};
    if (const auto it = values.find("--stock"); it != values.end()) call.stock = stockLengths(it->second);
    if (const auto it = values.find("--csv-locale"); it != values.end()) {
        if (it->second == "de") call.dialect = CsvDialect::comma;
        else if (it->second != "en") throw UsageError{"--csv-locale must be en or de"};
    }
    return call;
}

std::optional<std::string> readFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "read error";
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DocumentWriter& writeDocument)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--new") {
        out << writeProject(exampleProject());
        return 0;
    }
    Call call;
    try {
        call = parseCall(args);
    } catch (const UsageError& e) {
        err << "vek-schedule: " << e.what << '\n' << kUsage;
        return 2;
    }

    std::string readError;
    const std::optional<std::string> text = readFile(call.project, readError);
    if (!text) {
        err << "vek-schedule: " << call.project << ": cannot be read (" << readError << ")\n";
        return 3;
    }
    const ProjectRead read = readProject(*text);
    if (!read.project) {
        err << "vek-schedule: " << call.project << ": " << read.error << '\n';
        return 3;
    }
    ScheduleResult result = makeSchedule(*read.project);
    if (!result.schedule) {
        err << "vek-schedule: " << call.project << ": " << result.error << '\n';
        return 3;
    }
    Schedule& s = *result.schedule;
    planStock(s, call.stock.value_or(read.project->stock), read.project->keepOffcut);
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
