#include "render/link_sketch.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "schedule/links.h"

namespace vek::render {

namespace {

constexpr double kLinePoints = 6;      // the positions' font
constexpr double kSketchShare = 0.42;  // of the cell, the rest for the positions

int dim(const ScheduleRow& row, char letter)
{
    for (const auto& [l, v] : row.bending.dims)
        if (l == letter) return v;
    return 0;
}

// The part of a cell beside the sketch that holds the positions.
QRectF positionsBox(const QRectF& cell)
{
    const QRectF r = cell.adjusted(6, 3, -4, -3);
    const double sketch = std::min(r.width() * kSketchShare, 70.0);
    return QRectF(r.left() + sketch + 4, r.top(), r.width() - sketch - 4, r.height());
}

QString positionsText(const ScheduleRow& row)
{
    QStringList lines;
    for (const std::string& line : spreadLines(*row.links)) lines << QString::fromStdString(line);
    return lines.join('\n');
}

}  // namespace

double shapeRowHeight(const RenderContext& context, const ScheduleRow& row, double width, double least)
{
    if (!row.links) return least;
    const QRectF box = positionsBox(QRectF(0, 0, width, least));
    const QRectF need = context.metrics(context.font(kLinePoints))
                            .boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap, positionsText(row));
    return std::max(least, need.height() + 8);
}

void paintLinkShape(QPainter& p, const RenderContext& context, const QRectF& cell, const ScheduleRow& row)
{
    p.save();
    p.setClipRect(cell, Qt::IntersectClip);  // a bar tag's cell may be shorter than the positions
    const QRectF r = cell.adjusted(6, 3, -4, -3);
    const double sketchWidth = row.links ? positionsBox(cell).left() - 4 - r.left() : r.width();
    // The section's outline, A high and B wide, in proportion within limits.
    const int a = dim(row, 'A'), b = dim(row, 'B');
    const double height = std::min(r.height() - 10, 40.0);
    const double width = std::clamp(height * (a > 0 ? static_cast<double>(b) / a : 1.0), height * 0.5,
                                    std::max(height * 0.5, sketchWidth - 22));
    const QRectF box(r.left() + 16, r.center().y() - height / 2 + 4, width, height);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    // Both hooks at the top left corner: 135 degrees into the section, or 90
    // degrees along the two sides that meet there.
    const QPointF corner = box.topLeft();
    const double hook = std::min(8.0, height / 3);
    if (row.angle.value_or(135) == 90) {
        p.drawLine(corner + QPointF(1.5, 1.5), corner + QPointF(1.5 + hook, 1.5));
        p.drawLine(corner + QPointF(1.5, 1.5), corner + QPointF(1.5, 1.5 + hook));
    } else {
        p.drawLine(corner + QPointF(0, 2), corner + QPointF(hook * 0.7, 2 + hook * 0.7));
        p.drawLine(corner + QPointF(2, 0), corner + QPointF(2 + hook * 0.7, hook * 0.7));
    }
    p.setPen(Qt::black);
    p.setFont(context.font(6.5));
    const auto text = [&](const QRectF& at, Qt::Alignment align, const QString& s) { p.drawText(at, align, s); };
    text(QRectF(box.left() - 30, box.top(), 28, box.height()), Qt::AlignRight | Qt::AlignVCenter, QString::number(a));
    text(QRectF(box.left(), box.top() - 9, box.width(), 9), Qt::AlignHCenter | Qt::AlignBottom, QString::number(b));
    text(QRectF(box.left() + hook + 2, box.top() + 1, 40, 9), Qt::AlignLeft | Qt::AlignTop,
         QString("C %1").arg(dim(row, 'C')));

    // Where the links stand, each group of bays a line, wrapped to the cell.
    if (row.links) {
        p.setFont(context.font(kLinePoints));
        p.drawText(positionsBox(cell), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, positionsText(row));
    }
    p.restore();
}

}  // namespace vek::render
