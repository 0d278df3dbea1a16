/*
 * Feeds JSON texts to `readProject` and `readYard`, and comma-separated lengths to
 * `readStockList`, and checks both what is taken and the wording of each refusal. `writeProject`
 * and `stockListText` are tested as the way back: what they write must read in again as the same
 * values. Many expected messages hold a line and column counted from the literal texts, so adding
 * or removing even one space in such a text moves the number expected. The tests share only the
 * constant `kB1` and can run in any order.
 */
#include <gtest/gtest.h>

#include <random>

#include "random_floor.h"
#include "project/project.h"
#include "project/yard.h"

using namespace vek;

namespace {

// A small valid project whose spans mix a text and a number, and whose depth is a number too. It
// leaves out the optional settings, so it also shows what the reader fills in. The test of the
// least length inserts its key by searching for the exact text of the name entry, comma included,
// so that entry must keep its spelling and spacing.
const char* const kB1 = R"({
  "format": "vek-project", "version": 1, "name": "Block A",
  "members": [
    {"name": "B1", "count": 2, "detail": 4, "spans": ["400", 400.5], "supports": ["50", "50", "50"],
     "splice": "100", "depth": 60,
     "bars": {"bottom": {"count": 2, "diameter": 16}, "bent": {"count": 1, "diameter": 16}}}
  ]
})";

}  // namespace

TEST(ProjectFile, ReadsBoxTextsNumbersAndDefaults)
{
    const ProjectRead r = readProject(kB1);
    // Has to stop the test on a refusal, because the next line dereferences the project.
    ASSERT_TRUE(r.project) << r.error;
    const Project& p = *r.project;
    EXPECT_EQ(p.name, "Block A");
    // From here to the grade the values are the reader's defaults, since `kB1` has none of these
    // keys.
    EXPECT_EQ(p.stock, std::vector<int>{1200});
    EXPECT_EQ(p.keepOffcut, 100);
    EXPECT_EQ(p.cutAt, CutAt::calculator);  // a file from before true lengths keeps its numbers
    EXPECT_EQ(p.drawing, "1");
    EXPECT_EQ(p.revision, "");
    EXPECT_EQ(p.grade, "B500B");
    ASSERT_EQ(p.members.size(), 1u);
    const Member& m = p.members[0];
    EXPECT_EQ(m.texts.spans, (std::vector<std::string>{"400", "400.5"}));  // a number is taken as its value
    EXPECT_EQ(m.texts.depth, "60");
    EXPECT_EQ(m.barsOf(Role::bottom), (BarSet{2, 16}));
    // `kB1` gives bars for bottom and bent alone; a role the file does not name stays without bars
    // instead of getting a starting set.
    EXPECT_FALSE(m.barsOf(Role::spanTop));
    EXPECT_TRUE(p.looseBars.empty());
}

TEST(ProjectFile, WritingThenReadingGivesTheSameProject)
{
    // The example, a project with every kind of value, and random members.
    std::vector<Project> projects = {exampleProject(), *readProject(kB1).project, Project{}};
    Project random = test::randomFloor(
        {.seed = 11, .members = 50, .mostCount = 20, .leastBars = 0, .mostBars = 4, .leaveOutOneIn = 3});
    // Quotes and a backslash must be escaped in JSON, and the accented letters take more than one
    // byte each in UTF-8, so a slip in either direction of the trip changes the name.
    random.name = "Quotes \" and \\ and ünïcödé";
    // From here on the settings are given values other than the defaults seen in the test above. A
    // key that the writer forgot would come back as its default and make the comparison fail.
    random.stock = {1200, 600};
    random.keepOffcut = 0;
    random.kerf = 3;
    random.drawing = "S-101";
    random.revision = "c";
    random.grade = "B500A";
    random.cutAt = CutAt::trueLength;
    // A straight-bar detail may come without a depth.
    for (std::size_t i = 1; i < random.members.size(); i += 2)
        if (random.members[i].detail <= 3) random.members[i].texts.depth.clear();
    // The comma in the first mark must survive as plain text, and the second bar has the greatest
    // length a loose bar may have, 100000 cm.
    random.looseBars = {{"L,1", 12, 30, 340}, {"L2", 50, 1, 100000}};
    projects.push_back(random);
    for (const Project& p : projects) {
        const std::string text = writeProject(p);
        const ProjectRead back = readProject(text);
        ASSERT_TRUE(back.project) << back.error << "\n" << text;
        EXPECT_EQ(*back.project, p) << text;
        // Writing what was read back must give the same text, so opening and saving a file made by
        // this writer leaves it unchanged.
        EXPECT_EQ(writeProject(*back.project), text);
    }
}

