/*
 * Checks the table-driven command line parser against two small commands that share one option
 * table and differ in whether they take an operand. parse either returns Arguments, which the
 * first test queries, or throws a UsageError, whose text the second test compares in full. usage
 * makes the help text from the same table, so a change to kOptions can alter refusals and help
 * alike.
 */
#include <gtest/gtest.h>

#include "cli/options.h"

using namespace vek::cli;

namespace {

// Holds one option of each kind: a required value, a repeatable one, a plain flag, a value from a
// fixed list and an option that goes alone. Their order here is their order in the help text.
const Option kOptions[] = {
    {.name = "--size", .value = "N", .help = "how large", .required = true},
    {.name = "--tag", .value = "T", .help = "a tag; give it as often as you like", .repeats = true},
    {.name = "--loud", .help = "say more"},
    {.name = "--format", .value = "F", .help = "how it is written", .choices = {"text", "json", "xlsx"}},
    {.name = "--example", .help = "print an example", .alone = true},
};
const CommandLine kTool = {.program = "tool", .operand = "FILE", .options = kOptions};
const CommandLine kNoOperand = {.program = "bare", .options = kOptions};

// Gives the message parse throws, or an empty text when the call is accepted, so an accepted call
// fails against any expected message.
std::string refusal(const CommandLine& command, const std::vector<std::string>& args)
{
    try {
        parse(command, args);
    } catch (const UsageError& e) {
        return e.what;
    }
    return "";
}

}  // namespace

TEST(Options, ReadsValuesFlagsRepeatsAndOperands)
{
    // The token after an option that takes a value is its value even when it starts with dashes,
    // so --b becomes the second tag. A lone - counts as an operand.
    const Arguments a = parse(kTool,
                              {"in.vek", "--size", "3", "--tag=a", "--loud", "--tag", "--b", "-", "--format=json"});
    EXPECT_EQ(a.value("--size"), "3");
    EXPECT_EQ(a.values("--tag"), (std::vector<std::string>{"a", "--b"}));
    EXPECT_TRUE(a.has("--loud"));
    EXPECT_EQ(a.value("--format", "text"), "json");
    EXPECT_EQ(a.operands(), (std::vector<std::string>{"in.vek", "-"}));
    EXPECT_EQ(parse(kTool, {"--size", "\xC3\x98 16 \xE2\x80\x93 \xF0\x9F\x94\xA9"}).value("--size"),
              "\xC3\x98 16 \xE2\x80\x93 \xF0\x9F\x94\xA9");  // UTF-8 of two, three and four bytes
    EXPECT_FALSE(a.help());

    // --size= gives the option an empty value: that satisfies required, and the fallback 9 is not
    // used. Fallbacks serve options that were not given.
    const Arguments fallback = parse(kTool, {"--size="});
    EXPECT_EQ(fallback.value("--size", "9"), "");
    EXPECT_EQ(fallback.value("--format", "text"), "text");
    EXPECT_FALSE(fallback.has("--loud"));
    EXPECT_TRUE(fallback.values("--tag").empty());

    EXPECT_TRUE(parse(kTool, {"--size", "3", "-h"}).help());
    EXPECT_TRUE(parse(kTool, {"--help"}).help()) << "help needs no required option";
    EXPECT_TRUE(parse(kTool, {"--example"}).has("--example")) << "an option that goes alone needs no required option";
}

