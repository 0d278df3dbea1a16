// The documents seam of the command lines: a schedule's PDF and bar tags, a
// beam's drawing as SVG, PDF or PNG, made by the one renderer, headless.
#pragma once

#include <memory>

#include "outputs/write_output.h"

class QGuiApplication;

namespace vek {

// Starts Qt on its offscreen platform the first time it is needed, unless an
// application already runs, and ends it with itself.
class HeadlessWriters {
public:
    HeadlessWriters();
    ~HeadlessWriters();

    Output drawing(std::string_view format, const Solution& solution);
    Output scheduleDocument(std::string_view format, const Project& project, const Schedule& schedule);
    // Both, as the seam runCutlist and runSchedule are given; valid while this lives.
    DocumentWriter documents();

private:
    void startQt();
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace vek