TEST(ProjectFile, RefusesAWrongFileWholeNamingThePlace)
{
    // Swaps the first occurrence only. `from` must be in the text: otherwise `find` gives `npos`
    // and `replace` throws `std::out_of_range`.
    const auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        return s.replace(s.find(from), from.size(), to);
    };
    // Two members, the second open to further keys, so a fault is expected at `members[1]` and
    // shows that the index is right. `extra` must begin with a comma. B0 has its spans and
    // supports as numbers and B1 as texts, which lets `replaced` find B1's lists without touching
    // B0's. The case with a single support first takes out B1's own list, since the key given
    // twice would be refused for that instead.
    const auto member = [](const std::string& extra) {
        return R"({"format": "vek-project", "version": 1, "members": [{"name": "B0", "detail": 1, "spans": [400], "supports": [50, 50], "splice": 100}, {"name": "B1", "detail": 4, "spans": ["400"], "supports": ["50", "50"], "splice": "100")" +
               extra + "}]}";
    };
    const struct {
        std::string text;
        std::string message;
        // The text must be found first right before the faulty value, because the expected column
        // is worked out from its first occurrence. Left empty, the message is compared as it
        // stands, either because it has its place at the front or because it has none.
        std::string after = {};  // a number's refusal names its place: the value right after this
    } cases[] = {
        {"", "an empty file"},
        {" ",
         "line 1, column 2: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
         "literal"},
        {"{\n  \"format\": \"vek-project\",\n  \"version\": 1\n  \"members\": []\n}",
         "line 4, column 11: syntax error while parsing object - unexpected string literal; expected '}'"},
        {"[1, 2]", "the file must be an object, not [1,2]"},
        {R"({"format": "vek-projekt", "version": 1, "members": []})",
         "format: must be \"vek-project\"; this is not a Vek project file"},
        {R"({"format": "vek-project", "version": 2, "members": []})", "version: 2 is not a version this Vek reads (1)"},
        {R"({"format": "vek-project", "members": []})", "version: is missing"},
        {R"({"format": "vek-project", "version": 1, "members": [], "colour": "red"})",
         "colour: is not a key of this format"},
        {R"({"format": "vek-project", "version": 1, "version": 1, "members": []})",
         "the key \"version\" is given twice in one object"},
        {R"({"format": "vek-project", "version": 1, "members": [], "stock": []})",
         "stock: must be a list of one or more stock lengths in cm"},
        {R"({"format": "vek-project", "version": 1, "members": [], "stock": [1200, 0]})",
         "stock[1]: 0 is out of range: must be a whole number of cm from 1 to 100000", "[1200, "},
        {R"({"format": "vek-project", "version": 1, "members": [], "cutAt": "real"})",
         "cutAt: \"real\" must be \"calculator\" or \"trueLength\""},
        {R"({"format": "vek-project", "version": 1, "members": [], "keepOffcut": 10.5})",
         "keepOffcut: 10.5: must be a whole number of cm from 0 to 100000", "\"keepOffcut\": "},
        {R"({"format": "vek-project", "version": 1, "members": [], "kerf": 51})",
         "kerf: 51 is out of range: must be a whole number of mm from 0 to 50", "\"kerf\": "},
        {member(R"(, "bars": {"bent": {"count": 1, "diameter": 15}})"),
         "members[1].bars.bent.diameter: 15 is not a bar diameter", "\"diameter\": "},
        {member(R"(, "bars": {"support": {"count": 1, "diameter": 16}})"),
         "members[1].bars.support: detail 4 has no support bars"},
        {member(R"(, "bars": {"bottom": {"count": 100, "diameter": 16}})"),
         "members[1].bars.bottom.count: 100 is out of range: must be a whole number from 0 to 99", "\"count\": "},
        {member(R"(, "bars": {"bottom": {"count": "2", "diameter": 16}})"),
         "members[1].bars.bottom.count: must be a whole number from 0 to 99, not \"2\"", "\"count\": "},
        {member(R"(, "bars": {"top": {"count": 2, "diameter": 16}})"),
         "members[1].bars.top: is not a key of this format"},
        {member(R"(, "count": 0)"), "members[1].count: 0 is out of range: must be a whole number from 1 to 9999",
         "\"count\": "},
        {member(R"(, "depth": null)"), "members[1].depth: must be the text of a box or a number, not null"},
        {member(R"(, "depth": 1e400)"), "line 1, column 233: the number 1e400 is too large to read"},
        {replaced(member(R"(, "supports": ["50"])"), R"("supports": ["50", "50"], )", ""),
         "members[1].supports: must hold 2 values, not 1"},
        {replaced(member(""), R"("name": "B1")", R"("name": "B0")"),
         "members[1].name: \"B0\" names another member too"},
        {replaced(member(""), R"("spans": ["400"])", R"("spans": [])"),
         "members[1].spans: must hold 1 to 7 values, not 0"},
        {R"({"format": "vek-project", "version": 1, "members": [], "looseBars": [{"mark": "L1", "diameter": 12, "count": 3}]})",
         "looseBars[0].length: is missing"},
        // Names and marks are plain text: no NUL, tab or terminal escape reaches a table.
        {R"({"format": "vek-project", "version": 1, "members": [], "name": "Block A \u001b[2J"})",
         "name: holds the control character U+001B; names and marks are plain text"},
        {replaced(member(""), R"("name": "B1")", R"("name": "B\u00001")"),
         "members[1].name: holds the control character U+0000; names and marks are plain text"},
        {replaced(member(""), R"("name": "B1")", R"("name": "B\t1")"),
         "members[1].name: holds the control character U+0009; names and marks are plain text"},
        {R"({"format": "vek-project", "version": 1, "members": [], "looseBars": [{"mark": "L\u007f", "diameter": 12, "count": 3, "length": 100}]})",
         "looseBars[0].mark: holds the control character U+007F; names and marks are plain text"},
        // Names are UTF-8: other bytes are refused where they stand, and the message shows them escaped.
        {"{\"format\": \"vek-project\", \"version\": 1, \"members\": [], \"name\": \"Block \xC4\"}",
         "line 1, column 72: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
         "'\"Block \\xC4\"'"},
        {replaced(member(""), R"("name": "B1")", "\"name\": \"B\xED\xA0\x80\""),
         "line 1, column 147: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
         "'\"B\\xED\\xA0'"},
        {R"({"format": "vek-project", "version": 1, "members": [], "looseBars": [{"mark": "L\udc00", "diameter": 12, "count": 3, "length": 100}]})",
         "line 1, column 86: syntax error while parsing value - invalid string: surrogate U+DC00..U+DFFF must follow "
         "U+D800..U+DBFF; last read: '\"L\\udc00'"},
    };
    for (const auto& c : cases) {
        const ProjectRead r = readProject(c.text);
        EXPECT_FALSE(r.project) << c.text;
        const std::string place = c.after.empty() ? ""
                                                  : " (line 1, column " +
                                                        std::to_string(c.text.find(c.after) + c.after.size() + 1) + ")";
        EXPECT_EQ(r.error, c.message + place) << c.text;
    }
}

