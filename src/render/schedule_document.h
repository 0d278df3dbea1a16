// The bar schedule as a printed document: A4 pages with a title block, the
// schedule table with a dimensioned sketch of every shape, the totals, the
// warnings, the stock plan drawn as cut stock bars, and each member's elevation
// on a landscape page of its own.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QPagedPaintDevice>

#include "project/project.h"
#include "schedule/schedule.h"
#include "outputs/schedule_columns.h"
#include "render/render_context.h"

class QPainter;
class QPointF;
class QRectF;

namespace vek::render {

QByteArray schedulePdf(const Project& project, const Schedule& schedule, const QDate& date);

// The same pages onto a printer or any paged device.
void printSchedule(QPagedPaintDevice& device, const Project& project, const Schedule& schedule, const QDate& date);

// A bar's shape in a cell, not to scale, each leg's outside length in mm: a
// straight bar as a line, a bent bar as its hooks, runs and inclined legs.
void paintShape(QPainter& p, const RenderContext& context, const QRectF& cell, const ScheduleRow& row);
inline constexpr double kShapePoints = 6.5;  // the sketch's lengths and captions
// How tall the caption of a piece of a lapped bar is under its line, wrapped
// to `width` points (0 for any other row).
double pieceCaptionHeight(const RenderContext& context, const ScheduleRow& row, double width);

// The schedule table's columns as the document sizes them for `s` (in points),
// how tall a row is at those widths (a long name's lines, a link's positions),
// and the row painted with its top left at `at`: each cell's text whole, a
// long name broken at its spaces and hyphens.
std::vector<double> tableColumnWidths(const RenderContext& context, const Schedule& s);
double tableRowHeight(const RenderContext& context, const ScheduleRow& row, const std::vector<double>& widths);
void paintTableRow(QPainter& p, const RenderContext& context, const QPointF& at, const std::vector<double>& widths,
                   const ScheduleRow& row);

// The stock plan's lines (a diameter's summary, or one pattern drawn as a stock
// bar cut into its pieces, the offcut shaded) as the document and the Stock
// plan tab draw them: how tall one is at a width, and the line painted.
double planLineHeight(const PlanLine& line, double width, const RenderContext& context);
void paintPlanLine(QPainter& p, const QRectF& box, const PlanLine& line, int longestStock,
                   const RenderContext& context);

}  // namespace vek::render
