// PIC: paints the last drawing through the canvas geometry and forwards the
// mouse. It computes nothing; the surface is virtual, so memory stays flat
// however wide the zoom makes it.
#pragma once

#include <QRectF>
#include <QWidget>

#include "view/canvas.h"
#include "view/drawing.h"

namespace vek::ui {

class ElevationCanvas : public QWidget {
    Q_OBJECT
public:
    ElevationCanvas(const Canvas& canvas, const Drawing& drawing, QWidget* parent = nullptr);

signals:
    // Pointer positions in twips from the left edge of the band.
    void pressed(double x);
    void moved(double x);
    void released();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    const Canvas& canvas_;
    const Drawing& drawing_;
};

// Paints a drawing as the canvas maps it, onto any painter whose unit is the
// logical pixel. Shared by the window and the detail pictures.
void paintDrawing(QPainter& painter, const Canvas& canvas, const Drawing& drawing);

// A whole beam at the rest width, fitted into a rectangle of a picture: the
// splash, the main menu and the gallery show the engine's own drawings.
class FittedElevation {
public:
    FittedElevation(const QRectF& target, double totalLength);
    // The pixel of a beam position (cm from the outer face of support 1) at a height fraction.
    QPointF at(double beamPosition, double heightFraction) const;
    void paint(QPainter& painter, const Drawing& drawing) const;

private:
    QRectF target_;
    Canvas canvas_;
    double sx_, sy_;
};

}  // namespace vek::ui
