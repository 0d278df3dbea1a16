#include <iostream>

#include "cli/cutlist.h"
#include "cli/standard_output.h"
#ifdef VEK_WITH_RENDER
#include "cli/headless_writers.h"
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef VEK_WITH_RENDER
    vek::HeadlessWriters writers;
    const int status = vek::runCutlist(args, std::cout, std::cerr,
                                       [&writers](const vek::Solution& s, const std::string& format,
                                                  const std::string& path, std::ostream& out) {
                                           return writers.drawing(s, format, path, out);
                                       });
#else
    const int status = vek::runCutlist(args, std::cout, std::cerr);
#endif
    return vek::cli::closeStandardOutput(status, "vek-cutlist");
}
