// The importer: the sheet's columns and units, every fault named by row and
// column with nothing taken, CSV in each dialect and encoding, and random
// floors written as CSV read back to exactly their members.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/number_text.h"
#include "import/import.h"
#include "project/member_rules.h"
#include "plain_floor.h"
#include "scratch_folder.h"

namespace vek::import {
namespace {

// Takes CSV text through the importer's two steps, readBookBytes from bytes to grids and
// importSheets from grids to members and loose bars, and checks values, faults and warnings.
// fromCsv runs both steps and puts the reader's warnings before the importer's; it expects the
// reading to succeed, so tests of unreadable input call the reader directly. Tests assert that
// there are no faults before they index members, because a faulty sheet yields none. The round
// trips start from a project instead: sheetRows makes rows of it, these become CSV text, and
// withImported builds the project to compare.
Imported fromCsv(const std::string& csv, const Project& into = {}, Encoding e = Encoding::automatic)
{
    BookRead read = readBookBytes(csv, ReadOptions{{}, e});
    EXPECT_EQ(read.error, "");
    Imported out = importSheets(read.sheets, into);
    out.warnings.insert(out.warnings.begin(), read.warnings.begin(), read.warnings.end());
    return out;
}

// Ends each fault with a line break, so a whole report compares as one string, order included. An
// empty result means no faults, and a failed check prints the messages themselves.
std::string faults(const Imported& i)
{
    std::string all;
    for (const std::string& f : i.faults) all += f + "\n";
    return all;
}

TEST(ImportSheet, ColumnsByAliasUnitsMovedInDecimal)
{
    // Headings in any case, with spaces, dots, hyphens and underscores; a unit
    // moves the decimal point, never multiplying doubles.
    const Imported i = fromCsv(
        "Beam,No. of members,DETAIL,span_1 (m),Span-2 (m),X1 (mm),x2 (mm),X3 (mm),Splice,h,Bottom,Span Top,colour\n"
        "B1,3,1,4.55,1.15,250,300.5,250,100,,2\xC3\x98"
        "16,3 T 20,red\n");
    ASSERT_EQ(faults(i), "");
    ASSERT_EQ(i.members.size(), 1u);
    const Member& m = i.members[0];
    EXPECT_EQ(m.name, "B1");
    EXPECT_EQ(m.count, 3);
    // Metres to centimetres moves the point two places to the right: 4.55 gives 455 and 1.15 gives
    // 115.
    EXPECT_EQ(m.texts.spans, (std::vector<std::string>{"455", "115"}));
    // Millimetres move it one place to the left: 250 gives 25 and 300.5 gives 30.05. Units belong
    // to their own column, so metres and millimetres mix in one row.
    EXPECT_EQ(m.texts.supports, (std::vector<std::string>{"25", "30.05", "25"}));
    // The heading h is taken as the depth. Its empty cell stays an empty text and is no fault for
    // this member.
    EXPECT_EQ(m.texts.depth, "");
    EXPECT_EQ(m.barsOf(Role::bottom), (BarSet{2, 16}));
    EXPECT_EQ(m.barsOf(Role::spanTop), (BarSet{3, 20}));
    // The sheet has no column for these bars, so the set is absent, not a set of zero bars.
    EXPECT_FALSE(m.barsOf(Role::support));
    // A heading the importer does not know costs a warning and not a fault, and the member is
    // still taken.
    ASSERT_EQ(i.warnings.size(), 1u);
    EXPECT_EQ(i.warnings[0], "column M (colour) is not a column Vek reads: left out");
}

TEST(ImportSheet, BarsAsTheTradeWritesThem)
{
    // The escapes are the UTF-8 bytes of Ø, ø, the diameter sign, and capital and small phi. The
    // literals are broken before 16 so that its digits do not become part of the hex escape.
    for (const char* bars : {"2\xC3\x98"
                             "16",
                             "2 \xC3\xB8 16",
                             "2\xE2\x8C\x80"
                             "16",
                             "2\xCE\xA6"
                             "16",
                             "2\xCF\x86"
                             "16",
                             "2T16", "2 H 16", "2x16", "2X16"}) {
        const Imported i = fromCsv(std::string("member,detail,L1,X1,X2,splice,bottom\nB1,1,400,30,30,100,\"") + bars +
                                   "\"\n");
        ASSERT_EQ(faults(i), "") << bars;
        EXPECT_EQ(i.members[0].barsOf(Role::bottom), (BarSet{2, 16})) << bars;
    }
}

TEST(ImportSheet, LinksAsTheProjectFileKeysThem)
{
    // The row of B2 stops after the width; the columns it does not reach count as empty.
    const Imported i = fromCsv(
        "member,detail,L1,X1,X2,splice,depth,link \xC3\x98,width,cover,link spacing,end zone,end spacing,hook,legs,"
        "inner width,first at,hook length (mm)\n"
        "B1,4,500,30,30,100,60,10,40,3.5,25,80,12.5,90,4,15,6,120\n"
        "B2,4,500,30,30,100,60,,40\n");
    ASSERT_EQ(faults(i), "");
    ASSERT_EQ(i.members.size(), 2u);
    Links want;
    want.diameter = 10;
    want.width = 40;
    want.cover = 3.5;
    want.spacing = 25;
    // Two columns, end zone and end spacing, fill this one value.
    want.endZone = LinkZone{80, 12.5};
    want.hook = 90;
    want.legs = 4;
    want.innerWidth = 15;
    want.firstAt = 6;
    // The hook length stays in millimetres, unlike the lengths that are turned into centimetres.
    want.hookLength = 120;
    EXPECT_EQ(i.members[0].links, want);
    EXPECT_FALSE(i.members[1].links);  // link Ø empty: no links, and the width said as left out
    ASSERT_EQ(i.warnings.size(), 1u);
    EXPECT_NE(i.warnings[0].find("row 3: the links' values are left out"), std::string::npos);
}

TEST(ImportSheet, ShiftedDecimalsAreShortest)
{
    // Moving the point in the text keeps the digits exact: 1.15 * 100 in doubles gives
    // 114.99999999999999, not 115. Exponents are worked in as well, so 1.5E-1 m is 0.15 m and
    // gives 15. Needless zeros go at both ends, as in 007.50, and a heading without a unit means
    // centimetres.
    const struct {
        const char* cell;
        const char* unit;
        const char* cm;
    } cases[] = {
        {"4.55", "(m)", "455"},  {"1.15", "(m)", "115"},    {"0.005", "(m)", "0.5"}, {"450", "", "450"},
        {"450.0", "", "450"},    {"007.50", "", "7.5"},     {"5", "(mm)", "0.5"},    {"1e2", "(m)", "10000"},
        {"1.5E-1", "(m)", "15"}, {"-2.5", "(mm)", "-0.25"}, {"0", "(m)", "0"},
    };
    for (const auto& c : cases) {
        const Imported i = fromCsv(std::string("member,detail,L1 ") + c.unit + ",X1,X2,splice\nB1,1," + c.cell +
                                   ",30,30,100\n");
        ASSERT_EQ(faults(i), "") << c.cell;
        EXPECT_EQ(i.members[0].texts.spans[0], c.cm) << c.cell << " " << c.unit;
    }
}

// One sheet with one fault of every kind: each is named, and nothing is taken.
TEST(ImportFaults, EveryFaultNamedByRowAndColumnNothingTaken)
{
    // The project holds OLD only so that row 6 of the sheet has a name to collide with.
    Project into;
    into.members.push_back(newMember(BeamTexts::defaults(1), 1, "OLD"));
    const Imported i = fromCsv(
        "member,count,detail,L1,L2,L3,X1,X2,X3,X4,splice,depth,bottom,bent,link \xC3\x98,width\n"
        "B1,1,1,400,,400,30,30,30,30,100,,2\xC3\x98"
        "16,,,\n"
        "B2,0,7,\"4,5.0\",,,30,30,,,100,,,,,\n"
        "B3,2,1,400,,,30,,,,100,,2\xC3\x98"
        "15,1\xC3\x98"
        "16,,\n"
        "B1,1,4,400,,,30,30,,,100,,,,,\n"
        "OLD,1,2,400,,,30,30,30,,100,,,,8,30\n"
        ",1,1,400,,,30,30,,,100,,,,,\n"
        "\"B\x07\",1,1,400,,,30,30,,,,,two,,,\n",
        into);
    // Rows are counted with the heading as row 1, and the faults come by row, then by column. A
    // cell that cannot be read is given by its column and heading; a broken rule, often between
    // several cells, by its cell address. Row 5 is refused for repeating B1 although row 2, which
    // has that name first, is itself faulty.
    EXPECT_EQ(faults(i),
              "row 2 (E2): L2 is empty, but L3 is given: the spans have no gap\n"
              "row 3, column B (count): \"0\" is not a whole number from 1 to 9999\n"
              "row 3, column C (detail): \"7\" is not a whole number from 1 to 6\n"
              "row 3, column D (L1): \"4,5.0\" is not a length\n"
              "row 4 (H4): X2 is empty: 1 span need 2 supports\n"
              "row 4, column M (bottom): \"2\xC3\x98"
              "15\": 15 is not a bar diameter\n"
              "row 4 (N4): detail 1 has no bent bars\n"
              "row 5 (A5): \"B1\" names another member in row 2 too\n"
              "row 5 (L5): detail 4 needs a depth\n"
              "row 6 (A6): \"OLD\" names a member of the project already\n"
              "row 6 (I6): X3 is given, but 1 span has 2 supports\n"
              "row 6 (L6): the depth must be given: the links are bent to the section's depth\n"
              "row 7 (A7): the member's name must not be empty\n"
              "row 8 (A8): the member's name \"B\\x07\" holds the control character U+0007; names and marks are "
              "plain text\n"
              "row 8 (K8): the splice must be given\n"
              "row 8, column M (bottom): \"two\" is not bars: a count and a diameter, as \"2\xC3\x98"
              "16\"\n");
    EXPECT_TRUE(i.members.empty());
    EXPECT_TRUE(i.looseBars.empty());
}

TEST(ImportFaults, SheetWithoutItsColumnsListsThoseItHas)
{
    // Missing columns make a single fault that names them together, with no further fault for the
    // rows below. The heading name is accepted for member, so it is not among those missing.
    const Imported i = fromCsv("name;L1;X1;X2;colour\nB1;400;30;30;red\n");
    ASSERT_EQ(i.faults.size(), 1u);
    EXPECT_EQ(i.faults[0], "the sheet of members has no column detail, splice (its columns: name, L1, X1, X2, colour)");
    // Both faults lie in the headings, so they carry a column but no row.
    const Imported units = fromCsv("member,detail (m),L1,X1,X2,splice,hook length (cm)\nB1,1,400,30,30,100,\n");
    EXPECT_EQ(faults(units),
              "column B (detail (m)): detail takes no unit\n"
              "column G (hook length (cm)): hook length is whole mm; its unit can only be (mm)\n");
}

TEST(ImportFaults, FormulaTextIsTextControlCharactersRefused)
{
    // Within a quoted field a doubled quote stands for one quote. A text that begins with = or @
    // is kept as the member's name, character for character, since a CSV cell holds only text.
    const Imported i = fromCsv(
        "member,detail,L1,X1,X2,splice\n\"=HYPERLINK(\"\"http://x\"\",\"\"a\"\")\",1,400,30,"
        "30,100\n@SUM(A1),1,400,30,30,100\n");
    ASSERT_EQ(faults(i), "");
    EXPECT_EQ(i.members[0].name, "=HYPERLINK(\"http://x\",\"a\")");
    EXPECT_EQ(i.members[1].name, "@SUM(A1)");
}

// A length beyond any beam's is taken, as the project file takes it, and said
// with the unit the column was read in: a cell typed in the wrong unit.
TEST(ImportWarnings, LengthBeyondAnyBeamSaidWithTheColumnsUnit)
{
    // Each row begins after member and detail, so its first value is in column C. The limits are
    // 50 m for a span, 10 m for a support or a splice and 5 m for a depth. The last case sits
    // exactly on all four and expects no warning: only a greater value is reported.
    const struct {
        const char* header;
        const char* row;
        const char* warning;  // none: empty
    } cases[] = {
        {"L1 (m),X1,X2,splice,depth", "450,30,30,100,",
         "row 2, column C (L1 (m)): \"450\" in m is a clear span of 450 m, more than a beam's can plausibly be "
         "(over 50 m): is the column's unit right?"},
        {"L1,X1 (mm),X2,splice,depth", "400,12000,30,100,",
         "row 2, column D (X1 (mm)): \"12000\" in mm is a support of 12 m, more than a beam's can plausibly be "
         "(over 10 m): is the column's unit right?"},
        {"L1,X1,X2,splice,depth", "400,30,30,1500,",
         "row 2, column F (splice): \"1500\" in cm (the heading gives no unit) is a splice of 15 m, more than a "
         "beam's can plausibly be (over 10 m): is the column's unit right?"},
        {"L1,X1,X2,splice,depth (m)", "400,30,30,100,5.5",
         "row 2, column G (depth (m)): \"5.5\" in m is a depth of 5.5 m, more than a beam's can plausibly be "
         "(over 5 m): is the column's unit right?"},
        {"L1 (m),X1 (m),X2,splice (m),depth (m)", "50,10,30,10,5", ""},
    };
    for (const auto& c : cases) {
        const Imported i = fromCsv(std::string("member,detail,") + c.header + "\nB1,1," + c.row + "\n");
        ASSERT_EQ(faults(i), "") << c.header;
        ASSERT_EQ(i.members.size(), 1u) << c.header;
        std::string said;
        // Joined without a separator, so that a second, unexpected warning breaks the comparison
        // too.
        for (const std::string& w : i.warnings) said += w;
        EXPECT_EQ(said, c.warning) << c.header;
    }
    // The warning leaves the value as typed: 450 m is still taken, as 45000 cm.
    const Imported i = fromCsv("member,detail,L1 (m),X1,X2,splice\nB1,1,450,30,30,100\n");
    EXPECT_EQ(i.members.at(0).texts.spans, (std::vector<std::string>{"45000"}));
}

TEST(ImportLoose, LooseBarsBesideMembers)
{
    BookRead members = readBookBytes("member,detail,L1,X1,X2,splice\nB1,1,400,30,30,100\n");
    // A diameter cell may carry the sign itself, as L1 does, or be a bare number. L2 fails on its
    // diameter of 15. L3 fails because 1.805 m is 180.5 cm and a loose bar needs whole
    // centimetres.
    BookRead loose = readBookBytes(
        "Mark,\xC3\x98,Qty,Length (m)\nL1,\xC3\x98"
        "8,40,1.8\nL2,15,1,2\nL3,8,2,1.805\n");
    std::vector<Grid> sheets = {members.sheets[0], loose.sheets[0]};
    Imported i = importSheets(sheets, {});
    EXPECT_EQ(faults(i),
              "row 3, column B (\xC3\x98): \"15\" is not a bar diameter\n"
              "row 4, column D (Length (m)): \"1.805\" is not a whole number of cm from 1 to 100000\n");
    // Keeps the heading and L1 and drops the two faulty rows, so the same sheets now import.
    sheets[1].rows.resize(2);
    i = importSheets(sheets, {});
    ASSERT_EQ(faults(i), "");
    // The length is a whole number of centimetres here, so 1.8 m is 180.
    EXPECT_EQ(i.looseBars, (std::vector<LooseBar>{{"L1", 8, 40, 180}}));
    EXPECT_EQ(i.members.size(), 1u);
}

TEST(ImportCsv, DialectsQuotesAndEncodings)
{
    // Semicolons with decimal commas; tabs; quoted separators, quotes and line
    // breaks, the rows counted as a spreadsheet shows them.
    const std::string header = "member;detail;L1;X1;X2;splice\n";
    // The comma is the decimal sign in this file, so 4,5 is read and 4.5 is refused. The line
    // break inside the quotes does not start a new row, so both faults of that record are in row
    // 3.
    Imported i = fromCsv(header + "\"B;1\";1;4,5;30;30;100\n\"two\nlines\";1;4.5;30;30;100\n");
    EXPECT_EQ(faults(i),
              "row 3 (A3): the member's name \"two\\x0Alines\" holds the control character U+000A; "
              "names and marks are plain text\n"
              "row 3, column C (L1): \"4.5\" is not a length\n");
    i = fromCsv(header + "\"B;1\";1;4,5;30;30;100\n\"say \"\"x\"\"\";1;450;30;30;100\n");
    ASSERT_EQ(faults(i), "");
    EXPECT_EQ(i.members[0].name, "B;1");
    // The decimal comma is stored as a point, whichever way the sheet wrote it.
    EXPECT_EQ(i.members[0].texts.spans[0], "4.5");
    EXPECT_EQ(i.members[1].name, "say \"x\"");
    // With tabs as separators the comma in B,1 is ordinary text. The lines end in CR LF, and the
    // CR must not stick to the last field, or 100 would not be read as a length.
    i = fromCsv("member\tdetail\tL1\tX1\tX2\tsplice\r\nB,1\t1\t4.5\t30\t30\t100\r\n");
    ASSERT_EQ(faults(i), "");
    EXPECT_EQ(i.members[0].name, "B,1");

    // UTF-8 with its byte-order mark; code page 1252 by default, said; 1254 when chosen.
    i = fromCsv("\xEF\xBB\xBFmember,detail,L1,X1,X2,splice\nM\xC3\xBCller,1,400,30,30,100\n");
    // Were the byte-order mark left on the first heading, the member column would not be found and
    // a fault would show here.
    ASSERT_EQ(faults(i), "");
    EXPECT_EQ(i.members[0].name, "M\xC3\xBCller");
    EXPECT_TRUE(i.warnings.empty());
    // 0xFC followed by a plain letter cannot be UTF-8, so the automatic choice falls back to code
    // page 1252, where it is ü. The name is stored as UTF-8 all the same.
    i = fromCsv("member,detail,L1,X1,X2,splice\nM\xFCller,1,400,30,30,100\n");
    EXPECT_EQ(i.members.at(0).name, "M\xC3\xBCller");
    ASSERT_EQ(i.warnings.size(), 1u);
    EXPECT_EQ(i.warnings[0], "the file is not UTF-8: read as Windows code page 1252 (choose another with --encoding)");
    // These bytes are letters in code page 1252 too, but other ones, so the reader cannot tell the
    // two apart and the caller must choose.
    i = fromCsv("member,detail,L1,X1,X2,splice\n\xDEi\xFE,1,400,30,30,100\n", {}, Encoding::cp1254);
    EXPECT_EQ(i.members.at(0).name, "\xC5\x9Ei\xC5\x9F");  // Şiş
    i = fromCsv("member,detail,L1,X1,X2,splice\n\xC7\xC8,1,400,30,30,100\n", {}, Encoding::cp1256);
    EXPECT_EQ(i.members.at(0).name, "\xD8\xA7\xD8\xA8");  // alef, beh

    // Bytes are counted from 1: the heading and its line break take 7, M is the 8th and 0xFC the
    // 9th.
    EXPECT_EQ(readBookBytes("member\nM\xFC\n", {{}, Encoding::utf8}).error, "is not UTF-8 text (byte 0xFC at byte 9)");
    // The open quote swallows the rest of the text, line breaks included, so the message points to
    // where the field began and not to where the text ended.
    EXPECT_EQ(readBookBytes("a,\"b\nc\n").error,
              "row 1, column B: a quoted field that never ends (its closing quote "
              "is missing)");
    EXPECT_EQ(readBookBytes("member,\x81\n", {{}, Encoding::cp1252}).error,
              "is not text of Windows code page 1252 (byte 0x81 at byte 8 is no character of it)");
}

TEST(ImportFiles, WhatIsNoSheetIsRefusedAsTheProjectReaderRefuses)
{
    test::ScratchFolder dir;
    EXPECT_EQ(readBook((dir / "none.csv").string()).error, "cannot be read (No such file or directory)");
    EXPECT_EQ(readBook((dir / ".").string()).error, "not a regular file (a directory)");
    EXPECT_EQ(readBookBytes(std::string("PK\x03\x04garbage", 11)).error, "is a zip archive cut short");
    // The length is given because the text ends in two NUL bytes, which a plain C string would
    // lose. The literal is broken after \x7f because the E that follows is a hex digit.
    EXPECT_EQ(readBookBytes(std::string("\x7f"
                                        "ELF\x02\x01\x01\0\0",
                                        9))
                  .error,
              "is not a CSV, xlsx or ods file (it holds NUL bytes)");
    std::string rows = "member\n";
    // With the heading this makes kMaxRows + 1 rows, just one over the limit.
    for (std::size_t r = 0; r < kMaxRows; ++r) rows += "B\n";
    EXPECT_EQ(readBookBytes(rows).error, "holds more than 100,000 rows");
}

// A floor with every box a plain number in its shortest text, as the
// workbook and CSV give it back.
Project shortestFloor(unsigned seed, int members)
{
    // Members 0, 1 and 2 are used by index, so the floor needs at least three.
    Project p = plainFloor(seed, members);
    EXPECT_FALSE(linkFault(p.members[0], defaultStandard()));
    // The names hold both dialects' separators, quotes and a leading =, so that quoting is tested
    // along with the numbers.
    p.members[1].name = "=HYPERLINK(\"x\";\"y\")";
    p.members[2].name = "B \"quoted\", with; separators";
    p.looseBars = {{"L1", 8, 40, 180}, {"L 2", 25, 3, 1200}};
    return p;
}

// The rows as a spreadsheet in a decimal-comma locale saves them.
std::string semicolonCsv(const SheetRows& rows)
{
    // Written here by hand and not through csvText, so the reader is also tried on text that the
    // program's own writer did not make.
    std::string out;
    for (const auto& row : rows.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) out += ';';
            std::string t = row[c].number ? shortestText(*row[c].number) : row[c].text;
            // Only number cells change their point to a comma; a point in a name must survive.
            if (row[c].number) std::replace(t.begin(), t.end(), '.', ',');
            // A comma needs no quotes in this dialect, so 4,5 stays bare, while a name with a
            // semicolon, a quote or a line break is wrapped.
            if (t.find_first_of(";\"\n") != std::string::npos) {
                std::string q = "\"";
                // Appends the character and, if it is a quote, a second one: say "x" becomes "say
                // ""x""" once the outer quotes are on.
                for (char ch : t) (q += ch) += ch == '"' ? "\"" : "";
                t = q + "\"";
            }
            out += t;
        }
        out += "\n";
    }
    return out;
}

