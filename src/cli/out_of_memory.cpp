/*
 * Turns a failed allocation into one line on the error stream and status 2, with an option lookup
 * for its wording.
 */
#include "cli/out_of_memory.h"

#include <new>

#include "modules/memory_reserve.h"

namespace vek::cli {

int withinMemory(std::string_view program, const std::function<std::string()>& doing, std::ostream& err,
                 const std::function<int()>& call)
{
    // Must come before doing(), which already allocates.
    modules::keepMemoryReserve();
    // Lives outside the try, so the handler can still read it.
    std::string what;
    try {
        what = doing();
        return call();
    } catch (const std::bad_alloc&) {
        // Written piece by piece: nothing here asks for memory.
        err << program << ": not enough memory to " << (what.empty() ? std::string_view("start") : what) << '\n';
        err.flush();
        return 2;
    }
}

std::string optionValue(const std::vector<std::string>& args, std::string_view option)
{
    std::string value;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // What follows "--" is an operand, even when it looks like the option.
        if (arg == "--") break;
        if (arg == option && i + 1 < args.size())
            value = args[++i];
        else if (arg.size() > option.size() && arg.substr(0, option.size()) == option && arg[option.size()] == '=')
            value = arg.substr(option.size() + 1);
    }
    return value;
}

}  // namespace vek::cli
