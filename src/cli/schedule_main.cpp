#include <iostream>

#include "cli/schedule_cli.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return vek::runSchedule(args, std::cout, std::cerr);
}
