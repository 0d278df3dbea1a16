// Numbers as files, records and the command lines' output hold them: the same
// bytes whatever the process's locale. Every writer formats its doubles here.
// std::to_chars never reads the locale; the printf family reads LC_NUMERIC
// (which Qt sets from the environment in every process that loads it, so a
// decimal-comma locale turns "8.053" into "8,053"), and a stream reads the
// std::locale imbued in it. Plain C++, header only, so that the engine and
// every library above it share it.
#pragma once

#include <algorithm>
#include <charconv>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace vek {

// The shortest text that reads back to the same double: "0.1", "1e+300".
inline std::string shortestText(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// `v` with `decimals` digits after a point, rounded as printf's "%.*f" rounds
// in the C locale (the same bytes): "8.053", "-0.00", "1579".
inline std::string fixedText(double v, int decimals)
{
    decimals = std::max(decimals, 0);
    char small[128];
    if (const auto [end, ec] = std::to_chars(small, small + sizeof small, v, std::chars_format::fixed, decimals);
        ec == std::errc())
        return std::string(small, end);
    // The largest double has 309 digits before the point.
    std::string large(312 + static_cast<std::size_t>(decimals), '\0');
    const auto [end, ec] = std::to_chars(large.data(), large.data() + large.size(), v, std::chars_format::fixed,
                                         decimals);
    large.resize(ec == std::errc() ? static_cast<std::size_t>(end - large.data()) : 0);
    return large;
}

// A stream for a file's text: what is put into it reads as in the C locale,
// whatever the program's global std::locale is.
class FileTextStream : public std::ostringstream {
public:
    FileTextStream() { imbue(std::locale::classic()); }
};

}  // namespace vek