TEST(ImportRoundTrip, RandomFloorsAsCsvInBothDialects)
{
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const Project floor = shortestFloor(seed, 40);
        for (bool semicolons : {false, true}) {
            const SheetRows members = sheetRows(floor, SheetKind::members);
            const SheetRows loose = sheetRows(floor, SheetKind::looseBars);
            // Every box of this floor is a plain number, so none may be reported as changed in
            // writing.
            EXPECT_TRUE(members.warnings.empty());
            std::vector<Grid> sheets;
            for (const SheetRows* rows : {&members, &loose}) {
                const BookRead read = readBookBytes(semicolons ? semicolonCsv(*rows) : csvText(*rows));
                ASSERT_EQ(read.error, "");
                sheets.push_back(read.sheets.at(0));
            }
            // The import goes into the floor's settings alone. Into the floor itself, each name
            // would collide with the member it came from.
            const Imported i = importSheets(sheets, settingsOf(floor));
            ASSERT_EQ(faults(i), "") << "seed " << seed;
            std::string fault;
            const std::optional<Project> back = withImported(settingsOf(floor), i, fault);
            ASSERT_TRUE(back) << fault;
            // Comparing the written project files covers settings, members and loose bars at once.
            EXPECT_EQ(writeProject(*back), writeProject(floor)) << "seed " << seed << (semicolons ? " ;" : " ,");
        }
    }
}

