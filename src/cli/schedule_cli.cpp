#include "cli/schedule_cli.h"

#include <filesystem>
#include <optional>

#include <charconv>
#include <chrono>
#include <iostream>

#include <unistd.h>

#include "cli/options.h"
#include "cli/standard_output.h"
#include "files/file_lock.h"
#include "files/whole_file.h"
#include "import/import.h"
#include "modules/module.h"
#include "outputs/output_formats.h"
#include "outputs/schedule_columns.h"
#include "outputs/write_output.h"
#include "project/project.h"
#include "project/yard.h"
#include "schedule/yard_take.h"
#include "yardserver/module.h"

namespace vek {

namespace {

const std::string kFormatHelp = formatHelp(kScheduleFormats);
const std::string kOutputHelp = "the file that " + fileFormatNames(kScheduleFormats) + " go to";
// How long a take waits for a yard another take holds: a take of a large
// floor holds it for the seconds its plan takes.
constexpr std::chrono::milliseconds kLockWaitDefault{60'000};
// A yard on a server: the database's lock_timeout, a take of the server's
// yard holding it only from its read to its commit.
constexpr std::chrono::milliseconds kServerLockWaitDefault{5'000};

std::vector<std::string_view> standardNames()
{
    std::vector<std::string_view> names;
    for (const Standard* s : standards()) names.push_back(s->name);
    return names;
}

const cli::Option kOptions[] = {
    {.name = "--format", .value = "F", .help = kFormatHelp, .choices = formatNames(kScheduleFormats)},
    {.name = "--output", .value = "FILE", .help = kOutputHelp},
    {.name = "--stock", .value = "L1,L2,...", .help = "stock lengths in cm to cut from, instead of the project's own"},
    {.name = "--csv-locale",
     .value = "L",
     .help = "de: semicolons and decimal commas, for spreadsheets in comma-decimal locales",
     .choices = {"en", "de"}},
    {.name = "--yard",
     .value = "YARD",
     .help = "plan from the bars of this yard file (.vekyard), remnants first, or of the yard\n"
             "on a PostgreSQL server: a connection text (postgresql://shop-db/yard, service=shop)"},
    {.name = "--take",
     .help = "write the yard back after the plan: bars used taken out, offcuts kept added;\n"
             "the take is logged in the yard, and the yard is locked while it plans"},
    {.name = "--undo-take",
     .help = "with --yard: put back the yard's last take, when it is PROJECT's take (or the\n"
             "one --take-id names), while the yard still holds the remnants it kept"},
    {.name = "--take-id", .value = "ID", .help = "with --undo-take and no project: the id of the take to put back"},
    {.name = "--again",
     .help = "with --take: take even where the yard's log holds a take of this project already\n"
             "(a floor is cut once: without it such a take is refused)"},
    {.name = "--lock-wait",
     .value = "S",
     .help = "with --take or --undo-take: how many seconds to wait for a yard another take holds\n"
             "(60; 5 for a yard on a server)"},
    {.name = "--yard-create",
     .help = "with --yard CONNECTION: make Vek's yard tables in an empty database on the\n"
             "server, or migrate those of an older Vek"},
    {.name = "--yard-load",
     .value = "FILE",
     .help = "with --yard CONNECTION: put the yard file's bars and its log (with its archive)\n"
             "into the server's yard, which must be empty"},
    {.name = "--yard-save",
     .value = "FILE",
     .help = "with --yard CONNECTION: write the server's yard as a new yard file (the log's\n"
             "older takes in its archive)"},
    {.name = "--new", .help = "print a small example project to start from", .alone = true, .goesWith = {"--standard"}},
    {.name = "--standard",
     .value = "NAME",
     .help = "with --new: the standard the example is detailed to (EN1992-BS8666 when not given)",
     .choices = standardNames()},
    {.name = "--import",
     .value = "SHEET",
     .help = "write the project of the members in this CSV, xlsx or ods file (given twice: members\n"
             "and loose bars), to --output or the standard output; nothing while any row is refused",
     .repeats = true},
    {.name = "--sheet",
     .value = "NAME",
     .help = "with --import: the workbook's sheet of members (Members, else the first)"},
    {.name = "--encoding",
     .value = "E",
     .help = "with --import: a CSV's encoding when not UTF-8 (1252, the default)",
     .choices = {"1252", "1254", "1256", "utf-8"}},
    {.name = "--into",
     .value = "PROJECT",
     .help = "with --import: add the members to this project, written whole over it (or to --output)"},
    {.name = "--import-template",
     .value = "K",
     .help = "write an empty sheet to import: its header and an example of each kind of row",
     .choices = {"csv", "xlsx"}},
};
const cli::CommandLine kCommand = {.program = "vek-schedule", .operand = "PROJECT.vek", .options = kOptions};

using cli::UsageError;

struct Call {
    bool example = false;  // --new
    std::string standard;  // --new --standard NAME; empty: the default
    std::string project;
    std::string format = "table";
    std::optional<std::vector<int>> stock;
    CsvDialect dialect = CsvDialect::point;
    std::string output;  // the formats written to a file only
    std::string yard;    // empty: plan from the stock lengths
    bool take = false;
    bool undoTake = false;
    std::string takeId;  // --undo-take --take-id
    bool again = false;  // --take --again
    std::chrono::milliseconds lockWait = kLockWaitDefault;
    bool yardOnly = false;   // --yard Y --format json without a project: the yard itself
    std::string server;      // --yard-create, --yard-load or --yard-save
    std::string serverFile;  // the yard file of --yard-load or --yard-save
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
        call.standard = given.value("--standard");
        return call;
    }
    if (given.has("--standard")) throw UsageError{"--standard goes with --new"};
    // An empty name would quietly mean no file at all.
    for (const char* named : {"--yard", "--output"})
        if (given.has(named) && given.value(named).empty())
            throw UsageError{std::string(named) + " needs a file name, not an empty text"};
    const std::vector<std::string>& operands = given.operands();
    for (const char* server : {"--yard-create", "--yard-load", "--yard-save"}) {
        if (!given.has(server)) continue;
        if (!call.server.empty()) throw UsageError{call.server + " and " + server + " go one at a time"};
        call.server = server;
    }
    if (!call.server.empty()) {
        if (!given.has("--yard") || !isYardConnection(given.value("--yard")))
            throw UsageError{call.server + " goes with --yard CONNECTION (a PostgreSQL connection text)"};
        if (!operands.empty()) throw UsageError{call.server + " takes no project file"};
        for (const char* other : {"--take", "--undo-take", "--take-id", "--again", "--format", "--output", "--stock",
                                  "--csv-locale", "--lock-wait"})
            if (given.has(other)) throw UsageError{std::string(other) + " does not go with " + call.server};
        call.yard = given.value("--yard");
        if (call.server != "--yard-create") {
            call.serverFile = given.value(call.server);
            if (call.serverFile.empty()) throw UsageError{call.server + " needs a file name, not an empty text"};
        }
        return call;
    }
    if (given.has("--yard") && isYardConnection(given.value("--yard"))) call.lockWait = kServerLockWaitDefault;
    if (given.has("--take-id") && !given.has("--undo-take")) throw UsageError{"--take-id goes with --undo-take"};
    if (given.has("--again") && !given.has("--take")) throw UsageError{"--again goes with --take"};
    if (given.has("--lock-wait")) {
        if (!given.has("--take") && !given.has("--undo-take"))
            throw UsageError{"--lock-wait goes with --take or --undo-take"};
        const std::string seconds = given.value("--lock-wait");
        int value = -1;
        const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
        if (error != std::errc() || end != seconds.data() + seconds.size() || value < 0 || value > 3600)
            throw UsageError{"--lock-wait must be a whole number of seconds from 0 to 3600"};
        call.lockWait = std::chrono::seconds(value);
    }
    if (given.has("--undo-take")) {
        if (!given.has("--yard")) throw UsageError{"--undo-take goes with --yard YARD"};
        if (operands.size() > 1) throw UsageError{"--undo-take puts back one project's take: give one project file"};
        for (const char* other : {"--take", "--format", "--output", "--stock", "--csv-locale"})
            if (given.has(other)) throw UsageError{std::string(other) + " does not go with --undo-take"};
        call.yard = given.value("--yard");
        call.undoTake = true;
        if (!operands.empty()) call.project = operands[0];
        call.takeId = given.value("--take-id");
        if (given.has("--take-id") && call.takeId.empty()) throw UsageError{"--take-id needs the id of a take"};
        if (!call.project.empty() && !call.takeId.empty())
            throw UsageError{"give the project file or --take-id, not both"};
        return call;
    }
    if (operands.empty() && given.has("--yard") && given.value("--format") == "json") {
        for (const char* other : {"--take", "--output", "--stock", "--csv-locale"})
            if (given.has(other)) throw UsageError{std::string(other) + " goes with a project file"};
        call.yard = given.value("--yard");
        call.format = "json";
        call.yardOnly = true;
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
    call.again = given.has("--again");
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

// Says on the standard error, once, that the yard is in use and the call waits for it.
YardStore::Waiting waitingFor(const Call& call, std::ostream& err)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(call.lockWait).count();
    return [&err, yard = call.yard, seconds](const std::string& heldBy) {
        err << "vek-schedule: " << yard << " is in use (" << heldBy << "); waiting up to " << seconds << " s\n";
        err.flush();
    };
}

// Writes what a take prints, now: after the yard was written, a failure
// here is said as an output that could not be written.
std::string sendNow(std::ostream& out, const std::string& text)
{
    if (&out == &std::cout) return cli::writeStandardOutputNow(text);
    out << text;
    out.flush();
    return out ? std::string() : "the stream refused it";
}

// "3 pieces" / "1 piece"
std::string counted(long long n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// --undo-take: the yard before its last take, under the yard's lock, when
// that take is the one named.
int undoTake(const Call& call, std::ostream& out, std::ostream& err)
{
    HeldYard held(yardStore(call.yard), call.lockWait, "vek-schedule --undo-take", waitingFor(call, err));
    if (!held.ready()) {
        err << "vek-schedule: " << call.yard << ": " << held.error() << '\n';
        return isYardConnection(call.yard) ? 2 : held.status();  // a server's fault is no unreadable file
    }
    const YardDone done = held.undo(call.project, call.takeId);
    if (!done.yard) {
        err << "vek-schedule: " << call.yard << ": " << done.error;
        if (done.notTheLast)
            err << " (put it back with: vek-schedule --yard " << call.yard << " --undo-take --take-id "
                << held.yard().takes.back().id << ")";
        err << '\n';
        return done.status;
    }
    const YardTake& undone = done.take;
    const std::string said = "put back the take of " + undone.project + " (" + undone.file + ") at " + undone.time +
                             ": " + std::to_string(barsCounted(undone.out)) + " bars back, " +
                             std::to_string(barsCounted(undone.in)) + " remnants out\n";
    return printed(out, said) ? 0 : 2;
}

// --yard Y --format json alone: the yard's kinds and its log, as read.
int printYard(const Call& call, std::ostream& out, std::ostream& err)
{
    const YardFileRead read = readYardAt(call.yard);
    if (!read.yard) {
        err << "vek-schedule: " << call.yard << ": " << read.error << '\n';
        return isYardConnection(call.yard) ? 2 : 3;
    }
    return printed(out, yardJson(*read.yard)) ? 0 : 2;
}

// --yard CONNECTION --yard-create, --yard-load FILE or --yard-save FILE.
int serverYard(const Call& call, std::ostream& out, std::ostream& err)
{
    const std::unique_ptr<yardserver::YardServer> server = yardserver::open(call.yard);
    const auto refused = [&](const std::string& where, const std::string& why) {
        err << "vek-schedule: " << where << ": " << why << '\n';
        return 2;
    };
    if (const std::string why = server->unchangeable(); !why.empty()) return refused(call.yard, why);
    if (call.server == "--yard-create") {
        std::string said;
        if (const std::string why = server->create(said); !why.empty()) return refused(call.yard, why);
        return printed(out, call.yard + ": " + said + "\n") ? 0 : 2;
    }
    const std::string archive = files::nameBeside(files::realName(call.serverFile), ".archive");
    if (call.server == "--yard-load") {
        YardFileRead file = readYardFile(call.serverFile);
        if (!file.yard) {
            err << "vek-schedule: " << call.serverFile << ": " << file.error << '\n';
            return 3;
        }
        // The archive's takes are the log's older part: the server keeps the whole log.
        if (::access(archive.c_str(), F_OK) == 0) {
            const files::FileRead kept = files::readWholeFile(archive, "a yard's archive");
            if (!kept.bytes) return refused(archive, kept.error);
            YardArchiveRead older = readYardArchive(*kept.bytes);
            if (!older.error.empty()) return refused(archive, older.error);
            for (const YardTake& t : file.yard->takes)
                if (std::any_of(older.takes.begin(), older.takes.end(),
                                [&](const YardTake& o) { return o.id == t.id; }))
                    return refused(archive, "holds the take " + t.id + " that the yard's log holds too");
            older.takes.insert(older.takes.end(), file.yard->takes.begin(), file.yard->takes.end());
            file.yard->takes = std::move(older.takes);
        }
        if (const std::string why = server->load(*file.yard); !why.empty()) return refused(call.yard, why);
        return printed(out, "loaded " + call.serverFile + " into " + call.yard + ": " +
                                std::to_string(file.yard->bars.size()) + " kinds, " +
                                std::to_string(file.yard->takes.size()) + " takes\n")
                   ? 0
                   : 2;
    }
    // --yard-save: a new file, never one replaced by surprise.
    for (const std::string& name : {call.serverFile, archive})
        if (::access(name.c_str(), F_OK) == 0) return refused(name, "exists already: save the yard to a new file");
    YardFileRead read = server->readWhole();
    if (!read.yard) return refused(call.yard, read.error);
    Yard yard = std::move(*read.yard);
    const std::vector<YardTake> older = trimLog(yard);
    if (!older.empty()) {
        std::string lines;
        for (const YardTake& t : older) lines += yardTakeJson(t) + "\n";
        if (const std::string why = files::writeWholeFile(archive, lines); !why.empty())
            return refused(archive, "cannot be written: " + why);
    }
    if (const std::string why = files::writeWholeFile(call.serverFile, writeYard(yard)); !why.empty())
        return refused(call.serverFile, "cannot be written: " + why);
    return printed(out, "saved " + call.yard + " as " + call.serverFile + ": " + std::to_string(yard.bars.size()) +
                            " kinds, " + std::to_string(yard.takes.size() + older.size()) + " takes\n")
               ? 0
               : 2;
}

// Whether `output` names a file a take of `yard` keeps beside it (its lock or archive).
std::string besideTheYard(const std::string& output, const std::string& yard)
{
    const std::string real = files::realName(yard);
    for (const char* suffix : {".lock", ".archive"})
        if (const std::string name = files::nameBeside(real, suffix); files::sameEntry(output, name)) return name;
    return {};
}

// The options that go with --import and --import-template, and those that do not.
void checkImportCall(const cli::Arguments& given)
{
    const bool import = given.has("--import"), templ = given.has("--import-template");
    for (const char* option : {"--sheet", "--encoding", "--into"})
        if (given.has(option) && !import) throw UsageError{std::string(option) + " goes with --import"};
    if (import && templ) throw UsageError{"give --import or --import-template, not both"};
    if (!import && !templ) return;
    const char* what = import ? "--import" : "--import-template";
    for (const char* other : {"--format", "--stock", "--csv-locale", "--yard", "--take", "--undo-take", "--take-id",
                              "--again", "--lock-wait", "--yard-create", "--yard-load", "--yard-save"})
        if (given.has(other)) throw UsageError{std::string(other) + " does not go with " + what};
    if (!given.operands().empty())
        throw UsageError{import ? "--import takes no project file: give --into PROJECT to add to one"
                                : "--import-template takes no project file"};
    for (const char* named : {"--output", "--into"})
        if (given.has(named) && given.value(named).empty())
            throw UsageError{std::string(named) + " needs a file name, not an empty text"};
    for (const std::string& sheet : given.values("--import"))
        if (sheet.empty()) throw UsageError{"--import needs a file name, not an empty text"};
    if (given.values("--import").size() > 2)
        throw UsageError{"--import is given at most twice: a sheet of members and one of loose bars"};
    if (templ && given.value("--import-template") == "xlsx" &&
        (!given.has("--output") || given.value("--output") == "-"))
        throw UsageError{"--import-template xlsx needs --output FILE"};
}

// "beams" of "/work/beams.csv": the name of a project made from a sheet.
std::string stemOf(const std::string& path)
{
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

int importTemplate(const cli::Arguments& given, std::ostream& out, std::ostream& err)
{
    const Project example = import::templateProject();
    const std::string output = given.value("--output", "-");
    if (given.value("--import-template") == "xlsx") {
        if (const std::string why = writeMembersWorkbook(example, output); !why.empty()) {
            err << "vek-schedule: cannot write " << output << ": " << why << '\n';
            return 2;
        }
        return 0;
    }
    const std::string csv = import::csvText(import::sheetRows(example, import::SheetKind::members));
    if (output == "-") return printed(out, csv) ? 0 : 2;
    if (const std::string why = files::writeWholeFile(output, csv); !why.empty()) {
        err << "vek-schedule: cannot write " << output << ": " << why << '\n';
        return 2;
    }
    return 0;
}

// --import: the project of the sheets' members, or, with --into, that project
// with them added; nothing is written while any row is refused.
int importSheets(const cli::Arguments& given, std::ostream& out, std::ostream& err)
{
    const std::vector<std::string>& files = given.values("--import");
    const std::string into = given.value("--into");
    const std::string output = given.value("--output", into.empty() ? "-" : into);
    for (const std::string& input : files)
        if (output != "-" && files::sameFile(output, input)) {
            err << "vek-schedule: --output " << output << " is " << input
                << ", which this call reads: give another file\n";
            return 2;
        }
    Project base = settingsOf(exampleProject());
    base.name = stemOf(files.front());
    std::string intoBytes;
    if (!into.empty()) {
        files::FileRead bytes = files::readWholeFile(into, "a project");
        const ProjectRead read = bytes.bytes ? readProject(*bytes.bytes) : ProjectRead{std::nullopt, bytes.error};
        if (!read.project) {
            err << "vek-schedule: " << into << ": " << read.error << '\n';
            return 3;
        }
        base = *read.project;
        intoBytes = std::move(*bytes.bytes);
    }
    import::ReadOptions options;
    options.sheet = given.value("--sheet");
    if (given.has("--encoding")) options.encoding = *import::encodingNamed(given.value("--encoding"));
    std::vector<import::Grid> sheets;
    bool refused = false;
    for (const std::string& file : files) {
        import::BookRead book = import::readBook(file, options);
        for (const std::string& w : book.warnings) err << "vek-schedule: " << file << ": " << w << '\n';
        if (!book.error.empty()) {
            err << "vek-schedule: " << file << ": " << book.error << '\n';
            refused = true;
        }
        for (import::Grid& g : book.sheets) sheets.push_back(std::move(g));
    }
    if (refused) return 3;
    const import::Imported imported = import::importSheets(sheets, base);
    const std::string where = files.size() == 1 ? files.front() : files.front() + " and " + files.back();
    for (const std::string& w : imported.warnings) err << "vek-schedule: " << where << ": " << w << '\n';
    for (const std::string& f : imported.faults) err << "vek-schedule: " << where << ": " << f << '\n';
    if (!imported.faults.empty()) {
        err << "vek-schedule: nothing imported: " << imported.faults.size()
            << (imported.faults.size() == 1 ? " problem" : " problems") << " in the sheet\n";
        return 3;
    }
    std::string fault;
    const std::optional<Project> project = import::withImported(base, imported, fault);
    if (!project) {
        err << "vek-schedule: " << where << ": " << fault << '\n';
        return 3;
    }
    const std::string bytes = writeProject(*project);
    if (output == "-") return printed(out, bytes) ? 0 : 2;
    // The project added to is written over only while it holds what was read.
    if (!into.empty() && files::sameFile(output, into)) {
        const files::FileRead now = files::readWholeFile(into, "a project");
        if (!now.bytes || *now.bytes != intoBytes) {
            err << "vek-schedule: " << into << " changed while the sheet was read: nothing written\n";
            return 2;
        }
    }
    if (const std::string why = files::writeWholeFile(output, bytes); !why.empty()) {
        err << "vek-schedule: cannot write " << output << ": " << why << '\n';
        return 2;
    }
    err << "vek-schedule: " << output << ": " << imported.members.size()
        << (imported.members.size() == 1 ? " member" : " members") << " and " << imported.looseBars.size()
        << (imported.looseBars.size() == 1 ? " loose bar" : " loose bars") << " imported from " << where << '\n';
    return 0;
}

int runCall(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const DocumentWriter& documents)
{
    Call call;
    try {
        const cli::Arguments given = cli::parse(kCommand, args);
        if (given.help()) return printed(out, cli::usage(kCommand)) ? 0 : 2;
        checkImportCall(given);
        if (given.has("--import")) return importSheets(given, out, err);
        if (given.has("--import-template")) return importTemplate(given, out, err);
        call = parseCall(given);
    } catch (const UsageError& e) {
        err << "vek-schedule: " << e.what << '\n' << cli::usage(kCommand);
        return 2;
    }
    if (call.example) return printed(out, writeProject(exampleProject(call.standard))) ? 0 : 2;
    // A connection text that cannot be used (one holding a password) is said
    // first, and without the password.
    if (isYardConnection(call.yard))
        if (const std::unique_ptr<YardStore> server = yardStore(call.yard); !server->unchangeable().empty()) {
            err << "vek-schedule: " << server->name() << ": " << server->unchangeable() << '\n';
            return 2;
        }
    if (call.undoTake) return undoTake(call, out, err);
    if (call.yardOnly) return printYard(call, out, err);
    if (!call.server.empty()) return serverYard(call, out, err);

    const ProjectRead read = readProjectFile(call.project);
    if (!read.project) {
        err << "vek-schedule: " << call.project << ": " << read.error << '\n';
        return 3;
    }
    // An export never takes the place of what the call reads, nor of what a take keeps.
    for (const std::string& input : {call.project, isYardConnection(call.yard) ? std::string() : call.yard})
        if (!call.output.empty() && !input.empty() && files::sameFile(call.output, input)) {
            err << "vek-schedule: --output " << call.output << " is " << input
                << ", which this call reads: give another file\n";
            return 2;
        }
    if (!call.output.empty() && !call.yard.empty() && !isYardConnection(call.yard))
        if (const std::string kept = besideTheYard(call.output, call.yard); !kept.empty()) {
            err << "vek-schedule: --output " << call.output << " is " << kept
                << ", which a take of the yard keeps: give another file\n";
            return 2;
        }
    // A take holds the yard from the read it plans from to the write.
    std::optional<HeldYard> held;
    YardFileRead yardFile;
    if (call.take) {
        held.emplace(yardStore(call.yard), call.lockWait, "vek-schedule --take " + call.project, waitingFor(call, err));
        if (!held->ready()) {
            err << "vek-schedule: " << call.yard << ": " << held->error() << '\n';
            return isYardConnection(call.yard) ? 2 : held->status();
        }
        // A floor is cut once: a second take of it is a mistake unless asked for.
        if (const std::optional<YardTake> earlier = takeOf(held->yard(), call.project); earlier && !call.again) {
            err << "vek-schedule: " << call.yard << ": its log holds " << takeName(*earlier) << " already: its bars "
                << "were cut then; give --again to take this plan once more, or put that take back first\n";
            return 2;
        }
        // An output that plainly cannot be written is refused before the take, not after it.
        if (!call.output.empty())
            if (const std::string why = files::unwritable(call.output); !why.empty()) {
                err << "vek-schedule: cannot write " << call.output << ": " << why << '\n';
                return 2;
            }
        yardFile = {held->yard(), held->bytes(), {}};
    } else if (!call.yard.empty()) {
        yardFile = readYardAt(call.yard);
        if (!yardFile.yard) {
            err << "vek-schedule: " << call.yard << ": " << yardFile.error << '\n';
            return isYardConnection(call.yard) ? 2 : 3;
        }
    }
    StockSource source = StockSource::of(*read.project, yardFile.yard);
    // The plan names its yard: a file by its name, a server's by its connection text (never a password).
    if (yardFile.yard)
        source.yardName = isYardConnection(call.yard) ? call.yard
                                                      : std::filesystem::path(call.yard).filename().string();
    if (call.stock) source.lengths = *call.stock;
    // Bars longer than the longest stock are lapped against the stock the plan cuts from.
    ScheduleResult result = makeSchedule(*read.project, LongestStock(source));
    if (!result.schedule) {
        err << "vek-schedule: " << call.project << ": " << result.error << '\n';
        return 3;
    }
    Schedule& s = *result.schedule;
    planStock(s, source);
    const ScheduleFormat& format = *findFormat(kScheduleFormats, call.format);
    // The other formats say every warning on the standard error anyway.
    if (source.yard && format.warningsInside)
        for (const DiameterPlan& plan : *s.stockPlan)
            if (!plan.shortage.empty()) err << "vek-schedule: " << shortageText(plan) << '\n';
    const auto sayWarnings = [&] {
        for (const ScheduleWarning& w : s.warnings) err << "vek-schedule: " << warningText(w) << '\n';
    };

    // Everything the call writes is made first, so that a take refused or a
    // yard that cannot be written leaves the standard output and the file as they were.
    const ScheduleSource toWrite{*read.project, s, {call.dialect}};
    if (const std::string missing = missingWriter(format, documents); !missing.empty()) {
        err << "vek-schedule: " << missing << '\n';
        return 2;
    }
    // The plain formats, BVBS with its refusal among them, are made before any take.
    const std::optional<Output> made = madeInMemory(format, toWrite);
    if (made && !made->refused.empty()) {
        err << "vek-schedule: cannot write " << call.output << ": " << made->refused << '\n';
        return 2;
    }

    if (held) {
        const YardDone done = held->take(s, read.project->keepOffcut, read.project->name, call.project, held->bytes());
        if (!done.yard) {
            err << "vek-schedule: " << call.yard << ": " << done.error << '\n';
            return done.status;
        }
        long long shortPieces = 0, leftOut = 0;
        for (const DiameterPlan& plan : *s.stockPlan)
            for (const Demand& d : plan.shortage) shortPieces += d.count;
        for (const LeftOut& l : s.leftOut) leftOut += l.pieces;
        err << "vek-schedule: took " << done.take.id << " from " << call.yard << ": "
            << counted(barsCounted(done.take.out), "bar", "bars") << " left the yard, "
            << counted(barsCounted(done.take.in), "remnant", "remnants") << " came in";
        if (shortPieces) err << "; " << counted(shortPieces, "piece", "pieces") << " the yard could not cut";
        if (leftOut) err << "; " << counted(leftOut, "piece", "pieces") << " left out of the plan";
        err << '\n';
    }
    const auto failed = [&](const std::string& what) {
        err << "vek-schedule: " << (held ? "the take was made; the output could not be written: " : "cannot write ")
            << what << '\n';
        return 2;
    };
    if (format.toFile) {
        const Written written = writeSchedule(format, toWrite, documents, call.output, made ? &*made : nullptr);
        const std::string& why = written.refused.empty() ? written.failed : written.refused;
        if (!why.empty()) return failed(held ? call.output + " (" + why + ")" : call.output + ": " + why);
        // A tag written without its symbol is said, as a warning is, once the file is whole.
        for (const std::string& note : written.notes) err << "vek-schedule: " << note << '\n';
    } else {
        if (held) {
            if (const std::string why = sendNow(out, made->bytes); !why.empty())
                return failed("the standard output (" + why + ")");
        } else if (!printed(out, made->bytes)) {
            return 2;
        }
    }
    if (!format.warningsInside) sayWarnings();
    return 0;
}

}  // namespace

int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DocumentWriter& documents)
{
    try {
        return runCall(args, out, err, documents);
    } catch (const modules::Missing& e) {
        err << "vek-schedule: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace vek
