// vek-schedule --import, --into and --import-template as a user runs them.
#include <gtest/gtest.h>

#include <fstream>

#include "import/import.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace vek::import {
namespace {

// Runs the built vek-schedule program as a child process and checks what a user sees of it: the
// exit status, standard output and standard error, which runProgram returns as status, out and
// err. Each test writes its sheets into a scratch folder of its own, imports them and parses the
// resulting project again with readProject, so most checks compare values. Status 0 means the call
// went through, 2 that its arguments were wrong and 3 that a file or its content was refused.
// VEK_BUILD_DIR is joined to the text after it by the compiler, so the build must define it as a
// string literal.
const std::string kSchedule = VEK_BUILD_DIR "/vek-schedule";

TEST(ImportCommandLine, ProjectOfTheSheetOnStandardOutputOrInto)
{
    test::ScratchFolder dir;
    const std::string beams = (dir / "beams.csv").string();
    // Semicolons separate the fields here, so the comma in 4,55 is a decimal comma. The literal is
    // broken before 16 because a hex escape takes in every hex digit after it: \x9816 would be
    // read as one character.
    std::ofstream(beams) << "member;detail;L1 (m);X1;X2;splice;bottom\nC1;1;4,55;30;30;100;2\xC3\x98"
                            "16\n";
    test::Ran ran = test::runProgram({kSchedule, "--import", beams});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const ProjectRead read = readProject(ran.out);
    ASSERT_TRUE(read.project) << read.error;
    // The sheet has no cell for a project name: it comes from the file name, beams.csv without its
    // ending. The stock is not in the sheet either and matches the example project's.
    EXPECT_EQ(read.project->name, "beams");
    EXPECT_EQ(read.project->cutAt, CutAt::trueLength);
    EXPECT_EQ(read.project->stock, exampleProject().stock);
    ASSERT_EQ(read.project->members.size(), 1u);
    // The heading gives metres and the project keeps centimetres, so 4,55 becomes 455.
    EXPECT_EQ(read.project->members[0].texts.spans[0], "455");

    // Into a project: added, the file written over; a second time refused by
    // row, the file left byte for byte, status 3.
    const std::string floor = (dir / "floor.vek").string();
    std::ofstream(floor) << writeProject(exampleProject());
    ran = test::runProgram({kSchedule, "--import", beams, "--into", floor});
    ASSERT_EQ(ran.status, 0) << ran.err;
    // With --into the project goes to the file, so standard output stays empty and the count of
    // what was added goes to standard error.
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "vek-schedule: " + floor + ": 1 member and 0 loose bars imported from " + beams + "\n");
    const std::string after = test::contents(floor);
    const ProjectRead added = readProject(after);
    ASSERT_TRUE(added.project);
    EXPECT_EQ(added.project->members.size(), exampleProject().members.size() + 1);
    EXPECT_EQ(added.project->name, exampleProject().name);
    // Appending keeps C1 in the sheet. The first import has put C1 into the project, so row 2 now
    // collides, and the new row 3 has a length that is no number. Both must be reported in one
    // run, which is why the summary counts 2 problems.
    std::ofstream(beams, std::ios::app) << "C2;1;x;30;30;100;\n";
    ran = test::runProgram({kSchedule, "--import", beams, "--into", floor});
    EXPECT_EQ(ran.status, 3);
    EXPECT_EQ(ran.err, "vek-schedule: " + beams + ": row 2 (A2): \"C1\" names a member of the project already\n" +
                           "vek-schedule: " + beams + ": row 3, column C (L1 (m)): \"x\" is not a length\n" +
                           "vek-schedule: nothing imported: 2 problems in the sheet\n");
    EXPECT_EQ(test::contents(floor), after);
}

TEST(ImportCommandLine, WrongCallsAndRefusedFiles)
{
    test::ScratchFolder dir;
    const std::string beams = (dir / "beams.csv").string();
    std::ofstream(beams) << "member,detail,L1,X1,X2,splice\nB1,1,400,30,30,100\n";
    // The arguments follow the program's own path, which the loop puts in front. Naming the
    // imported sheet as --output counts as a wrong call (2), although both names are valid files,
    // because the output would overwrite what the call reads.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string first;  // the first line of the standard error
    } cases[] = {
        {{"--import", beams, "--format", "json"}, 2, "vek-schedule: --format does not go with --import"},
        {{"--import", beams, "floor.vek"},
         2,
         "vek-schedule: --import takes no project file: give --into PROJECT to add to one"},
        {{"--sheet", "Members", "x.vek"}, 2, "vek-schedule: --sheet goes with --import"},
        {{"--import", beams, "--encoding", "latin1"}, 2, "vek-schedule: --encoding must be 1252, 1254, 1256 or utf-8"},
        {{"--import-template", "xlsx"}, 2, "vek-schedule: --import-template xlsx needs --output FILE"},
        {{"--import", (dir / "none.csv").string()},
         3,
         "vek-schedule: " + (dir / "none.csv").string() + ": cannot be read (No such file or directory)"},
        {{"--import", (dir / ".").string()},
         3,
         "vek-schedule: " + (dir / ".").string() + ": not a regular file (a directory)"},
        {{"--import", beams, "--sheet", "Members"},
         3,
         "vek-schedule: " + beams + ": is a CSV file: it has no sheets to choose by --sheet"},
        {{"--import", beams, "--into", (dir / "none.vek").string()},
         3,
         "vek-schedule: " + (dir / "none.vek").string() + ": cannot be read (No such file or directory)"},
        {{"--import", beams, "--output", beams},
         2,
         "vek-schedule: --output " + beams + " is " + beams + ", which this call reads: give another file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {kSchedule};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::Ran ran = test::runProgram(args);
        EXPECT_EQ(ran.status, c.status) << c.first;
        // If the message has no line break, find gives npos and substr returns the whole text, so
        // one-line and longer messages are compared alike.
        EXPECT_EQ(ran.err.substr(0, ran.err.find('\n')), c.first);
        // A refused call must not print part of a project, since a user may have redirected
        // standard output into a file.
        EXPECT_EQ(ran.out, "");
    }
}

