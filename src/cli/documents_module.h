// The command lines' drawings and documents (SVG, PDF, PNG, bar tags) in a
// module of their own: Qt is loaded with it, only by a call that writes one.
#pragma once

#include <string_view>

#include "outputs/write_output.h"

namespace vek {

struct DocumentsModule {
    Output (*drawing)(std::string_view format, const Solution& solution);
    Output (*scheduleDocument)(std::string_view format, const Project& project, const Schedule& schedule);
    void (*release)();  // ends Qt, if it was started; before the program ends
};

namespace cli {

// The documents seam for runCutlist and runSchedule: it loads the module on
// first use; a missing module is said as the format's refusal.
DocumentWriter moduleDocuments();
// Ends what the module started, if it was loaded.
void releaseDocuments();

}  // namespace cli

}  // namespace vek
