#include <iostream>

#include "cli/cutlist.h"
#include "cli/standard_output.h"
#ifdef VEK_WITH_RENDER
#include "cli/documents_module.h"
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef VEK_WITH_RENDER
    // Qt is loaded only by a call that writes a drawing.
    const int status = vek::runCutlist(args, std::cout, std::cerr, vek::cli::moduleDrawingWriter());
    vek::cli::releaseDocuments();
#else
    const int status = vek::runCutlist(args, std::cout, std::cerr);
#endif
    return vek::cli::closeStandardOutput(status, "vek-cutlist");
}