TEST(ImportCommandLine, TemplatesImportToTheirExamples)
{
    test::ScratchFolder dir;
    for (const char* kind : {"csv", "xlsx"}) {
        const std::string sheet = (dir / (std::string("template.") + kind)).string();
        test::Ran ran = test::runProgram({kSchedule, "--import-template", kind, "--output", sheet});
        ASSERT_EQ(ran.status, 0) << ran.err;
        ran = test::runProgram({kSchedule, "--import", sheet});
        ASSERT_EQ(ran.status, 0) << ran.err;
        const ProjectRead read = readProject(ran.out);
        ASSERT_TRUE(read.project);
        const Project want = templateProject();
        EXPECT_EQ(read.project->members, want.members) << kind;
        // Only the xlsx template brings its loose bars back; the CSV one gives members alone. kind
        // is a char pointer, so it is made a string to compare the text and not the address.
        EXPECT_EQ(read.project->looseBars, std::string(kind) == "xlsx" ? want.looseBars : std::vector<LooseBar>{});
    }
}

// The xlsx template as a user fills it in with openpyxl: a span in metres under
// a heading of metres typed in cm is imported and said on the standard error;
// a formula openpyxl stores no value of refuses the sheet, named by its cell.
TEST(ImportCommandLine, TemplateInTheWrongUnitSaidAFormulaWithoutValueRefused)
{
    test::ScratchFolder dir;
    const std::string sheet = (dir / "beams.xlsx").string();
    ASSERT_EQ(test::runProgram({kSchedule, "--import-template", "xlsx", "--output", sheet}).status, 0);
    // Runs Python statements on the workbook, with b as the book and m as its Members sheet, and
    // saves it in place. The path travels as an argument and not inside the script, so it needs no
    // quoting. This needs openpyxl installed for /usr/bin/python3.
    const auto edit = [&](const std::string& python) {
        const test::Ran ran = test::runProgram(
            {"/usr/bin/python3", "-c",
             "import openpyxl, sys\nb = openpyxl.load_workbook(sys.argv[1]); m = b['Members']\n" + python +
                 "\nb.save(sys.argv[1])\n",
             sheet});
        ASSERT_EQ(ran.status, 0) << ran.err;
    };
    // Once the heading says metres, every span in the column is read as metres. D3 and D4
    // therefore get plausible values, 4 and 5.2, so that the 450 in D2 is the one cell warned
    // about.
    edit("m['D1'] = 'L1 (m)'; m['D2'] = 450; m['D3'] = 4; m['D4'] = 5.2");
    test::Ran ran = test::runProgram({kSchedule, "--import", sheet});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "vek-schedule: " + sheet +
                           ": row 2, column D (L1 (m)): \"450\" in m is a clear span of 450 m, more than a beam's can "
                           "plausibly be (over 50 m): is the column's unit right?\n");
    const ProjectRead read = readProject(ran.out);
    ASSERT_TRUE(read.project) << read.error;
    // The warning neither drops nor corrects the value: 450 m is stored as 45000 cm.
    EXPECT_EQ(read.project->members.at(0).texts.spans.at(0), "45000");

    // D2 is put right first, so that the formula in A3 is the sheet's single problem and the
    // summary says 1.
    edit("m['D2'] = 4.5; m['A3'] = '=HYPERLINK(\"http://example.com\",\"B2\")'");
    ran = test::runProgram({kSchedule, "--import", sheet});
    EXPECT_EQ(ran.status, 3);
    EXPECT_EQ(ran.err, "vek-schedule: " + sheet +
                           ": row 3, column A (member): the cell holds a formula with no stored value: open and save "
                           "the file in a spreadsheet program so it stores the values\n"
                           "vek-schedule: nothing imported: 1 problem in the sheet\n");
    EXPECT_EQ(ran.out, "");
}

}  // namespace
}  // namespace vek::import
