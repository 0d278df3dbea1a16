#include "cli/cutlist_drawing.h"

#include <QGuiApplication>

#include "render/drawing_export.h"

namespace vek {

CutlistDrawingWriter::CutlistDrawingWriter() = default;
CutlistDrawingWriter::~CutlistDrawingWriter() = default;

std::string CutlistDrawingWriter::operator()(const Solution& s, const std::string& format, const std::string& path,
                                             std::ostream& out)
{
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vek-cutlist";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    const std::optional<render::FileKind> kind = render::kindOfFile(QString::fromStdString("." + format));
    if (!kind) return "unknown drawing format " + format;
    const render::Elevation e{s.drawing, s.totalLength,
                              render::elevationTitle(s.detail, s.spanCount, QDate::currentDate())};
    const QByteArray bytes = render::fileOf(e, *kind);
    if (path == "-") {
        out.write(bytes.constData(), bytes.size());
        return out ? "" : "standard output is closed";
    }
    return render::writeWholeFile(QString::fromLocal8Bit(path.c_str()), bytes).toStdString();
}

}  // namespace vek
