#include <iostream>

#include "cli/schedule_cli.h"
#include "cli/standard_output.h"
#ifdef VEK_WITH_RENDER
#include "cli/headless_writers.h"
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef VEK_WITH_RENDER
    vek::HeadlessWriters writers;
    const int status = vek::runSchedule(args, std::cout, std::cerr,
                                        [&writers](const std::string& format, const vek::Project& p,
                                                   const vek::Schedule& s, const std::string& path) {
                                            return writers.scheduleDocument(format, p, s, path);
                                        });
#else
    const int status = vek::runSchedule(args, std::cout, std::cerr);
#endif
    return vek::cli::closeStandardOutput(status, "vek-schedule");
}
