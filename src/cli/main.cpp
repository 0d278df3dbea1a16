#include <iostream>

#include "cli/cutlist.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return vek::runCutlist(args, std::cout, std::cerr);
}
