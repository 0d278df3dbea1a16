/*
 * Drives the schedule command in-process through runSchedule and checks status, stdout, stderr and
 * the files left on disk. Most tests build a Project in memory, write it with writeProject to a
 * temporary file, run the command on that path and parse the JSON it prints. Others feed it
 * damaged or unsuitable files, or pass the output of one run, such as --new, as the input of the
 * next. The CSV test calls scheduleCsv directly. File names in the temporary folder are fixed, so
 * tests remove an output path first wherever its absence is the thing to prove.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <sys/stat.h>

#include "cli/schedule_cli.h"
#include "outputs/output_formats.h"
#include "project/project.h"
#include "outputs/schedule_text.h"

using namespace vek;

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = runSchedule(args, out, err);
    return {status, out.str(), err.str()};
}

// A project file in the test's own temporary folder.
std::string file(const std::string& name, const std::string& text)
{
    // The name is fixed, so a second call with the same name replaces the first file's text. Tests
    // also call this with an empty text just to get a path, then remove the file.
    const auto path = std::filesystem::temp_directory_path() / ("vek_schedule_cli_" + name);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned and the command can read it at once.
    std::ofstream(path) << text;
    return path.string();
}

// The fields of one CSV line, quotes taken off as a spreadsheet does.
std::vector<std::string> csvFields(const std::string& line, char separator)
{
    // Starting with one empty field keeps back() valid, and an empty line gives one empty field. N
    // separators outside quotes therefore give N + 1 fields.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote stands for one quote character, and the second is skipped.
        // This must be tested before the plain quote case, which would drop both: "a""b" has to
        // give a"b.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == separator && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

}  // namespace

// A name or a mark that a spreadsheet would work out as a formula is written
// with a leading apostrophe, in both dialects; numbers, negative ones too, stay numbers.
TEST(ScheduleCsv, TextThatOpensAsAFormulaStaysText)
{
    const struct {
        std::string text, field;
    } cases[] = {
        {"=1+2", "'=1+2"},
        {"+B1", "'+B1"},
        {"-B1", "'-B1"},
        {"-5", "'-5"},  // a mark, not a number
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tB1", "'\tB1"},
        {"\rB1", "'\rB1"},
        {"=HYPERLINK(\"x\";\"y\")", "'=HYPERLINK(\"x\";\"y\")"},
        {"B=1", "B=1"},
        {"'B1", "'B1"},
    };
    // All cases go into one schedule, each text as both member and mark, so both columns are
    // tested for each of them. The negative angle and mass on the same rows show that real numbers
    // get no apostrophe.
    Schedule s;
    for (const auto& c : cases) {
        ScheduleRow row;
        row.member = c.text;
        row.mark = c.text;
        row.angle = -45;
        row.mass = -1.5;
        s.rows.push_back(row);
    }
    for (const CsvDialect dialect : {CsvDialect::point, CsvDialect::comma}) {
        // The comma dialect uses the comma as its decimal sign, so its fields are separated by
        // semicolons.
        const char separator = dialect == CsvDialect::comma ? ';' : ',';
        const std::string csv = scheduleCsv(s, dialect);
        std::vector<std::string> lines;
        std::string line;
        bool quoted = false;
        for (char c : csv) {  // a record ends at a line break outside quotes
            // A doubled quote flips the flag twice and leaves it as it was, so escaped quotes need
            // no case of their own here.
            if (c == '"') quoted = !quoted;
            if (c == '\n' && !quoted)
                lines.push_back(std::exchange(line, {}));
            else
                line += c;
        }
        // One header and one record for each case, so the ten cases must give eleven records. It
        // is an ASSERT because lines[i + 1] is read below.
        ASSERT_EQ(lines.size(), std::size(cases) + 1);
        const std::vector<std::string> keys = csvFields(lines[0], separator);
        // Finds columns by header name, so the test does not depend on their order. A key the
        // header lacks gives keys.size(), which is past the last field, so ask only for columns
        // that exist.
        const auto column = [&keys](const std::string& key) {
            return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
        };
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(lines[i + 1]);
            const std::vector<std::string> fields = csvFields(lines[i + 1], separator);
            ASSERT_EQ(fields.size(), keys.size());
            EXPECT_EQ(fields[column("member")], cases[i].field);
            EXPECT_EQ(fields[column("mark")], cases[i].field);
            EXPECT_EQ(fields[column("angle")], "-45");
            // The mass is written with two decimals, so -1.5 becomes -1.50, or -1,50 in the comma
            // dialect.
            EXPECT_EQ(fields[column("mass")], dialect == CsvDialect::comma ? "-1,50" : "-1.50");
        }
    }
}

TEST(ScheduleCli, ExitStatusAndMessages)
{
    const std::string example = file("example.vek", writeProject(exampleProject()));
    Project refused = exampleProject();
    // Empties the second span of the second member; the refusal has to name that member, B2.
    refused.members[1].texts.spans[1] = "";
    const std::string empty = file("empty.vek", writeProject(refused));
    // The error sits on the third line: "members": [ fills 12 columns, so the stray brace is at
    // column 13, as the expected message says.
    const std::string broken = file("broken.vek", "{\"format\": \"vek-project\",\n\"version\": 1,\n\"members\": [}");
    // The two marks differ only in a letter outside ASCII, which the bending machine's records
    // cannot hold. Each literal is split before its 1, because the hex escape would otherwise
    // swallow that digit.
    Project alikeMarks;
    alikeMarks.looseBars = {{"\xC3\x9C"
                             "1",
                             12, 2, 300},
                            {"\xC3\x96"
                             "1",
                             12, 2, 300}};  // Ü1, Ö1: both "1" in BVBS
    const std::string alike = file("alike.vek", writeProject(alikeMarks));
    // Creates the file only to get its path. It must be gone before the runs, so that its absence
    // at the end proves the refused export wrote nothing.
    const std::string records = file("alike.abs", "");
    std::filesystem::remove(records);
    // The first line of stderr is compared whole, not searched. Status 2 covers the command line
    // and output that cannot be written, 3 a project file that is refused. After "--" a lone "-"
    // is taken as a file name, so that case needs a working folder without a file called "-". In
    // the last case Ü takes two bytes and the 1 one, which puts the bad byte at 4.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;  // the first line of stderr
    } cases[] = {
        {{example}, 0, ""},
        {{example, "--format", "json", "--stock", "1200,600"}, 0, ""},
        {{}, 2, "vek-schedule: no project file given"},
        {{example, example}, 2, "vek-schedule: give one project file"},
        {{example, "--format", "xml"},
         2,
         "vek-schedule: --format must be table, csv, json, pdf, bvbs, tags, xlsx, dxf or ifc"},
        {{example, "--format", "pdf"}, 2, "vek-schedule: --format pdf needs --output FILE"},
        {{example, "--format", "pdf", "--output", "-"}, 2, "vek-schedule: --format pdf needs --output FILE"},
        {{example, "--output", "x.pdf"},
         2,
         "vek-schedule: --output goes with --format pdf, bvbs, tags, xlsx, dxf or ifc"},
        {{example, "--format", "bvbs"}, 2, "vek-schedule: --format bvbs needs --output FILE"},
        {{example, "--format", "tags", "--output", "-"}, 2, "vek-schedule: --format tags needs --output FILE"},
        {{example, "--format", "pdf", "--output", "x.pdf"}, 2, "vek-schedule: this build cannot write documents"},
        {{example, "--format", "csv", "--format", "csv"}, 2, "vek-schedule: option --format is given twice"},
        {{example, "--stock", "1200, 600"}, 0, ""},
        {{example, "--stock", "1200,abc"},
         2,
         "vek-schedule: --stock: entry 2 ('abc') is not a whole number of cm from 1 to 100000"},
        {{example, "--stock", "1200,,600"}, 2, "vek-schedule: --stock: entry 2 is empty"},
        {{example, "--stock="}, 2, "vek-schedule: --stock: no stock length given"},
        {{example, "--yard", ""}, 2, "vek-schedule: --yard needs a file name, not an empty text"},
        {{example, "--yard=", "--take"}, 2, "vek-schedule: --yard needs a file name, not an empty text"},
        {{example, "--format", "xlsx", "--output="}, 2, "vek-schedule: --output needs a file name, not an empty text"},
        {{example, "-x"}, 2, "vek-schedule: unknown option '-x'"},
        {{"--", "-"}, 3, "vek-schedule: -: cannot be read (No such file or directory)"},
        {{"--", example}, 0, ""},
        {{example, "--csv-locale", "fr"}, 2, "vek-schedule: --csv-locale must be en or de"},
        {{example, "--csv-locale", "de"}, 2, "vek-schedule: --csv-locale goes with --format csv"},
        {{example, "--undo-take"}, 2, "vek-schedule: --undo-take goes with --yard YARD"},
        {{example, "--yard", "y.vekyard", "--undo-take", "--take-id", "t-1"},
         2,
         "vek-schedule: give the project file or --take-id, not both"},
        {{example, "--take-id", "t-1"}, 2, "vek-schedule: --take-id goes with --undo-take"},
        {{"--yard", "y.vekyard", "--undo-take", "--take"}, 2, "vek-schedule: --take does not go with --undo-take"},
        {{example, "--colour"}, 2, "vek-schedule: unknown option '--colour'"},
        {{example, "--a\x01\x1b[2J=x"}, 2, "vek-schedule: unknown option '--a\\x01\\x1B[2J=x'"},
        {{"--new", example}, 2, "vek-schedule: option --new goes alone or with --standard"},
        {{example, "--standard", "EN1992-DE"}, 2, "vek-schedule: --standard goes with --new"},
        {{"--new", "--standard", "DIN"}, 2, "vek-schedule: --standard must be EN1992-BS8666 or EN1992-DE"},
        {{example, "--help"}, 0, ""},
        {{example + ".missing"},
         3,
         "vek-schedule: " + example + ".missing: cannot be read (No such file or directory)"},
        {{broken},
         3,
         "vek-schedule: " + broken +
             ": line 3, column 13: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        {{empty}, 3, "vek-schedule: " + empty + ": member \"B2\": please input all data"},
        {{alike, "--format", "bvbs", "--output", records},
         2,
         "vek-schedule: cannot write " + records +
             ": marks would be alike in a bending machine's records, which hold "
             "printable ASCII only: '\xC3\x9C"
             "1' and '\xC3\x96"
             "1' are all '1'; rename members or marks so that they differ"},
        {{"\xC3\x9C"
          "1\xFF.vek"},
         2,
         "vek-schedule: argument 1 '\xC3\x9C"
         "1\\xFF.vek' is not UTF-8 text (byte 0xFF at byte 4)"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        // One case has no arguments at all, and back() on an empty vector is undefined, hence the
        // guard.
        SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
        EXPECT_EQ(r.status, c.status);
        // With an empty stderr find gives npos and substr returns the whole empty string, so
        // solved cases compare equal to "".
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(records));
}

// A loose bar marked as a member's bar is marked would list two bars under one
// mark: every format refuses the project, naming both, and writes nothing.
TEST(ScheduleCli, ALooseBarMarkedAsAMembersBarRefusesTheProject)
{
    Project p = exampleProject();
    // B1-01 is the mark that member B1's bottom bar gets in the example project, so this loose bar
    // collides with it.
    p.looseBars.push_back({"B1-01", 12, 2, 300});
    const std::string clash = file("clash.vek", writeProject(p));
    const std::string said = "vek-schedule: " + clash +
                             ": the loose bar \"B1-01\" has the mark of a bottom bar of member \"B1\": two bars "
                             "would share one mark; rename the loose bar or the member\n";
    for (const std::string format : {"table", "csv", "json", "pdf", "bvbs", "tags", "xlsx", "ifc"}) {
        SCOPED_TRACE(format);
        const std::string output = clash + "." + format;
        std::vector<std::string> args = {clash, "--format", format};
        // Only formats written to a file get --output. The others refuse that option with status
        // 2, which would hide the status 3 expected here.
        if (findFormat(kScheduleFormats, format)->toFile) args.insert(args.end(), {"--output", output});
        const Outcome r = run(args);
        // The status is 3 for pdf too, so the project is refused before the command reports that
        // it has no document writer.
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, said);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// A build without the GUI has no document writer: every format that needs no
// Qt is written all the same, and each that does says so and writes nothing.
TEST(ScheduleCli, WithoutTheDocumentWriterEveryPlainFormatIsWritten)
{
    const std::string example = file("plain.vek", writeProject(exampleProject()));
    // Goes through the format table itself, so a format added there is tested without a change
    // here, as long as its toFile and needsQt flags are right.
    for (const OutputFormat& f : kScheduleFormats) {
        SCOPED_TRACE(std::string(f.name));
        const std::string output = file("plain." + std::string(f.name), "");
        // Removes the placeholder that file() made, so a file found after the run was written by
        // the command.
        std::filesystem::remove(output);
        std::vector<std::string> args = {example, "--format", std::string(f.name)};
        if (f.toFile) args.insert(args.end(), {"--output", output});
        const Outcome r = run(args);
        if (f.needsQt) {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "vek-schedule: this build cannot write documents\n");
            EXPECT_FALSE(std::filesystem::exists(output));
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.err;
        if (f.toFile) {
            // The contents are not examined; the floor of 100 bytes only rules out an empty or
            // nearly empty output. If the file were missing, file_size would throw and fail the
            // test.
            EXPECT_GT(std::filesystem::file_size(output), 100u);
            std::filesystem::remove(output);
        } else {
            EXPECT_GT(r.out.size(), 100u);
        }
    }
}

TEST(ScheduleCli, SaysWhatAFileIsWhenItIsNoProjectAtOnce)
{
    // Writes a probe file only to learn the temporary folder's path, which then serves as the
    // directory case.
    const std::string folder = std::filesystem::path(file("folder_probe", "")).parent_path().string();
    const std::string empty = file("empty_file.vek", "");
    const std::string fifo = file("fifo.vek", "");
    // mkfifo fails if the path exists, and file() has just created a regular file there.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes it: reading it would wait for ever
    const std::string huge = file("huge.vek", "");
    // 64 MiB is 67108864 bytes; one more byte is the smallest size that must be refused.
    std::filesystem::resize_file(huge, (std::uintmax_t{64} << 20) + 1);  // sparse, costs no disk
    // These paths differ in what the file system says about them, and each needs its own wording.
    // /proc/self/mem reports itself as a regular file, so a check of the file type alone would let
    // it through to be read.
    const struct {
        std::string path, message;
    } cases[] = {
        {folder, "not a regular file (a directory)"},
        {"/dev/null", "not a regular file (a character device)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {fifo, "not a regular file (a FIFO)"},
        {"/proc/self/mem", "not a regular file (a file of the running system)"},
        {empty, "an empty file"},
        {huge, "too large to be a project (more than 64 MiB)"},
    };
    for (const auto& c : cases) {
        const Outcome r = run({c.path});
        EXPECT_EQ(r.status, 3);
        // The whole of stderr is compared, so the reason must be one line with nothing after it.
        EXPECT_EQ(r.err, "vek-schedule: " + c.path + ": " + c.message + "\n");
    }
    // A FIFO left behind would hang the next run: file() would open it for writing and wait for a
    // reader. The checks above are EXPECTs, so a failed one does not skip this clean-up.
    std::filesystem::remove(fifo);
    std::filesystem::remove(huge);
}

TEST(ScheduleCli, NewPrintsAProjectThatSchedulesCleanly)
{
    const Outcome created = run({"--new"});
    ASSERT_EQ(created.status, 0);
    EXPECT_EQ(readProject(created.out).project->cutAt, CutAt::trueLength);  // new projects cut at the true length
    // The printed project is fed back unchanged as a file, so what --new prints must be readable
    // by the same command.
    const Outcome scheduled = run({file("new.vek", created.out), "--format", "json"});
    ASSERT_EQ(scheduled.status, 0) << scheduled.err;
    const auto json = nlohmann::json::parse(scheduled.out);
    EXPECT_TRUE(json["warnings"].empty());
    EXPECT_FALSE(json["rows"].empty());
    EXPECT_GT(json["mass"].get<double>(), 0);
}

// --new --standard NAME: the example in that standard, which schedules cleanly
// and names it at the top of its JSON; the default's example is --new's own.
TEST(ScheduleCli, NewTakesTheStandard)
{
    // Naming EN1992-BS8666 gives the same text as naming no standard, which pins it as the default
    // of --new.
    EXPECT_EQ(run({"--new", "--standard", "EN1992-BS8666"}).out, run({"--new"}).out);
    const Outcome created = run({"--new", "--standard", "EN1992-DE"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(readProject(created.out).project->standard, "EN1992-DE");
    const Outcome scheduled = run({file("new-de.vek", created.out), "--format", "json"});
    ASSERT_EQ(scheduled.status, 0) << scheduled.err;
    // rfind with position 0 can match only at the start, so this is a test of the opening text. It
    // uses the raw output because nlohmann::json sorts object keys when it parses, and the order
    // would be lost.
    EXPECT_EQ(scheduled.out.rfind("{\n  \"project\": \"Example floor\",\n  \"standard\": \"EN1992-DE\",\n", 0), 0u);
    const auto json = nlohmann::json::parse(scheduled.out);
    EXPECT_TRUE(json["warnings"].empty());
    for (const auto& row : json["rows"])
        if (row["role"] == "bentBar") {
            // The expected mandrel is 20 times the bar's diameter, so a bar of 16 needs 320.
            EXPECT_EQ(row["mandrel"], 20 * row["diameter"].get<int>());  // no cover given
        }
}

// Members imported into a project take its standard's sizes: a size it lacks
// is refused by name, and nothing is written.
TEST(ScheduleCli, AnImportIntoAProjectTakesItsStandardsSizes)
{
    const std::string into = file("into-de.vek", run({"--new", "--standard", "EN1992-DE"}).out);
    const std::string sheet = file("members-de.csv",
                                   "member,count,detail,L1,L2,X1,X2,X3,splice,bottom,support,span top\n"
                                   "C1,1,1,450,500,50,50,50,100,3\u00d818,2\u00d816,2\u00d812\n"
                                   "C2,1,1,450,500,50,50,50,100,3\u00d820,2\u00d816,2\u00d812\n");
    const std::string out = (std::filesystem::temp_directory_path() / "vek_schedule_cli_imported-de.vek").string();
    // A file left by an earlier run would make the last check fail; std::remove merely returns an
    // error if there is none.
    std::remove(out.c_str());
    const Outcome refused = run({"--import", sheet, "--into", into, "--output", out});
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(
        refused.err.find("\"3\u00d818\": 18 is not a bar size of EN1992-DE (6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40)"),
        std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::ifstream(out).good());
}

// Bars are lapped against the stock the plan cuts from: the project's, --stock,
// or the yard's longest bar of the diameter that is not a remnant.
TEST(ScheduleCli, LapsFollowTheStockThePlanCutsFrom)
{
    Project p;
    Member m;
    m.name = "B22";
    m.detail = 1;
    m.texts = BeamTexts::defaults(2);
    m.texts.spans = {"1150", "400"};
    m.texts.supports = {"30", "30", "30"};
    m.barsOf(Role::bottom) = BarSet{2, 16};  // bay 1's bars are 1220 cm
    p.members = {m};
    const std::string project = file("laps.vek", writeProject(p));
    // Wraps the given bar entries in the yard file's envelope, so each yard below states only its
    // stock.
    const auto yard = [](const std::string& name, const std::string& bars) {
        return file(name, R"({"format": "vek-yard", "version": 1, "bars": [)" + bars + "]}");
    };
    // The 1400 bar would take a 1220 bar whole, but it is marked as an offcut, so the longest
    // length that counts is 1200 and the bars must still be lapped.
    const std::string withRemnant = yard("laps_remnant.vekyard",
                                         R"({"diameter": 16, "length": 1400, "count": 3, "offcut": true},
        {"diameter": 16, "length": 1200, "count": null})");
    const std::string long1400 = yard("laps_1400.vekyard", R"({"diameter": 16, "length": 1400, "count": 9})");
    // A 1220 bar does not fit in 1200, so it is split into lettered pieces, but it fits in 1400
    // and keeps the plain mark B22-01. In "600,1200" the longest length comes last, so taking the
    // first entry as the limit would be wrong.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> marks;  // bay 1's
    } cases[] = {
        {{}, {"B22-01a", "B22-01b", "B22-01c", "B22-01d"}},
        {{"--stock", "600,1200"}, {"B22-01a", "B22-01b", "B22-01c", "B22-01d"}},
        {{"--stock", "1400"}, {"B22-01"}},
        {{"--yard", withRemnant}, {"B22-01a", "B22-01b", "B22-01c", "B22-01d"}},
        {{"--yard", long1400}, {"B22-01"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {project, "--format", "json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.empty() ? "project's stock" : c.args.back());
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto json = nlohmann::json::parse(r.out);
        // Keeps only rows whose "at" list is exactly [1], in the order the schedule prints them;
        // the expected marks depend on that order.
        std::vector<std::string> marks;
        for (const auto& row : json["rows"])
            if (row["at"] == std::vector<int>{1}) marks.push_back(row["mark"]);
        EXPECT_EQ(marks, c.marks);
        // Every piece is cut: no warning leaves one out.
        for (const auto& w : json["warnings"])
            EXPECT_EQ(w["message"].get<std::string>().find("left out"), std::string::npos);
        // Each pattern counts as the number of bars cut that way times the pieces on one bar: a
        // pattern used 3 times with 2 pieces adds 6. The sum must equal the scheduled total, so no
        // piece is lost or cut twice.
        long long pieces = 0;
        for (const auto& plan : json["stockPlan"])
            for (const auto& pattern : plan["patterns"])
                pieces += pattern["count"].get<long long>() * static_cast<long long>(pattern["pieces"].size());
        EXPECT_EQ(pieces, json["totals"][0]["count"].get<long long>());
    }
}

// The project's kerf reaches the plan: a 500 and a 400 from a 1200 bar leave
// 1200 - 900 - three cuts of 3 mm.
TEST(ScheduleCli, TheProjectsKerfIsTakenByEveryCut)
{
    Project p;
    // The kerf is given in millimetres while the bar lengths are in centimetres, so 3 stands for
    // 0.3 cm in the sums below.
    p.kerf = 3;
    p.looseBars = {{"L1", 12, 1, 500}, {"L2", 12, 1, 400}};
    const Outcome o = run({file("kerf.vek", writeProject(p)), "--format", "json"});
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json plan = nlohmann::json::parse(o.out)["stockPlan"][0];
    // Two cuts free the two pieces: 1200 - 500 - 400 - 2 x 0.3 = 299.4. The comparison is exact,
    // so the JSON must not carry a rounding tail.
    EXPECT_EQ(plan["patterns"][0]["offcut"], 299.4);
    EXPECT_EQ(plan["kept"], 299.4);
    // Only the two kerfs, 0.6 cm together, are waste here, since the whole offcut counts as kept.
    EXPECT_EQ(plan["waste"], 0.6);
    // The table must show the same offcut as the JSON, so both formats have to take the kerf into
    // account.
    EXPECT_NE(run({file("kerf.vek", writeProject(p)), "--format", "table"}).out.find("| 299.4] of 1200"),
              std::string::npos);
}
