// The SVG module: Qt SVG is loaded with it.
#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "modules/module.h"
#include "render/drawing_export.h"

namespace vek::render {

namespace {

QByteArray svg(const Elevation& e)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    const QSize size = kBand.toSize();
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(e.title);
    QPainter p(&svg);
    paintFitted(p, QRectF(QPointF(0, 0), kBand), e, svg.resolution());
    p.end();
    return buffer.data();
}

const SvgModule kSvg{&svg};

}  // namespace

}  // namespace vek::render

VEK_MODULE_ENTRY("vek-svg", vek::render::kSvg)
