// PIC: paints the last drawing through the canvas geometry and forwards the
// mouse. It computes nothing; the surface is virtual, so memory stays flat
// however wide the zoom makes it.
#pragma once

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

}  // namespace vek::ui