// A number out of range names its line and column, in a project and in a yard,
// wherever it stands in the file.
TEST(ProjectFile, ANumberOutOfRangeNamesItsLineAndColumn)
{
    const auto project = [](const std::string& stock, const std::string& kerf, const std::string& count) {
        return R"({
  "format": "vek-project", "version": 1,
  "stock": [1200,
            600, )" +
               stock + R"(],
  "kerf":
      )" + kerf +
               R"(,
  "members": [{"name": "B1", "detail": 1, "spans": [400], "supports": [50, 50], "splice": 100},
    {"name": "B\" [2]", "detail": 1, "spans": [400], "supports": [50, 50], "splice": 100,
     "bars": {"bottom": {"diameter": 16,
                         "count": )" +
               count + R"(}}}]
})";
    };
    // With good values in all three places the text is read, so each refusal below comes from the
    // one value changed.
    ASSERT_TRUE(readProject(project("900", "3", "2")).project) << readProject(project("900", "3", "2")).error;
    EXPECT_EQ(readProject(project("0", "3", "2")).error,
              "stock[2]: 0 is out of range: must be a whole number of cm from 1 to 100000 (line 4, column 18)");
    EXPECT_EQ(readProject(project("900", "70", "2")).error,
              "kerf: 70 is out of range: must be a whole number of mm from 0 to 50 (line 6, column 7)");
    EXPECT_EQ(readProject(project("900", "3", "2.5")).error,
              "members[1].bars.bottom.count: 2.5: must be a whole number from 0 to 99 (line 10, column 35)");

    const YardRead yard = readYard(R"({"format": "vek-yard", "version": 1, "bars": [
  {"diameter": 16, "length": 1200, "count": null},
  {"diameter": 16, "length": 600, "count": 0}]})");
    // The first 33 characters end at the colon after "range", so the range a yard allows is left
    // out of this check.
    EXPECT_EQ(yard.error.substr(0, 33), "bars[1].count: 0 is out of range:");
    EXPECT_NE(yard.error.find("(line 3, column 44)"), std::string::npos) << yard.error;
}

