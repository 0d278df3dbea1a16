// The documents seam of this process: the formats of the table that Qt draws
// (a schedule's PDF and bar tags, a beam's SVG, PDF and PNG), made by their
// row's name. The window gives it to the dispatch as it is; the command lines
// reach the same functions through the documents module, which starts Qt.
#pragma once

#include <string_view>

#include "outputs/write_output.h"

namespace vek::render {

// The whole document, or why not (an unknown name, a module missing, the tags
// refused); a bar tag made without its symbol is a note. A Qt GUI application
// must run.
Output scheduleDocument(std::string_view format, const Project& project, const Schedule& schedule);
Output beamDrawing(std::string_view format, const Solution& solution);

// Both, as a DocumentWriter.
DocumentWriter documentWriter();

}  // namespace vek::render