TEST(Options, EveryWrongCallIsOneLine)
{
    // An unknown option is quoted up to 60 characters, so the two dashes leave room for 58 of the
    // 100 x. Byte positions count from 1 within the argument: in --size=\xC0\xAF seven characters
    // come first, so the bad byte is at 8. Valid characters before it are shown whole, as the last
    // case shows.
    const struct {
        const CommandLine& command;
        std::vector<std::string> args;
        std::string refusal;
    } cases[] = {
        {kTool, {"--size", "1", "--colour"}, "unknown option '--colour'"},
        {kTool, {"--size", "1", "--colour=red"}, "unknown option '--colour=red'"},
        {kTool, {"--size", "1", "--\x01\x7f\x1b"}, "unknown option '--\\x01\\x7F\\x1B'"},
        {kTool, {"--size", "1", "--" + std::string(100, 'x')}, "unknown option '--" + std::string(58, 'x') + "...'"},
        {kNoOperand, {"--size", "1", "stray"}, "unknown option 'stray'"},
        {kTool, {"--size", "1", "--size", "2"}, "option --size is given twice"},
        {kTool, {"--size", "1", "--loud", "--loud"}, "option --loud is given twice"},
        {kTool, {"--size"}, "option --size needs a value"},
        {kTool, {"--size", "1", "--loud=yes"}, "option --loud takes no value"},
        {kTool, {"--size", "1", "--format", "xml"}, "--format must be text, json or xlsx"},
        {kTool, {"--format", "json"}, "missing option --size"},
        {kTool, {"--example", "FILE"}, "option --example goes alone"},
        {kTool, {"--example", "--example"}, "option --example is given twice"},
        {kTool, {"--example", "--loud"}, "option --example goes alone"},
        // Arguments are UTF-8 text; any other bytes are refused by the argument's place, escaped.
        {kTool,
         {"--size", "1", "--tag",
          "a\xFF"
          "b"},
         "argument 4 'a\\xFFb' is not UTF-8 text (byte 0xFF at byte 2)"},
        {kTool, {"in\xC3.vek", "--size", "1"}, "argument 1 'in\\xC3.vek' is not UTF-8 text (byte 0xC3 at byte 3)"},
        {kTool,
         {"--size=\xC0\xAF"},
         "argument 1 '--size=\\xC0\\xAF' is not UTF-8 text (byte 0xC0 at byte 8)"},  // overlong
        {kTool,
         {"--size", "\xED\xA0\x80"},
         "argument 2 '\\xED\\xA0\\x80' is not UTF-8 text (byte 0xED at byte 1)"},  // a surrogate
        {kTool,
         {"--size", "1", "x\xF4\x90\x80\x80"},
         "argument 3 'x\\xF4\\x90\\x80\\x80' is not UTF-8 text (byte 0xF4 at byte 2)"},  // past U+10FFFF
        {kTool,
         {"--size", "\xC3\xA9\xE2\x82"},
         "argument 2 '\xC3\xA9\\xE2\\x82' is not UTF-8 text (byte 0xE2 at byte 3)"},  // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(refusal(c.command, c.args), c.refusal);
    }
}

TEST(Options, HelpIsMadeFromTheTable)
{
    // The required option stands without brackets, a fixed list replaces the value's name, the
    // option that goes alone gets its own usage line, and --help is added though the table has no
    // entry for it.
    EXPECT_EQ(usage(kTool),
              "usage: tool FILE --size N [--tag T] [--loud] [--format text|json|xlsx]\n"
              "       tool --example\n"
              "  --size     how large\n"
              "  --tag      a tag; give it as often as you like\n"
              "  --loud     say more\n"
              "  --format   how it is written\n"
              "  --example  print an example\n"
              "  --help     print this help\n");
    // A long synopsis wraps under the program's name.
    const Option many[] = {
        {.name = "--first-long-option", .value = "VALUE", .help = "a"},
        {.name = "--second-long-option", .value = "VALUE", .help = "b"},
        {.name = "--third-long-option", .value = "VALUE", .help = "c"},
    };
    const std::string wrapped = usage({.program = "x", .options = many});
    // Only the synopsis is compared: the option list starts at the first line break followed by
    // two blanks and dashes, which the deeper indented continuation line does not match.
    EXPECT_EQ(wrapped.substr(0, wrapped.find("\n  --")),
              "usage: x [--first-long-option VALUE] [--second-long-option VALUE]\n"
              "         [--third-long-option VALUE]");
}
