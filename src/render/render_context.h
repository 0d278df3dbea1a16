// What every painter of the schedule's documents is given: the device its text
// is measured on and the scale of its points, so that the PDF, the printer,
// the bar tags and the Stock plan tab lay text out alike.
#pragma once

#include <QFont>
#include <QFontMetricsF>

class QPaintDevice;

namespace vek::render {

// Where the schedule is drawn: the device its text is measured on, and how many
// of the device's points make one point of the document (less than 1 when the
// painter is scaled up to a finer device).
struct RenderContext {
    const QPaintDevice* device = nullptr;
    double pointScale = 1;

    // The documents' face at `points` points of the document.
    QFont font(double points, bool bold = false) const;
    // Text measured on the device (the screen's metrics without one).
    QFontMetricsF metrics(const QFont& f) const;
};

}  // namespace vek::render