// The parser ends its input at a NUL byte and cannot hold a number beyond a
// double: a project or a yard with either is refused, naming the place, not
// read as far as the parser went.
TEST(ProjectFile, BytesAfterTheJsonAndNumbersTooLargeAreRefusedWithTheirPlace)
{
    const std::string project = "{\"format\": \"vek-project\", \"version\": 1,\n \"members\": []}\n";
    const std::string yard = "{\"format\": \"vek-yard\", \"version\": 1,\n \"bars\": []}\n";
    ASSERT_TRUE(readProject(project).project);
    ASSERT_TRUE(readYard(yard).yard);
    using namespace std::string_literals;
    // The `s` suffix on the tails is needed: it keeps the length of the literal, where a plain
    // literal would end at its first NUL and append nothing. In the last case the two spaces are
    // allowed after the JSON, so the fault is at the first NUL, column 3, with one byte after it.
    const struct {
        std::string tail;  // after the file's last line
        std::string error;
    } trailing[] = {
        {"\0"s, "line 3, column 1: the file goes on after its JSON ends (a NUL byte)"},
        {"\0garbage{"s, "line 3, column 1: the file goes on after its JSON ends (a NUL byte and 8 bytes more)"},
        {"  \0\0"s, "line 3, column 3: the file goes on after its JSON ends (a NUL byte and 1 byte more)"},
    };
    for (const auto& c : trailing) {
        EXPECT_EQ(readProject(project + c.tail).error, c.error);
        EXPECT_EQ(readYard(yard + c.tail).error, c.error);
    }
    // A NUL inside the JSON is the parser's own syntax error.
    EXPECT_NE(readProject("{\"format\"\0: 1}"s).error.find("line 1, column 10: syntax error"), std::string::npos);

    // The numbers are valid JSON but beyond a double, by a large exponent or by sheer digits. The
    // one of 401 digits is quoted by its first 37 characters, a 1 and 36 zeros, and three dots,
    // which keeps the message at 40 characters for the number.
    const struct {
        std::string text;
        std::string error;
    } large[] = {
        {"{\"format\": \"vek-project\", \"version\": 1, \"members\": [], \"kerf\": 1e309}",
         "line 1, column 64: the number 1e309 is too large to read"},
        {"{\"format\": \"vek-project\", \"version\": 1,\n \"members\": [],\n \"stock\": [\n   -1E+400]}",
         "line 4, column 4: the number -1E+400 is too large to read"},
        {"{\"format\": \"vek-project\", \"version\": 1, \"members\": [],\n\"kerf\": 1" + std::string(400, '0') + "}",
         "line 2, column 9: the number 1" + std::string(36, '0') + "... is too large to read"},
        {"{\"format\": \"vek-yard\", \"version\": 1, \"bars\": [\n  {\"diameter\": 16, \"length\": 2e999, \"count\": "
         "1}]}",
         "line 2, column 30: the number 2e999 is too large to read"},
    };
    for (const auto& c : large) {
        // The reader is chosen by the format named in the text, as each would refuse the other's
        // file for its format.
        const bool isYard = c.text.find("vek-yard") != std::string::npos;
        EXPECT_EQ(isYard ? readYard(c.text).error : readProject(c.text).error, c.error) << c.text;
    }
}

