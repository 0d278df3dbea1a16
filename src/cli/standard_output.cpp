/*
 * Detects output that could not be delivered, either when the buffered streams are closed or
 * straight from the descriptor.
 */
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <unistd.h>

namespace vek::cli {

int closeStandardOutput(int status, std::string_view program)
{
    std::cout.flush();
    const bool written = static_cast<bool>(std::cout) && std::fflush(stdout) == 0 && !std::ferror(stdout);
    // Kept before fclose, which may overwrite errno.
    const int error = errno;
    // Closed even after a failed flush, so nothing is tried twice at exit.
    const bool closed = std::fclose(stdout) == 0;
    if (written && closed) return status;
    const std::string why = std::strerror(written ? errno : error);
    std::cerr << program << ": cannot write the standard output (" << why << ")\n";
    return 2;
}

std::string writeStandardOutputNow(std::string_view text)
{
    std::cout.flush();
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A zero return sets no errno, so EIO supplies the reason.
        if (n <= 0) return std::strerror(n < 0 ? errno : EIO);
        // After a short write, say 4 of 10 bytes, the next pass sends the other 6.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace vek::cli
