#include <iostream>

#include "cli/schedule_cli.h"
#ifdef VEK_WITH_RENDER
#include "cli/headless_writers.h"
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef VEK_WITH_RENDER
    vek::HeadlessWriters writers;
    return vek::runSchedule(args, std::cout, std::cerr,
                            [&writers](const std::string& format, const vek::Project& p, const vek::Schedule& s,
                                       const std::string& path) { return writers.scheduleDocument(format, p, s, path); });
#else
    return vek::runSchedule(args, std::cout, std::cerr);
#endif
}
