#include "render/drawing_export.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>

#include "files/whole_file.h"
#include "modules/module.h"
#include "render/elevation_painter.h"
#include "render/twips.h"

namespace vek::render {

// The screen's band, in logical pixels: what an export is proportioned like.
const QSizeF kBand(kRestWidth / kTwipsPerPixel, kSurfaceHeight / kTwipsPerPixel);

void paintFitted(QPainter& p, const QRectF& target, const Elevation& e, double dpi)
{
    p.fillRect(target, Qt::white);
    p.setFont(QFont(QStringLiteral("Sans Serif")));
    paintWhole(p, target, e.drawing, e.totalLength, deviceStyle(dpi));
}

std::optional<FileKind> kindOfFile(const QString& fileName)
{
    const QString name = fileName.toLower();
    if (name.endsWith(".svg")) return FileKind::svg;
    if (name.endsWith(".pdf")) return FileKind::pdf;
    if (name.endsWith(".png")) return FileKind::png;
    return std::nullopt;
}

QString elevationTitle(int detail, int spanCount, const QDate& date)
{
    return QString("Vek: detail %1, %2 %3, %4")
        .arg(detail)
        .arg(spanCount)
        .arg(spanCount == 1 ? "span" : "spans")
        .arg(QLocale::c().toString(date, "d MMMM yyyy"));
}

// Qt SVG is loaded with the module the first SVG needs.
QByteArray svgOf(const Elevation& e) { return modules::table<SvgModule>("vek-svg", "SVG drawings (Qt SVG)").svg(e); }

QByteArray pngOf(const Elevation& e)
{
    QImage image((kBand * 2).toSize(), QImage::Format_RGB32);
    image.setText("Title", e.title);
    QPainter p(&image);
    paintFitted(p, QRectF(image.rect()), e, image.logicalDpiY());
    p.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

void paintPage(QPainter& p, const QRectF& page, const Elevation& e)
{
    const double dpi = p.device()->logicalDpiY();
    QFont title(QStringLiteral("Sans Serif"));
    title.setPointSizeF(11);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::black);
    const double line = QFontMetricsF(title, p.device()).height();
    p.drawText(QRectF(page.left(), page.top(), page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, e.title);
    paintFitted(p, page.adjusted(0, line * 1.8, 0, 0), e, dpi);
}

QByteArray pdfOf(const Elevation& e)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
        pdf.setTitle(e.title);
        pdf.setCreator("Vek");
        QPainter p(&pdf);
        paintPage(p, QRectF(0, 0, pdf.width(), pdf.height()), e);
    }
    return buffer.data();
}

QByteArray fileOf(const Elevation& e, FileKind kind)
{
    switch (kind) {
    case FileKind::svg: return svgOf(e);
    case FileKind::pdf: return pdfOf(e);
    case FileKind::png: return pngOf(e);
    }
    return {};
}

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    return QString::fromStdString(files::writeWholeFile(QFile::encodeName(path).toStdString(),
                                                        std::string_view(bytes.constData(), bytes.size())));
}

}  // namespace vek::render