TEST(ProjectFile, PlainTextIsUtf8WithoutControlCharacters)
{
    // Characters of two and three bytes are taken; the rule is against control characters and
    // broken UTF-8, not against bytes above 0x7F.
    EXPECT_EQ(plainTextFault("B1 \xC3\x98 16 \xE2\x80\x93 Tr\xC3\xA4ger"), "");
    // 0xC3 opens a two-byte character, but the text ends there. Bytes count from 1, so after the B
    // it is byte 2.
    EXPECT_EQ(plainTextFault("B\xC3"), "is not UTF-8 text (byte 0xC3 at byte 2); names and marks are plain text");
    // 0xC0 can begin no valid UTF-8 character, so the fault is at that byte although a
    // continuation byte follows it.
    EXPECT_EQ(plainTextFault("B\xC0\x81"), "is not UTF-8 text (byte 0xC0 at byte 2); names and marks are plain text");
    EXPECT_EQ(plainTextFault("B\x1b"), "holds the control character U+001B; names and marks are plain text");
}

TEST(ProjectFile, RefusesDeepNestingAtOnceNamingThePlace)
{
    // The file's own object is the first level.
    const std::string start = R"({"format": "vek-project", "version": 1, "members": [], "name": )";
    // The value is wrapped in the file's object, so `nested(63)` reaches level 64 and is still
    // read, then refused only for not being a text. With 64 or more the 64th bracket is level 65,
    // at column `start.size() + 64`. In the two-line case `"x": ` takes 5 columns, which gives 5 +
    // 64 = 69.
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    const std::string tooDeep = ": lists and objects nest deeper than 64 levels";
    // 64 levels are read, and the value is described in 40 characters, however deep.
    EXPECT_EQ(readProject(start + nested(63) + "}").error, "name: must be a text, not " + std::string(37, '[') + "...");
    // One more is refused where it opens, and so are 65,000 (they once overflowed the stack).
    for (const std::size_t levels : {64, 65000})
        EXPECT_EQ(readProject(start + nested(levels) + "}").error,
                  "line 1, column " + std::to_string(start.size() + 64) + tooDeep);
    // Brackets in texts do not count; lines do.
    EXPECT_EQ(readProject("{\"name\": \"[[[{{{\",\n\"x\": " + nested(70) + "}").error, "line 2, column 69" + tooDeep);
    // A wide value is described by its first characters too.
    std::string wide = "[";
    for (int i = 0; i < 100000; ++i) wide += std::to_string(i) + ",";
    // Turns the last comma into the closing bracket, so the list is valid JSON and is refused for
    // its type alone. Its description is cut after 37 characters, in the middle of the 15.
    wide.back() = ']';
    EXPECT_EQ(readProject(start + wide + "}").error,
              "name: must be a text, not [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,1...");
}

