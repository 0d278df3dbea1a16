// Sheets written by tools none of us wrote: random floors written by openpyxl
// and Python's csv module (both dialects), and the workbook Vek writes opened
// and saved by LibreOffice as xlsx and as ods, import to exactly the members
// and loose bars they were written from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "files/number_text.h"
#include "import/import.h"
#include "outputs/schedule_workbook.h"
#include "project/member_rules.h"
#include "plain_floor.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "schedule/schedule.h"

namespace vek::import {
namespace {

namespace fs = std::filesystem;

// A floor with every box a plain number in its shortest text, links of every
// kind, names a spreadsheet could take for a formula or that need quoting,
// and loose bars.
Project floorOf(unsigned seed, int members)
{
    // The edits below index members 0 to 3, so a caller has to ask for at least four members.
    Project p = plainFloor(seed, members);
    p.name = "Floor";
    // Dereferencing links relies on plainFloor having given the first member its links; the hook
    // is set here on top of the legs, inner width, end zone and hook length chosen there.
    p.members[0].links->hook = 90;
    // Starts with an equals sign, so it has to be written and read back as text and not evaluated
    // as a formula.
    p.members[1].name = "=HYPERLINK(\"http://example.com\",\"x\")";
    // Holds double quotes, a comma and a semicolon, so the field needs quoting in either CSV
    // dialect. The two escaped bytes are the letter Ø in UTF-8.
    p.members[2].name = "B \"quoted\", with; separators \xC3\x98";
    // Would come back as 42 if a reader took digits in the name column for a number.
    p.members[3].name = "0042";
    p.looseBars = {{"L1", 8, 40, 180}, {"L 2", 25, 3, 1200}};
    return p;
}

// Reads one workbook and lays its members and loose bars over the settings. On failure it returns
// nothing and leaves the reason in why, which the tests print with their assertion.
std::optional<Project> imported(const std::string& path, const Project& settings, std::string& why)
{
    const BookRead read = readBook(path);
    if (!read.error.empty()) {
        why = path + ": " + read.error;
        return std::nullopt;
    }
    const Imported i = importSheets(read.sheets, settings);
    // Every fault is gathered before giving up, so one failing run shows them all.
    for (const std::string& f : i.faults) why += path + ": " + f + "\n";
    if (!i.faults.empty()) return std::nullopt;
    return withImported(settings, i, why);
}

// A CSV file holds a single table, so the two files are read separately and their grids joined,
// members first, into the list of sheets that a workbook would have given in one read.
std::optional<Project> importedPair(const std::string& members, const std::string& loose, const Project& settings,
                                    std::string& why)
{
    std::vector<Grid> sheets;
    for (const std::string& path : {members, loose}) {
        BookRead read = readBook(path);
        if (!read.error.empty()) {
            why = path + ": " + read.error;
            return std::nullopt;
        }
        // Takes the first grid only; at() throws if a read without an error gave no sheet, which
        // fails the test instead of reading past the end.
        sheets.push_back(read.sheets.at(0));
    }
    const Imported i = importSheets(sheets, settings);
    for (const std::string& f : i.faults) why += f + "\n";
    if (!i.faults.empty()) return std::nullopt;
    return withImported(settings, i, why);
}

// Turns the cells into JSON that keeps their types, so that the Python script can tell a number
// from text that looks like one, and an empty cell from both.
nlohmann::json rowsJson(const SheetRows& rows)
{
    nlohmann::json out = nlohmann::json::array();
    for (const auto& row : rows.rows) {
        nlohmann::json r = nlohmann::json::array();
        for (const OutCell& c : row) {
            // Asks whether a number is present, not whether it is nonzero, so a cell holding 0
            // goes out as 0 and not as null.
            if (c.number)
                r.push_back(*c.number);
            else if (c.text.empty())
                r.push_back(nullptr);
            else
                r.push_back(c.text);
        }
        out.push_back(r);
    }
    return out;
}

// The same path is started in convert, so the two have to change together.
bool haveSoffice() { return fs::exists("/usr/bin/soffice"); }

// LibreOffice opens `file` and saves it as `format` into `folder`, on a
// profile of this call's own (two at once on one profile do not run).
std::string convert(const test::ScratchFolder& scratch, const fs::path& file, const std::string& format,
                    const std::string& folder)
{
    // The profile is passed as a file URL, so the scratch path has to be absolute. Calls with the
    // same scratch folder share that profile directory, which works because each call has its
    // program's exit status before the next one starts.
    const test::Ran ran = test::runProgram(
        {"/usr/bin/soffice", "-env:UserInstallation=file://" + (scratch / "profile").string(), "--headless",
         "--norestore", "--convert-to", format, "--outdir", (scratch / folder).string(), file.string()},
        {.environment = {{"HOME", (scratch / "home").string()}}, .seconds = 120});
    // LibreOffice names its output after the input's stem: floor.xlsx converted to ods in folder
    // ods becomes ods/floor.ods.
    const fs::path out = scratch / folder / (file.stem().string() + "." + format);
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void. The
    // path is returned even after a failure, and the caller's read of it then fails too.
    EXPECT_EQ(ran.status, 0) << ran.err;
    // Checked besides the status, since an exit status of 0 does not by itself show that a file
    // was written.
    EXPECT_TRUE(fs::exists(out)) << ran.out << ran.err;
    return out.string();
}

TEST(ImportSpreadsheets, RandomFloorsByOpenpyxlAndPythonCsv)
{
    test::ScratchFolder scratch;
    for (unsigned seed = 11; seed <= 13; ++seed) {
        const Project floor = floorOf(seed, 30);
        const nlohmann::json rows = {{"members", rowsJson(sheetRows(floor, SheetKind::members))},
                                     {"looseBars", rowsJson(sheetRows(floor, SheetKind::looseBars))}};
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before Python opens it. Each seed overwrites the last one's rows.
        std::ofstream(scratch / "rows.json") << rows.dump();
        const test::Ran ran = test::runProgram({"/usr/bin/python3", VEK_SOURCE_DIR "/tests/import/write_sheets.py",
                                                (scratch / "rows.json").string(), (scratch / "").string()});
        ASSERT_EQ(ran.status, 0) << ran.err;
        std::string why;
        const std::optional<Project> xlsx = imported((scratch / "openpyxl.xlsx").string(), settingsOf(floor), why);
        ASSERT_TRUE(xlsx) << why;
        // Comparing the written text covers everything writeProject puts out, order included. What
        // the sheets do not carry has to come from the settings passed to the import.
        EXPECT_EQ(writeProject(*xlsx), writeProject(floor)) << "seed " << seed;
        for (const char* dialect : {"comma", "semicolon"}) {
            const std::optional<Project> csv = importedPair(
                (scratch / ("members-" + std::string(dialect) + ".csv")).string(),
                (scratch / ("loose-" + std::string(dialect) + ".csv")).string(), settingsOf(floor), why);
            ASSERT_TRUE(csv) << dialect << ": " << why;
            EXPECT_EQ(writeProject(*csv), writeProject(floor)) << "seed " << seed << " " << dialect;
        }
    }
}

TEST(ImportSpreadsheets, WorkbookRoundTripThroughLibreOffice)
{
    if (!haveSoffice()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    test::ScratchFolder scratch;
    const Project floor = floorOf(21, 40);
    const ScheduleResult scheduled = makeSchedule(floor);
    ASSERT_TRUE(scheduled.schedule) << scheduled.error;
    const fs::path workbook = scratch / "floor.xlsx";
    // An empty string means the workbook was written; anything else is the error, which the
    // assertion prints.
    ASSERT_EQ(writeScheduleWorkbook(*scheduled.schedule, workbook.string(), &floor), "");

    std::string why;
    // Vek's own file is imported before LibreOffice touches it, so a fault in writing or reading
    // it shows here and is not mistaken for one of the conversion.
    const std::optional<Project> own = imported(workbook.string(), settingsOf(floor), why);
    ASSERT_TRUE(own) << why;
    EXPECT_EQ(writeProject(*own), writeProject(floor));

    // Saved by LibreOffice as ods, and that ods saved again as xlsx.
    const std::string ods = convert(scratch, workbook, "ods", "ods");
    // Each format goes to a folder of its own, so this floor.xlsx does not overwrite the workbook
    // the test began with.
    const std::string xlsx = convert(scratch, ods, "xlsx", "xlsx");
    for (const std::string& path : {ods, xlsx}) {
        const std::optional<Project> back = imported(path, settingsOf(floor), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(writeProject(*back), writeProject(floor)) << path;
    }
}

TEST(ImportSpreadsheets, StoredValuesNotDisplayFormulasCachedDatesRefused)
{
    if (!haveSoffice()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    test::ScratchFolder scratch;
    // openpyxl writes formulas without a cached value; LibreOffice saves them with one.
    const std::string script =
        "import datetime, openpyxl, sys\n"
        "b = openpyxl.Workbook(); s = b.active; s.title = 'Notes'\n"
        "m = b.create_sheet('Members')\n"
        "m.append(['member', 'detail', 'L1 (m)', 'X1', 'X2', 'splice', 'bottom'])\n"
        "m.append(['B1', 1, 4.55, 30, 30, 100, '2\\u00d816'])\n"
        "m.append(['B2', 1, '=2.25*2', 30, 30, 100, None])\n"
        "m['D3'].number_format = '0.0'\n"
        "m.append(['B3', 1, datetime.date(2024, 3, 1), 30, 30, 100, None])\n"
        "m.append([datetime.date(2024, 1, 2), 1, 4, 30, 30, 100, None])\n"
        "o = b.create_sheet('Other'); o.append(['member', 'detail', 'L1', 'X1', 'X2', 'splice']);"
        " o.append(['Z9', 1, 400, 30, 30, 100])\n"
        "b.save(sys.argv[1])\n";
    std::ofstream(scratch / "make.py") << script;
    const fs::path made = scratch / "made.xlsx";
    const test::Ran ran = test::runProgram({"/usr/bin/python3", (scratch / "make.py").string(), made.string()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    // A braced list is evaluated left to right, so the two conversions run one after the other,
    // both from the same made.xlsx.
    for (const std::string& path : {convert(scratch, made, "ods", "ods"), convert(scratch, made, "xlsx", "xlsx")}) {
        const BookRead read = readBook(path);
        ASSERT_EQ(read.error, "") << path;
        // The workbook has three sheets, with Notes first, yet a read that names no sheet gives
        // Members alone.
        ASSERT_EQ(read.sheets.size(), 1u);
        EXPECT_EQ(read.sheets[0].name, "Members");
        const Imported i = importSheets(read.sheets, {});
        // Rows count from 1 with the header included, so B3 is row 4 and the member named by a
        // date is row 5. A spreadsheet stores a date as a serial number: unless the cell's format
        // were looked at, 1 March 2024 would pass as a length of 45352.
        ASSERT_EQ(i.faults.size(), 2u) << path;
        EXPECT_EQ(i.faults[0], "row 4, column C (L1 (m)): \"2024-03-01\" is a date, not a length") << path;
        EXPECT_EQ(i.faults[1], "row 5, column A (member): \"2024-01-02\" is a date, not a name") << path;
        // Naming a sheet reads that one, so Z9 comes from Other and the faults of Members do not
        // appear.
        const BookRead other = readBook(path, {"Other"});
        const Imported z = importSheets(other.sheets, {});
        ASSERT_TRUE(z.faults.empty()) << path;
        EXPECT_EQ(z.members.at(0).name, "Z9");
    }
    // Without the two faulty rows: 4.55 m is 455 cm, the formula's cached 4.5 m is 450.
    const std::string fixed =
        "import openpyxl, sys\nb = openpyxl.load_workbook(sys.argv[1])\n"
        "b['Members'].delete_rows(4, 2)\nb.save(sys.argv[1])\n";
    std::ofstream(scratch / "fix.py") << fixed;
    // Deletes two rows from row 4 on and saves over made.xlsx. openpyxl again leaves the formula
    // without a cached value, so the file has to go through LibreOffice once more before it is
    // imported.
    ASSERT_EQ(test::runProgram({"/usr/bin/python3", (scratch / "fix.py").string(), made.string()}).status, 0);
    const std::string ods = convert(scratch, made, "ods", "fixed");
    const Imported i = importSheets(readBook(ods).sheets, {});
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(i.faults.empty()) << i.faults.front();
    // Compared as text, so a rounding tail from turning metres into centimetres would fail.
    EXPECT_EQ(i.members.at(0).texts.spans, (std::vector<std::string>{"455"}));
    EXPECT_EQ(i.members.at(1).texts.spans, (std::vector<std::string>{"450"}));
    EXPECT_EQ(i.members.at(0).barsOf(Role::bottom), (BarSet{2, 16}));
}

// A formula the file stores no value of (openpyxl writes them so) is said by its
// cell in any column, never read as an empty cell; one with its value stored is
// that value, in xlsx and in ods.
TEST(ImportSpreadsheets, FormulasWithoutStoredValuesNamedByCell)
{
    // Python alone makes all three files, the ods from hand-written XML, so this test runs without
    // LibreOffice.
    test::ScratchFolder scratch;
    const std::string script =
        "import openpyxl, sys, zipfile\n"
        "b = openpyxl.Workbook(); m = b.active; m.title = 'Members'\n"
        "m.append(['member', 'detail', 'L1', 'X1', 'X2', 'splice', 'bottom'])\n"
        "m.append(['B1', 1, '=4*100', 30, 30, 100, '2\\u00d816'])\n"
        "m.append(['=HYPERLINK(\"http://x\",\"B2\")', 1, 400, 30, 30, 100, None])\n"
        "m.append(['B3', '=0+1', 400, 30, 30, 100, '=\"2\\u00d816\"'])\n"
        "b.save(sys.argv[1] + '/book.xlsx')\n"
        "z = zipfile.ZipFile(sys.argv[1] + '/book.xlsx')\n"
        "parts = {n: z.read(n) for n in z.namelist()}\n"
        "sheet = 'xl/worksheets/sheet1.xml'\n"
        "parts[sheet] = parts[sheet].replace(b'<f>4*100</f><v></v>', b'<f>4*100</f><v>400</v>')\n"
        "with zipfile.ZipFile(sys.argv[1] + '/stored.xlsx', 'w') as out:\n"
        "    for n, data in parts.items(): out.writestr(n, data)\n"
        "cell = lambda inner: '<table:table-cell ' + inner + '</table:table-cell>'\n"
        "text = lambda t: cell('office:value-type=\"string\"><text:p>' + t + '</text:p>')\n"
        "row = lambda *cells: '<table:table-row>' + ''.join(cells) + '</table:table-row>'\n"
        "number = lambda v: cell('office:value-type=\"float\" office:value=\"' + v + '\">')\n"
        "content = ('<?xml version=\"1.0\"?><office:document-content"
        " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Members\">'"
        " + row(*[text(h) for h in ('member', 'detail', 'L1', 'X1', 'X2', 'splice')])"
        " + row(text('B1'), number('1'), cell('table:formula=\"of:=4*100\" office:value-type=\"float\""
        " office:value=\"400\">'), number('30'), number('30'), number('100'))"
        " + row(text('B2'), cell('table:formula=\"of:=0+1\">'), number('400'), number('30'), number('30'),"
        " number('100'))"
        " + '</table:table></office:spreadsheet></office:body></office:document-content>')\n"
        "with zipfile.ZipFile(sys.argv[1] + '/book.ods', 'w') as out:\n"
        "    out.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet')\n"
        "    out.writestr('content.xml', content)\n";
    std::ofstream(scratch / "make.py") << script;
    const test::Ran ran = test::runProgram(
        {"/usr/bin/python3", (scratch / "make.py").string(), (scratch / "").string()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::string said =
        ": the cell holds a formula with no stored value: open and save the file in a spreadsheet program so it "
        "stores the values";
    // Listed row by row and left to right within a row, as the whole list is compared in order;
    // row 4 has two.
    const std::vector<std::string> faults = {
        "row 2, column C (L1)" + said,
        "row 3, column A (member)" + said,
        "row 4, column B (detail)" + said,
        "row 4, column G (bottom)" + said,
    };
    const Imported book = importSheets(readBook((scratch / "book.xlsx").string()).sheets, {});
    EXPECT_EQ(book.faults, faults);
    // With the value of C2's formula stored, that value is taken.
    const Imported stored = importSheets(readBook((scratch / "stored.xlsx").string()).sheets, {});
    // Only the fault of C2 drops out. The script's byte replacement does nothing if openpyxl
    // writes that cell differently, and this check then fails because the first fault is still
    // there.
    EXPECT_EQ(stored.faults, std::vector<std::string>(faults.begin() + 1, faults.end()));
    const BookRead ods = readBook((scratch / "book.ods").string());
    ASSERT_EQ(ods.error, "");
    ASSERT_EQ(ods.sheets.at(0).rows.size(), 3u);
    // Indices count from 0, so this is row 2, column C. The cell has a formula and a value
    // attribute but no text paragraph, so the 400 can only come from the attribute.
    EXPECT_EQ(ods.sheets[0].rows[1][2], (Cell{Cell::Kind::number, "400"}));
    EXPECT_EQ(importSheets(ods.sheets, {}).faults, std::vector<std::string>{"row 3, column B (detail)" + said});
}

}  // namespace
}  // namespace vek::import
