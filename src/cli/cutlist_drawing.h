// The drawing formats of vek-cutlist, through the one renderer, headless.
#pragma once

#include <memory>

#include "cli/cutlist.h"

class QGuiApplication;

namespace vek {

// Writes drawings for runCutlist. Starts Qt on its offscreen platform the first
// time it is needed, unless an application already runs, and ends it with itself.
class CutlistDrawingWriter {
public:
    CutlistDrawingWriter();
    ~CutlistDrawingWriter();

    std::string operator()(const Solution& solution, const std::string& format, const std::string& path,
                           std::ostream& out);

private:
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace vek
