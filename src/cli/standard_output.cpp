#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace vek::cli {

int closeStandardOutput(int status, std::string_view program)
{
    std::cout.flush();
    const bool written = static_cast<bool>(std::cout) && std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int error = errno;
    // Closed even after a failed flush, so nothing is tried twice at exit.
    const bool closed = std::fclose(stdout) == 0;
    if (written && closed) return status;
    const std::string why = std::strerror(written ? errno : error);
    std::cerr << program << ": cannot write the standard output (" << why << ")\n";
    return 2;
}

}  // namespace vek::cli
