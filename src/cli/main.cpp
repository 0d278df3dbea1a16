/*
 * Runs the cutlist command under the out-of-memory guard, ends Qt if a drawing loaded it, and lets
 * closeStandardOutput settle the exit status.
 */
#include <iostream>

#include "cli/cutlist.h"
#include "cli/out_of_memory.h"
#include "cli/standard_output.h"
#ifdef VEK_WITH_RENDER
#include "cli/documents_module.h"
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    // Also fills args, so that running out of memory while copying them is reported; the call
    // below reads them afterwards.
    const auto doing = [&]() -> std::string {
        args.assign(argv + 1, argv + argc);
        const std::string output = vek::cli::optionValue(args, "--output");
        if (output.empty()) return "make the cutting list";
        return output == "-" ? "draw the beam" : "draw the beam into " + output;
    };
    const int status = vek::cli::withinMemory("vek-cutlist", doing, std::cerr, [&] {
#ifdef VEK_WITH_RENDER
        // Qt is loaded only by a call that writes a drawing.
        return vek::runCutlist(args, std::cout, std::cerr, vek::cli::moduleDocuments());
#else
        return vek::runCutlist(args, std::cout, std::cerr);
#endif
    });
#ifdef VEK_WITH_RENDER
    vek::cli::releaseDocuments();
#endif
    return vek::cli::closeStandardOutput(status, "vek-cutlist");
}