TEST(ImportRoundTrip, ABoxNotAPlainNumberIsWrittenAsItsValueAndSaid)
{
    Project p;
    p.members.push_back(newMember(BeamTexts::defaults(2), 1, "B1"));
    // A box with letters after its number still has a value, 450, and it is this value that goes
    // to the sheet.
    p.members[0].texts.spans[1] = "450abc";
    const SheetRows rows = sheetRows(p, SheetKind::members);
    ASSERT_EQ(rows.warnings.size(), 1u);
    EXPECT_EQ(rows.warnings[0], "member B1: L2 '450abc' is not a plain number: written as its value, 450");
    // Row 0 holds the headings, so row 1 is the member, and index 4 is its L2.
    EXPECT_EQ(rows.rows.at(1).at(4).number, 450.0);
    const Imported i = importSheets(readBookBytes(csvText(rows)).sheets, {});
    ASSERT_EQ(faults(i), "");
    // The box comes back as 450 without its letters, which is the loss the warning announced. The
    // 400 is the untouched default of the first span.
    EXPECT_EQ(i.members.at(0).texts.spans, (std::vector<std::string>{"400", "450"}));
}

TEST(ImportWindowRules, CollisionsSkippedOrRenamed)
{
    // B1 (2) is there so that the first number a renamed B1 could take is already in use.
    Project into;
    into.members.push_back(newMember(BeamTexts::defaults(1), 1, "B1"));
    into.members.push_back(newMember(BeamTexts::defaults(1), 1, "B1 (2)"));
    const BookRead read = readBookBytes("member,detail,L1,X1,X2,splice\nB1,1,400,30,30,100\nB2,1,400,30,30,100\n");
    // Only names that the sheet shares with the project are listed; B2 is new and stays out.
    EXPECT_EQ(collidingNames(read.sheets, into), (std::vector<std::string>{"B1"}));
    // Skipping leaves the colliding row out and takes the rest, where the default would make it a
    // fault and take nothing.
    Imported skip = importSheets(read.sheets, into, Collisions::skip);
    ASSERT_EQ(faults(skip), "");
    ASSERT_EQ(skip.members.size(), 1u);
    EXPECT_EQ(skip.members[0].name, "B2");
    Imported rename = importSheets(read.sheets, into, Collisions::rename);
    ASSERT_EQ(faults(rename), "");
    ASSERT_EQ(rename.members.size(), 2u);
    // B1 and B1 (2) are both taken, so the incoming B1 becomes B1 (3).
    EXPECT_EQ(rename.members[0].name, "B1 (3)");
    // Gives each member's row in the sheet, in the order of members and with the heading as row 1,
    // so a renamed member can still be traced to its row.
    EXPECT_EQ(rename.memberRows, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace vek::import
