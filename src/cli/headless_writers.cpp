#include "cli/headless_writers.h"

#include <QGuiApplication>
#include <iostream>

#include <clocale>
#include <string>

#include "modules/module.h"
#include "render/bar_tags.h"
#include "render/drawing_export.h"
#include "render/schedule_document.h"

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

std::string HeadlessWriters::drawing(const Solution& s, const std::string& format, const std::string& path,
                                     std::ostream& out)
{
    startQt();
    const std::optional<render::FileKind> kind = render::kindOfFile(QString::fromStdString("." + format));
    if (!kind) return "unknown drawing format " + format;
    QByteArray bytes;
    try {
        bytes = render::fileOf(render::solvedElevation(s, QDate::currentDate()), *kind);
    } catch (const modules::Missing& e) {
        return e.what();
    }
    if (path == "-") {
        out.write(bytes.constData(), bytes.size());
        return out ? "" : "standard output is closed";
    }
    return render::writeWholeFile(QString::fromLocal8Bit(path.c_str()), bytes).toStdString();
}

std::string HeadlessWriters::scheduleDocument(const std::string& format, const Project& project,
                                              const Schedule& schedule, const std::string& path)
{
    startQt();
    QByteArray bytes;
    QStringList withoutSymbol;
    if (format == "tags") {
        QString why;
        bytes = render::barTagsPdf(project, schedule, &why, &withoutSymbol);
        if (bytes.isEmpty()) return why.toStdString();
    } else {
        bytes = render::schedulePdf(project, schedule, QDate::currentDate());
    }
    const std::string why = render::writeWholeFile(QString::fromLocal8Bit(path.c_str()), bytes).toStdString();
    // A tag written without its symbol is said, as a warning is, once the file is whole.
    if (why.empty())
        for (const QString& tag : withoutSymbol) std::cerr << "vek-schedule: " << tag.toStdString() << '\n';
    return why;
}

}  // namespace vek
