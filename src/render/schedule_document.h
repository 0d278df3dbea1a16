// The bar schedule as a printed document: A4 pages with a title block, the
// schedule table with a dimensioned sketch of every shape, the totals, the
// warnings, the stock plan drawn as cut stock bars, and each member's elevation
// on a landscape page of its own.
#pragma once

#include <QByteArray>
#include <QDate>

#include "schedule/project.h"
#include "schedule/schedule.h"

namespace vek::render {

QByteArray schedulePdf(const Project& project, const Schedule& schedule, const QDate& date);

}  // namespace vek::render
