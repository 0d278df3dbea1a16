// The bar schedule as a printed document: A4 pages with a title block, the
// schedule table with a dimensioned sketch of every shape, the totals, the
// warnings, the stock plan drawn as cut stock bars, and each member's elevation
// on a landscape page of its own.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QPagedPaintDevice>

#include "schedule/project.h"
#include "schedule/schedule.h"

class QPainter;
class QRectF;

namespace vek::render {

QByteArray schedulePdf(const Project& project, const Schedule& schedule, const QDate& date);

// One stock bar of a pattern across `row`, scaled so that the longest stock
// fills it: its pieces with their lengths, the offcut shaded.
void paintCutPattern(QPainter& p, const QRectF& row, const CutPattern& c, int longestStock);

// The same pages onto a printer or any paged device.
void printSchedule(QPagedPaintDevice& device, const Project& project, const Schedule& schedule, const QDate& date);

}  // namespace vek::render
