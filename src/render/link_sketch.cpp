#include "render/link_sketch.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "render/schedule_document.h"
#include "schedule/link_rows.h"

namespace vek::render {

namespace {

constexpr double kLinePoints = 6;     // the positions' font
constexpr double kSketchHeight = 30;  // the section drawn, as tall as it fits up to this
constexpr double kLabelRoom = 9;      // above the section, for B
constexpr double kLeastSketch = 16;   // below this the positions give way to the sketch

int dim(const ScheduleRow& row, char letter)
{
    for (const auto& [l, v] : row.bending.dims)
        if (l == letter) return v;
    return 0;
}

QRectF inner(const QRectF& cell) { return cell.adjusted(6, 3, -6, -3); }

QString positionsText(const ScheduleRow& row)
{
    QStringList lines;
    for (const std::string& line : spreadLines(*row.links)) lines << QString::fromStdString(line);
    return lines.join('\n');
}

// The height the positions take across the whole width of the cell.
double positionsHeight(const RenderContext& context, const ScheduleRow& row, double width)
{
    if (!row.links) return 0;
    return context.metrics(context.font(kLinePoints))
        .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, positionsText(row))
        .height();
}

}  // namespace

double shapeRowHeight(const RenderContext& context, const ScheduleRow& row, double width, double least)
{
    // A piece of a lapped bar: its length, the line and its caption.
    if (row.lap)
        return std::max(least, 6 + context.metrics(context.font(kShapePoints)).height() + 3 +
                                   pieceCaptionHeight(context, row, inner(QRectF(0, 0, width, least)).width()));
    if (row.role != RowRole::link) return least;
    const double text = positionsHeight(context, row, inner(QRectF(0, 0, width, least)).width());
    return std::max(least, 6 + kLabelRoom + kSketchHeight + 3 + text);
}

void paintLinkShape(QPainter& p, const RenderContext& context, const QRectF& cell, const ScheduleRow& row)
{
    p.save();
    p.setClipRect(cell, Qt::IntersectClip);
    const QRectF r = inner(cell);
    // The positions under the sketch, across the cell; where the cell is too
    // low for both (a bar tag), the sketch alone.
    double text = positionsHeight(context, row, r.width());
    if (r.height() - text - 3 - kLabelRoom < kLeastSketch) text = 0;
    const double sketchBottom = r.bottom() - (text > 0 ? text + 3 : 0);

    // The section's outline, A high and B wide, in proportion within limits,
    // and never so wide that its caption beside it is cut: the caption's
    // words go on lines of their own where one line does not fit.
    const int a = dim(row, 'A'), b = dim(row, 'B'), c = dim(row, 'C');
    const int angle = row.angle.value_or(135);
    const QString ends = angle == 90 ? QString("90° ends") : QString("%1° hooks").arg(angle);
    const QFontMetricsF captions = context.metrics(context.font(6.5));
    const double room = r.width() - 28 - 3 - 2;  // beside the numbers of A and the sketch
    const double oneLine = std::max(captions.horizontalAdvance(QString("C %1").arg(c)),
                                    captions.horizontalAdvance(ends));
    const QString caption = QString("C %1\n").arg(c) + (room - oneLine >= 8 ? ends : QString(ends).replace(' ', '\n'));
    const double captionWidth = captions.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, caption).width();
    const double height = std::min(sketchBottom - r.top() - kLabelRoom, kSketchHeight);
    const double width = std::max(4.0,
                                  std::min(std::clamp(height * (a > 0 ? static_cast<double>(b) / a : 1.0), height * 0.5,
                                                      std::max(height * 0.5, std::min(height * 2, r.width() - 70))),
                                           room - captionWidth));
    const QRectF box(r.left() + 28, sketchBottom - height, width, height);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    // Both hooks at the top left corner: 135 degrees into the section, or 90
    // degrees along the two sides that meet there.
    const QPointF corner = box.topLeft();
    const double hook = std::min(9.0, height / 2.5);
    if (row.angle.value_or(135) == 90) {
        p.drawLine(corner + QPointF(1.8, 1.8), corner + QPointF(1.8 + hook, 1.8));
        p.drawLine(corner + QPointF(1.8, 1.8), corner + QPointF(1.8, 1.8 + hook));
    } else {
        p.drawLine(corner + QPointF(0, 2.5), corner + QPointF(hook * 0.7, 2.5 + hook * 0.7));
        p.drawLine(corner + QPointF(2.5, 0), corner + QPointF(2.5 + hook * 0.7, hook * 0.7));
    }
    p.setPen(Qt::black);
    p.setFont(context.font(6.5));
    p.drawText(QRectF(box.left() - 28, box.top(), 26, box.height()), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(a));
    p.drawText(QRectF(box.left() - 10, box.top() - kLabelRoom, box.width() + 20, kLabelRoom),
               Qt::AlignHCenter | Qt::AlignBottom, QString::number(b));
    p.drawText(QRectF(box.right() + 3, box.top(), r.right() - box.right() - 3, box.height() + kLabelRoom),
               Qt::AlignLeft | Qt::AlignTop, caption);

    if (text > 0) {
        p.setFont(context.font(kLinePoints));
        p.drawText(QRectF(r.left(), r.bottom() - text, r.width(), text), Qt::AlignLeft | Qt::TextWordWrap,
                   positionsText(row));
    }
    p.restore();
}

}  // namespace vek::render
