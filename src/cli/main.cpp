#include <iostream>

#include "cli/cutlist.h"
#ifdef VEK_WITH_RENDER
#include "cli/headless_writers.h"
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef VEK_WITH_RENDER
    vek::HeadlessWriters writers;
    return vek::runCutlist(args, std::cout, std::cerr,
                           [&writers](const vek::Solution& s, const std::string& format, const std::string& path,
                                      std::ostream& out) { return writers.drawing(s, format, path, out); });
#else
    return vek::runCutlist(args, std::cout, std::cerr);
#endif
}
