// What the command lines write through the one renderer: a beam's drawing as
// SVG, PDF or PNG, and a project's schedule as a PDF document. Headless.
#pragma once

#include <memory>

#include "cli/cutlist.h"
#include "cli/schedule_cli.h"

class QGuiApplication;

namespace vek {

// Starts Qt on its offscreen platform the first time it is needed, unless an
// application already runs, and ends it with itself.
class HeadlessWriters {
public:
    HeadlessWriters();
    ~HeadlessWriters();

    // A DrawingWriter for runCutlist.
    std::string drawing(const Solution& solution, const std::string& format, const std::string& path,
                        std::ostream& out);
    // A DocumentWriter for runSchedule.
    std::string scheduleDocument(const std::string& format, const Project& project, const Schedule& schedule,
                                 const std::string& path);

private:
    void startQt();
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace vek