TEST(StockList, ReadsWholeLengthsAndRefusesNamingTheEntry)
{
    // Entries count from 1, and one bad entry refuses the whole list: "1200,abc" gives no lengths,
    // not the 1200 before the fault. A comma at either end makes an empty entry, while a text that
    // is blank throughout has a message of its own. A number too big for an `int` is refused in
    // the same words as one just out of range, and an escape character in an entry is shown as
    // `\x1B`.
    const struct {
        const char* text;
        std::vector<int> lengths;
        const char* error;
    } cases[] = {
        {"1200", {1200}, ""},
        {"1200, 600 ,\t300", {1200, 600, 300}, ""},
        {"100000,1", {100000, 1}, ""},
        {"", {}, "no stock length given"},
        {"  ", {}, "no stock length given"},
        {"1200,,600", {}, "entry 2 is empty"},
        {"1200,", {}, "entry 2 is empty"},
        {",1200", {}, "entry 1 is empty"},
        {"1200,abc", {}, "entry 2 ('abc') is not a whole number of cm from 1 to 100000"},
        {"12 m", {}, "entry 1 ('12 m') is not a whole number of cm from 1 to 100000"},
        {"0", {}, "entry 1 ('0') is not a whole number of cm from 1 to 100000"},
        {"100001", {}, "entry 1 ('100001') is not a whole number of cm from 1 to 100000"},
        {"-5", {}, "entry 1 ('-5') is not a whole number of cm from 1 to 100000"},
        {"+5", {}, "entry 1 ('+5') is not a whole number of cm from 1 to 100000"},
        {"1e3", {}, "entry 1 ('1e3') is not a whole number of cm from 1 to 100000"},
        {"99999999999", {}, "entry 1 ('99999999999') is not a whole number of cm from 1 to 100000"},
        {"600,6\x1b[0", {}, "entry 2 ('6\\x1B[0') is not a whole number of cm from 1 to 100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const StockListRead read = readStockList(c.text);
        EXPECT_EQ(read.lengths, c.lengths);
        EXPECT_EQ(read.error, c.error);
        if (read.error.empty()) {
            // Lengths that were taken must survive being turned to text and read again, in the
            // same order.
            EXPECT_EQ(readStockList(stockListText(read.lengths)).lengths, read.lengths);
        }
    }
}

// The least length a bar is cut without a warning: 30 cm where the file has
// no key, whole cm from 0 to 1000, and written only where it is not the
// default, so that a file keeping it still opens in a Vek of before the key.
TEST(ProjectFile, TheLeastLengthIsReadWrittenAndRefusedOutOfRange)
{
    // `value` goes in as raw JSON, so a caller can pass a number or, with its own quotes, a text.
    const auto withLeastLength = [](const std::string& value) {
        std::string text = kB1;
        const std::string name = "\"name\": \"Block A\",";
        return text.replace(text.find(name), name.size(), name + " \"leastLength\": " + value + ",");
    };
    EXPECT_EQ(readProject(kB1).project.value().leastLength, 30);
    const std::string text = withLeastLength("45");
    ASSERT_EQ(readProject(text).project.value().leastLength, 45);
    Project p = readProject(text).project.value();
    // 45 is not the default, so the two are equal only if the key was written.
    EXPECT_EQ(readProject(writeProject(p)).project.value(), p);
    p.leastLength = 30;
    EXPECT_EQ(writeProject(p).find("leastLength"), std::string::npos);
    // One above the range, one below it, a fraction, and a text that holds a good number: the last
    // shows that quotes are not accepted here, unlike for the spans and depth of a member.
    for (const char* bad : {"1001", "-1", "12.5", "\"30\""}) {
        const ProjectRead r = readProject(withLeastLength(bad));
        EXPECT_FALSE(r.project) << bad;
        EXPECT_NE(r.error.find("leastLength"), std::string::npos) << r.error;
    }
}
