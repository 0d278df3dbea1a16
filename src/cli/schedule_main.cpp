#include <iostream>

#include "cli/out_of_memory.h"
#include "cli/schedule_cli.h"
#include "cli/standard_output.h"
#ifdef VEK_WITH_RENDER
#include "cli/documents_module.h"
#endif

namespace {

// What the call does, in the words of its one line when the memory runs out.
std::string doing(const std::vector<std::string>& args)
{
    using vek::cli::optionValue;
    const std::string yard = optionValue(args, "--yard");
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--undo-take") return yard.empty() ? "put back the last take" : "put back the last take of " + yard;
        if (a == "--new") return "print the example project";
    }
    // The project: the operand, the first word that is neither an option nor an option's value.
    std::string project;
    for (std::size_t i = 0; i < args.size() && project.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            if (i + 1 < args.size()) project = args[i + 1];
        } else if (a.rfind('-', 0) != 0) {
            project = a;
        } else if (a.find('=') == std::string::npos &&
                   (a == "--format" || a == "--output" || a == "--stock" || a == "--csv-locale" || a == "--yard")) {
            ++i;
        }
    }
    std::string what = project.empty() ? "make the schedule" : "make the schedule of " + project;
    if (const std::string output = optionValue(args, "--output"); !output.empty()) what += " into " + output;
    if (!yard.empty()) what += " from the yard " + yard;
    return what;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    const auto what = [&] {
        args.assign(argv + 1, argv + argc);
        return doing(args);
    };
    // A take's lock on the yard goes as the call unwinds.
    const int status = vek::cli::withinMemory("vek-schedule", what, std::cerr, [&] {
#ifdef VEK_WITH_RENDER
        // Qt is loaded only by a call that writes a PDF or bar tags.
        return vek::runSchedule(args, std::cout, std::cerr, vek::cli::moduleDocuments());
#else
        return vek::runSchedule(args, std::cout, std::cerr);
#endif
    });
#ifdef VEK_WITH_RENDER
    vek::cli::releaseDocuments();
#endif
    return vek::cli::closeStandardOutput(status, "vek-schedule");
}
