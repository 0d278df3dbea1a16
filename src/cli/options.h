// The options of a command line, declared once in a table that both its parser
// and its --help read. Adding an option is adding a row.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::cli {

struct Option {
    std::string_view name = {};                  // "--detail"
    std::string_view value = {};                 // what the value is called in the usage ("D"); empty: a flag, no value
    std::string_view help = {};                  // what --help says of it; "\n" starts another line
    bool required = false;                       // the call is wrong without it
    bool repeats = false;                        // may be given more than once; otherwise twice is a call error
    bool alone = false;                          // a call of its own ("--new"): nothing else may come with it
    std::vector<std::string_view> choices = {};  // the only values it takes; empty: any value
    std::vector<std::string_view> goesWith = {};  // an `alone` option: the options that may still come with it
};

// A command line: its name, what stands for its operands in the usage
// ("PROJECT.vek"; empty: it takes none, and an operand is an unknown option),
// and its options.
struct CommandLine {
    std::string_view program = {};
    std::string_view operand = {};
    std::span<const Option> options = {};
};

// The call itself is wrong; `what` is one line without the program's name.
struct UsageError {
    std::string what;
};

// What a call gave: the values of each option in the order given (a flag has
// one empty value per time given), and the operands.
class Arguments {
public:
    bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
    // The value of an option given once, or `otherwise` when it is not given.
    std::string value(std::string_view name, std::string otherwise = {}) const;
    // Every value of an option that may repeat, in the order given.
    const std::vector<std::string>& values(std::string_view name) const;
    const std::vector<std::string>& operands() const { return operands_; }
    bool help() const { return help_; }

private:
    friend Arguments parse(const CommandLine&, const std::vector<std::string>&);
    std::map<std::string, std::vector<std::string>, std::less<>> values_;
    std::vector<std::string> operands_;
    bool help_ = false;
};

// Reads `args` (without the program's name) against the table: "--name value"
// and "--name=value"; "--help" or "-h" in an option's place asks for the help,
// and what follows it is not checked. A word that begins with "-" (but "-"
// alone) is an option; after "--" every word is an operand. Throws UsageError
// for an unknown option, a missing or unwanted value, a value outside
// the choices, a repeated option that may not repeat, an option that goes
// alone given with anything else, a missing required option, and an argument
// that is not UTF-8 text (named by its place, its bytes escaped). How many
// operands the call holds is the command's to check.
Arguments parse(const CommandLine& command, const std::vector<std::string>& args);

// The help of a command line, made from its table: the usage, then one line per option.
std::string usage(const CommandLine& command);

}  // namespace vek::cli
