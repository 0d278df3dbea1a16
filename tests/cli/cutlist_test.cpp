/*
 * Runs the cut list command in-process through runCutlist, with string streams in place of stdout
 * and stderr, and checks what a caller of the program sees. The first two tests cover refusals:
 * the exit status, the wording of the message, and how unprintable or very long input is quoted
 * back. The last test solves the same beams through solveBeam and compares the JSON field by
 * field, so the library result is the reference for the command's output. No state passes from one
 * run to the next.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cutlist.h"

using namespace vek;

namespace {

struct CliRun {
    int status;
    std::string out, err;
};

CliRun run(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = runCutlist(args, out, err);
    return {status, out.str(), err.str()};
}

// Counts line breaks, not lines of text: a message without its final '\n' counts as 0, so
// expecting 1 also demands the line ending.
int lineCount(const std::string& s)
{
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

}  // namespace

TEST(Cutlist, ExitStatusAndMessages)
{
    // Two spans need three supports. This is a beam with everything but --detail, so a case that
    // adds nothing fails on exactly that missing option.
    const std::vector<std::string> beam2 = {"--spans", "400,400", "--supports", "50,50,50", "--splice", "100"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = beam2;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // errHas is searched for as a substring. The arguments are numbered from 1, so in the last
    // case the spans text is argument 4, and its bad byte follows the five bytes of "400,5", which
    // makes it byte 6. That literal is split after \xFF because the 0 would otherwise be read as
    // part of the hex escape.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* errHas;
    } cases[] = {
        {with({"--detail", "2"}), 0, ""},
        {with({"--detail=4", "--depth=60", "--format=csv", "--real-length"}), 0, ""},
        {with({"--detail", "1", "--depth", ""}), 0, ""},
        {with({}), 2, "missing option --detail"},
        {with({"--detail", "7"}), 2, "--detail"},
        {with({"--detail", "2x"}), 2, "--detail"},
        {with({"--detail", "4"}), 2, "missing option --depth"},
        {with({"--detail", "1", "--colour", "red"}), 2, "unknown option"},
        {with({"--detail", "1", "--format", "xml"}), 2, "--format"},
        {with({"--detail", "1", "--detail", "2"}), 2, "twice"},
        {with({"--detail"}), 2, "needs a value"},
        {{"--detail", "1", "--spans", "1,2,3,4,5,6,7,8", "--supports", "1,2,3,4,5,6,7,8,9", "--splice", "1"},
         2,
         "1 to 7"},
        {{"--detail", "1", "--spans", "400,400", "--supports", "50,50", "--splice", "1"}, 2, "3 values"},
        {with({"--detail", "1", "--real-length", "--real-length"}), 2, "--real-length is given twice"},
        {with({"--detail", "1", "--format", "pdf"}), 2, "--format pdf needs --output FILE"},
        {with({"--detail", "1", "--format", "png", "--output", "-"}), 2, "--output - writes SVG only"},
        {with({"--detail", "1", "--output", "x.svg"}), 2, "--output goes with --format svg, pdf, png or dxf"},
        {with({"--detail", "1", "--format", "svg", "--output", "-"}), 2, "this build cannot write drawings"},
        {{"--detail", "1", "--spans", "400,,400", "--supports", "50,50,50,50", "--splice", "1"},
         3,
         "please input all data (L2 is empty)\n"},
        {{"--detail", "1", "--spans", "400,400", "--supports", "50,50,", "--splice", ""},
         3,
         "please input all data (X3 is empty)\n"},
        {with({"--detail", "5", "--depth", ""}), 3, "please input all data (depth is empty)\n"},
        {{"--detail", "1", "--spans", "400", "--supports", "50,50", "--splice", ""},
         3,
         "please input all data (splice is empty)\n"},
        {{"--detail", "1", "--spans", "1e999", "--supports", "50,50", "--splice", "1"}, 3, "finite"},
        {{"--detail", "3", "--spans", "-900", "--supports", "50,50", "--splice", "1"}, 3, "more than 0"},
        {with({"--detail", "6", "--depth", "3e9"}), 3, "too large"},
        // A value that is not UTF-8 would reach the JSON's warnings as it is.
        {{"--detail", "1", "--spans",
          "400,5\xFF"
          "0",
          "--supports", "50,50,50", "--splice", "1", "--format", "json"},
         2,
         "vek-cutlist: argument 4 '400,5\\xFF0' is not UTF-8 text (byte 0xFF at byte 6)\n"},
    };
    for (const auto& c : cases) {
        std::string call;
        for (const auto& a : c.args) call += a + ' ';
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << call;
        // An empty errHas is found in any string, so for solved cases this check says nothing and
        // the empty stderr check below does the work.
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << call << "\n" << r.err;
        if (c.status == 0) {
            EXPECT_TRUE(r.err.empty()) << call;
        } else {
            EXPECT_TRUE(r.out.empty()) << "nothing on stdout when not solved: " << call;
        }
        // Status 3 means the options were understood but the beam's values were refused. Such a
        // message must fit on one line and hold no run of two spaces.
        if (c.status == 3) {
            EXPECT_EQ(lineCount(r.err), 1) << call;
            EXPECT_EQ(r.err.find("  "), std::string::npos) << "the message is trimmed";
        }
    }
}

TEST(Cutlist, AnUnknownOptionIsQuotedShortAndPrintable)
{
    const std::vector<std::string> beam = {"--detail", "1", "--spans", "400", "--supports", "50,50", "--splice", "1"};
    // The beam is complete and valid, so the appended option is the only thing left to refuse, and
    // the first line of stderr must be about it.
    const auto firstLine = [&](const std::string& option) {
        std::vector<std::string> args = beam;
        args.push_back(option);
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2);
        return r.err.substr(0, r.err.find('\n'));
    };
    EXPECT_EQ(firstLine("--colour"), "vek-cutlist: unknown option '--colour'");
    EXPECT_EQ(firstLine("--a\x01\x1b[2J\x7f"), "vek-cutlist: unknown option '--a\\x01\\x1B[2J\\x7F'");
    EXPECT_EQ(firstLine(std::string(120000, 'x')), "vek-cutlist: unknown option '" + std::string(60, 'x') + "...'");
    // 60 characters, not bytes: a two-byte character is never split.
    std::string accented;
    // 70 characters take 140 bytes. The quote keeps 60 characters, which are 120 bytes; a cut at
    // 60 bytes would keep only 30 of them.
    for (int i = 0; i < 70; ++i) accented += "\xC3\xA9";
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "\xC3\xA9";
    EXPECT_EQ(firstLine(accented), "vek-cutlist: unknown option '" + sixty + "...'");
}

TEST(Cutlist, JsonOfEveryDetailAndSpanCountCarriesTheWholeDrawing)
{
    for (int detail = 1; detail <= 6; ++detail) {
        for (int n = 1; n <= 7; ++n) {
            // There is always one support more than spans: n = 3 gives "400,400,400" and
            // "50,50,50,50".
            std::string spans = "400", supports = "50,50";
            for (int i = 2; i <= n; ++i) {
                spans += ",400";
                supports += ",50";
            }
            // The depth is passed for all six details, since details 1 to 3 accept it and the
            // others need it.
            const CliRun r = run({"--detail", std::to_string(detail), "--spans", spans, "--supports", supports,
                                  "--splice", "100", "--depth", "60", "--format", "json"});
            ASSERT_EQ(r.status, 0);
            const nlohmann::json j = nlohmann::json::parse(r.out);
            // The comparison holds only while BeamTexts::defaults(n) describes the same beam as
            // the arguments above; change one and the other must follow.
            const SolveResult s = solveBeam(BeamTexts::defaults(n), detail, false);
            ASSERT_TRUE(s.ok());
            // The count grows linearly with the spans: two spans give 2 + 22 = 24 primitives for
            // details 1 to 3 and 6 + 38 = 44 for details 4 to 6.
            const std::size_t want = detail <= 3 ? 2 + 11 * static_cast<std::size_t>(n)
                                                 : 6 + 19 * static_cast<std::size_t>(n);
            // This has to be an ASSERT because the loop below indexes the JSON array up to want.
            ASSERT_EQ(j["drawing"].size(), want) << "detail " << detail << ", " << n << " spans";
            for (std::size_t i = 0; i < want; ++i) {
                const Primitive& p = s.solution->drawing[i];
                const nlohmann::json& q = j["drawing"][i];
                EXPECT_EQ(q["op"], p.op == Primitive::Op::line ? "line" : "text");
                EXPECT_EQ(q["colour"], std::string(colourName(p.colour)));
                if (p.op == Primitive::Op::text) {
                    EXPECT_EQ(q["text"], p.text);
                    // The doubles are compared exactly, so the JSON must print enough digits to
                    // read back as the same value.
                    EXPECT_EQ(q["x"].get<double>(), p.x1);
                } else {
                    EXPECT_EQ(q["x2"].get<double>(), p.x2);
                }
            }
            // Only details 4 to 6 have bent bars, one for each span; for the others the list is
            // empty and the inclined leg is null.
            EXPECT_EQ(j["bentBars"].size(), detail <= 3 ? 0u : static_cast<std::size_t>(n));
            EXPECT_EQ(j["inclinedLeg"].is_null(), detail <= 3);
            EXPECT_EQ(j["bars"].size(), s.solution->bars.size());
            EXPECT_TRUE(j["warnings"].empty());
        }
    }
}
