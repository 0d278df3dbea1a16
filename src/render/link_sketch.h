// A closed link as the schedule and the bar tags draw it: its section, not to
// scale, with the outside sides A and B and the hook leg C in mm, and beside it
// where the links stand in each bay.
#pragma once

#include <QRectF>

#include "render/render_context.h"
#include "schedule/schedule.h"

class QPainter;

namespace vek::render {

void paintLinkShape(QPainter& p, const RenderContext& context, const QRectF& cell, const ScheduleRow& row);

// The height a row needs for its sketch in a cell `width` points wide: `least`,
// for a piece of a lapped bar room for its caption wrapped,
// and for a link room for its section and, under it, where the links stand
// (each group of bays a line).
double shapeRowHeight(const RenderContext& context, const ScheduleRow& row, double width, double least);

}  // namespace vek::render
