// A full disk without root: a child process whose file size limit
// (RLIMIT_FSIZE) is lower than what it writes, so that a write past the limit
// fails with EFBIG, as it would with ENOSPC.
#pragma once

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vek::test {

// Runs `body` in a child process that may write files of at most `limit`
// bytes; the child's exit status (`body`'s answer), or 128 + the signal that
// ended it.
inline int withFileSizeLimit(rlim_t limit, const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace vek::test
