// The elevation of one solve as a file (SVG, PDF, PNG) or a printed page: the
// whole beam at the label rule it was solved with, fitted with its proportions
// kept, through the same painter as the screen.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QSizeF>
#include <QString>
#include <optional>

#include "details/solution.h"
#include "view/drawing.h"

class QPainter;
class QRectF;

namespace vek::render {

enum class FileKind { svg, pdf, png };

// The kind a file name asks for by its ending (.svg, .pdf, .png, any case).
std::optional<FileKind> kindOfFile(const QString& fileName);

struct Elevation {
    const Drawing& drawing;
    double totalLength;
    QString title;  // the line above the drawing on a page; SVG and PNG carry it as metadata only
};

// "Vek: detail 4, 3 spans, 13 December 2026"
QString elevationTitle(int detail, int spanCount, const QDate& date);

// A solve's elevation titled with its detail, span count and the date.
inline Elevation solvedElevation(const Solution& s, const QDate& date)
{
    return {s.drawing, s.totalLength, elevationTitle(s.detail, s.spanCount, date)};
}

// SVG comes from a module of its own, loaded by the first SVG made; a missing
// one throws modules::Missing.
QByteArray svgOf(const Elevation& e);
QByteArray pdfOf(const Elevation& e);  // one A4 landscape page, vector, fonts embedded
QByteArray pngOf(const Elevation& e);  // twice the size of the screen's band
QByteArray fileOf(const Elevation& e, FileKind kind);

// A page: the title line at the top, the drawing fitted below it. PDF and print.
void paintPage(QPainter& painter, const QRectF& page, const Elevation& e);

// Writes the whole file or nothing (the previous file, if any, stays whole).
// Empty when written, otherwise why not.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// What the exports share: the screen's band they are proportioned like, and
// the drawing painted fitted into a target at a resolution.
extern const QSizeF kBand;
void paintFitted(QPainter& p, const QRectF& target, const Elevation& e, double dpi);

struct SvgModule {
    QByteArray (*svg)(const Elevation& e);
};

}  // namespace vek::render
