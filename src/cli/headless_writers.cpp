#include "cli/headless_writers.h"

#include <QGuiApplication>

#include <clocale>
#include <string>

#include "render/documents.h"

namespace vek {

HeadlessWriters::HeadlessWriters() = default;
HeadlessWriters::~HeadlessWriters() = default;

void HeadlessWriters::startQt()
{
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vek";
    static char* argv[] = {name, nullptr};
    // Qt sets the C library's locale from the environment; a command line's
    // output and messages stay as they were without it (the system's error
    // texts in English, no decimal comma).
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    std::setlocale(LC_ALL, locale.c_str());
}

Output HeadlessWriters::drawing(std::string_view format, const Solution& s)
{
    startQt();
    return render::beamDrawing(format, s);
}

Output HeadlessWriters::scheduleDocument(std::string_view format, const Project& project, const Schedule& schedule)
{
    startQt();
    return render::scheduleDocument(format, project, schedule);
}

DocumentWriter HeadlessWriters::documents()
{
    return {
        [this](std::string_view format, const Project& p, const Schedule& s) { return scheduleDocument(format, p, s); },
        [this](std::string_view format, const Solution& s) { return drawing(format, s); }};
}

}  // namespace vek
