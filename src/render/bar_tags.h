// Bar tags: one tag per mark, eight to an A4 sheet (105 x 74 mm each, with cut
// lines), each with the project, member, mark, diameter, count, true length,
// mass, the shape's sketch with its dimensions, and a PDF417 symbol holding the
// mark's BVBS record for the bending machine.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "project/project.h"
#include "schedule/schedule.h"

class QPainter;
class QRectF;

namespace vek::render {

inline constexpr double kTagWidthMm = 105;
inline constexpr double kTagHeightMm = 74;
inline constexpr int kTagColumns = 2;
inline constexpr int kTagRows = 4;

// The PDF of the tags; empty when the records are refused (`why` says what:
// marks that would be alike in them). A tag whose record a symbol cannot hold
// so that it scans says so in the symbol's place, and in `withoutSymbol`
// ("the tag of 'B1-03' has no symbol: the record is ..."); the other tags are whole.
QByteArray barTagsPdf(const Project& project, const Schedule& schedule, QString* why = nullptr,
                      QStringList* withoutSymbol = nullptr);

// The tags are made in a module of their own (libzint is loaded with it) by
// the first sheet made; a missing module is said in `why`.
struct TagsModule {
    QByteArray (*tags)(const Project& project, const Schedule& schedule, QString* why, QStringList* withoutSymbol);
};

}  // namespace vek::render
