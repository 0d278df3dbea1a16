// The command lines' drawings and documents (SVG, PDF, PNG, bar tags) in a
// module of their own: Qt is loaded with it, only by a call that writes one.
#pragma once

#include "cli/cutlist.h"
#include "cli/schedule_cli.h"

namespace vek {

struct DocumentsModule {
    std::string (*drawing)(const Solution& solution, const std::string& format, const std::string& path,
                           std::ostream& out);
    std::string (*scheduleDocument)(const std::string& format, const Project& project, const Schedule& schedule,
                                    const std::string& path);
    void (*release)();  // ends Qt, if it was started; before the program ends
};

namespace cli {

// Writers for runCutlist and runSchedule that load the module on first use;
// a missing module is said as their error.
DrawingWriter moduleDrawingWriter();
DocumentWriter moduleDocumentWriter();
// Ends what the module started, if it was loaded.
void releaseDocuments();

}  // namespace cli

}  // namespace vek
