#include <iostream>

#include "cli/cutlist.h"
#ifdef VEK_WITH_RENDER
#include "cli/cutlist_drawing.h"
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef VEK_WITH_RENDER
    vek::CutlistDrawingWriter writer;
    return vek::runCutlist(args, std::cout, std::cerr, std::ref(writer));
#else
    return vek::runCutlist(args, std::cout, std::cerr);
#endif
}
