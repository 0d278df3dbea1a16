// A program of the build run as a child process: its standard output and error
// caught, its environment added to, its address space limited, and its run cut
// off with SIGALRM when it hangs.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scratch_folder.h"

namespace vek::test {

struct Ran {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

struct RunLimits {
    std::vector<std::pair<std::string, std::string>> environment = {};
    rlim_t addressSpace = RLIM_INFINITY;  // bytes (RLIMIT_AS)
    unsigned seconds = 60;                // then SIGALRM ends it
};

inline Ran runProgram(std::vector<std::string> args, const RunLimits& limits = {})
{
    ScratchFolder scratch;
    const std::string out = (scratch / "out").string();
    const std::string err = (scratch / "err").string();
    // Made before the fork: the child of a large test may have no memory to spare under the limit.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(97);
        for (const auto& [name, value] : limits.environment) ::setenv(name.c_str(), value.c_str(), 1);
        const rlimit as{limits.addressSpace, limits.addressSpace};
        if (::setrlimit(RLIMIT_AS, &as) != 0) ::_exit(99);
        ::alarm(limits.seconds);  // stays with the program across exec
        ::execv(argv[0], argv.data());
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Ran ran;
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ran.out = contents(out);
    ran.err = contents(err);
    return ran;
}

}  // namespace vek::test
