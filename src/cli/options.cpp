#include "cli/options.h"

#include <algorithm>
#include <cstdio>

#include "input/beam_input.h"

namespace vek::cli {

namespace {

const std::vector<std::string> kNone;

const Option* find(const CommandLine& command, std::string_view name)
{
    for (const Option& o : command.options)
        if (o.name == name) return &o;
    return nullptr;
}

// "a, b or c"
std::string listed(const std::vector<std::string_view>& words)
{
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) out += i + 1 == words.size() ? " or " : ", ";
        out += words[i];
    }
    return out;
}

// How an option stands in the usage: "--detail D", "--format table|csv", "--real-length".
std::string synopsis(const Option& o)
{
    std::string out(o.name);
    if (!o.choices.empty()) {
        out += ' ';
        for (std::size_t i = 0; i < o.choices.size(); ++i) (out += i ? "|" : "") += o.choices[i];
    } else if (!o.value.empty()) {
        (out += ' ') += o.value;
    }
    return o.required ? out : '[' + out + ']';
}

}  // namespace

std::string Arguments::value(std::string_view name, std::string otherwise) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? otherwise : it->second.back();
}

const std::vector<std::string>& Arguments::values(std::string_view name) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? kNone : it->second;
}

Arguments parse(const CommandLine& command, const std::vector<std::string>& args)
{
    // Every argument is text: a name or a value that is not UTF-8 would reach
    // the outputs (JSON, messages) as bytes no reader can take.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (const auto at = notUtf8At(args[i])) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(args[i][*at]));
            throw UsageError{"argument " + std::to_string(i + 1) + " " + quoted(args[i]) + " is not UTF-8 text (byte " +
                             byte + " at byte " + std::to_string(*at + 1) + ")"};
        }
    Arguments got;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-" alone is a name; "-x" is an option, known or not.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (isOption && (arg == "--help" || arg == "-h")) {
            got.help_ = true;
            return got;
        }
        if (isOption && arg == "--") {
            if (command.operand.empty())
                throw UsageError{"\"--\" ends the options, but " + std::string(command.program) + " takes no operands"};
            optionsEnded = true;
            continue;
        }
        if (!isOption && !command.operand.empty()) {
            got.operands_.push_back(arg);
            continue;
        }
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const Option* option = arg.rfind("--", 0) == 0 ? find(command, name) : nullptr;
        if (!option) throw UsageError{"unknown option " + quoted(arg)};
        std::string value;
        if (option->value.empty()) {
            if (eq != std::string::npos) throw UsageError{"option " + name + " takes no value"};
        } else if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else {
            if (i + 1 >= args.size()) throw UsageError{"option " + name + " needs a value"};
            value = args[++i];
        }
        if (!option->choices.empty() &&
            std::find(option->choices.begin(), option->choices.end(), value) == option->choices.end())
            throw UsageError{name + " must be " + listed(option->choices)};
        std::vector<std::string>& values = got.values_[name];
        if (!values.empty() && !option->repeats) throw UsageError{"option " + name + " is given twice"};
        values.push_back(std::move(value));
    }
    for (const Option& o : command.options)
        if (o.alone && got.has(o.name)) {
            const auto with = [&o](const auto& value) {
                return value.first == o.name ||
                       std::find(o.goesWith.begin(), o.goesWith.end(), value.first) != o.goesWith.end();
            };
            if (!std::all_of(got.values_.begin(), got.values_.end(), with) || got.values(o.name).size() > 1 ||
                !got.operands_.empty())
                throw UsageError{"option " + std::string(o.name) + " goes alone" +
                                 (o.goesWith.empty() ? std::string() : " or with " + listed(o.goesWith))};
            return got;
        }
    for (const Option& o : command.options)
        if (o.required && !got.has(o.name)) throw UsageError{"missing option " + std::string(o.name)};
    return got;
}

std::string usage(const CommandLine& command)
{
    constexpr std::size_t kWidth = 88;
    const std::string head = "usage: " + std::string(command.program);
    std::string out = head, line = head;
    const auto add = [&](const std::string& word) {
        if (line.size() + 1 + word.size() > kWidth && line.size() > head.size()) {
            out += '\n';
            line = std::string(head.size(), ' ');
            out += line;
        }
        line += ' ' + word;
        out += ' ' + word;
    };
    if (!command.operand.empty()) add(std::string(command.operand));
    for (const Option& o : command.options)
        if (o.required) add(synopsis(o));
    // An option that goes with an option of its own call is shown on that call's line.
    const auto withAlone = [&command](const Option& o) {
        return std::any_of(command.options.begin(), command.options.end(), [&o](const Option& a) {
            return a.alone && std::find(a.goesWith.begin(), a.goesWith.end(), o.name) != a.goesWith.end();
        });
    };
    for (const Option& o : command.options)
        if (!o.required && !o.alone && !withAlone(o)) add(synopsis(o));
    out += '\n';
    for (const Option& o : command.options)
        if (o.alone) {
            out += std::string(head.size() - command.program.size(), ' ') + std::string(command.program) + ' ' +
                   std::string(o.name);
            for (std::string_view with : o.goesWith)
                if (const Option* w = find(command, std::string(with))) out += ' ' + synopsis(*w);
            out += '\n';
        }

    std::size_t column = std::string_view("--help").size();
    for (const Option& o : command.options) column = std::max(column, o.name.size());
    // A help text may run over several lines ("\n"); each goes under the first.
    const auto row = [&](std::string_view name, std::string_view help) {
        out += "  " + std::string(name) + std::string(column + 2 - name.size(), ' ');
        for (char c : help) out += c == '\n' ? '\n' + std::string(column + 4, ' ') : std::string(1, c);
        out += '\n';
    };
    for (const Option& o : command.options) row(o.name, o.help);
    row("--help", "print this help");
    return out;
}

}  // namespace vek::cli
