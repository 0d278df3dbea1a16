#include "render/documents.h"

#include <QDate>

#include "modules/module.h"
#include "render/bar_tags.h"
#include "render/drawing_export.h"
#include "render/schedule_document.h"

namespace vek::render {

namespace {

Output bytesOf(const QByteArray& bytes) { return {bytes.toStdString(), {}, {}}; }

Output pdfOfSchedule(const Project& project, const Schedule& schedule)
{
    return bytesOf(schedulePdf(project, schedule, QDate::currentDate()));
}

Output tagsOfSchedule(const Project& project, const Schedule& schedule)
{
    QString why;
    QStringList withoutSymbol;
    const QByteArray pdf = barTagsPdf(project, schedule, &why, &withoutSymbol);
    if (pdf.isEmpty()) return {{}, why.toStdString(), {}};
    Output made = bytesOf(pdf);
    for (const QString& tag : withoutSymbol) made.notes.push_back(tag.toStdString());
    return made;
}

// The rows of the schedule's table that need Qt, by name, and the beam's.
const struct {
    std::string_view name;
    Output (*make)(const Project&, const Schedule&);
} kScheduleDocuments[] = {
    {"pdf", &pdfOfSchedule},
    {"tags", &tagsOfSchedule},
};

const struct {
    std::string_view name;
    FileKind kind;
} kBeamDrawings[] = {
    {"svg", FileKind::svg},
    {"pdf", FileKind::pdf},
    {"png", FileKind::png},
};

}  // namespace

Output scheduleDocument(std::string_view format, const Project& project, const Schedule& schedule)
{
    for (const auto& d : kScheduleDocuments)
        if (d.name == format) return d.make(project, schedule);
    return {{}, "unknown document format " + std::string(format), {}};
}

Output beamDrawing(std::string_view format, const Solution& solution)
{
    for (const auto& d : kBeamDrawings)
        if (d.name == format) {
            try {
                return bytesOf(fileOf(solvedElevation(solution, QDate::currentDate()), d.kind));
            } catch (const modules::Missing& e) {
                return {{}, e.what(), {}};
            }
        }
    return {{}, "unknown drawing format " + std::string(format), {}};
}

DocumentWriter documentWriter() { return {&scheduleDocument, &beamDrawing}; }

}  // namespace vek::render
