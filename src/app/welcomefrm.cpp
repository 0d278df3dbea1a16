#include "app/welcomefrm.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "details/solution.h"
#include "render/elevation_painter.h"
#include "render/twips.h"
#include "ui/look.h"

namespace vek::app {

namespace {

// Fills a rectangle in bands of 16 rows of device pixels. Qt's raster engine
// (6.4) hands a taller fill of the splash's width to its pool of threads,
// which at start-up it first has to start, and at the end to join, for fills
// that take a fraction of a millisecond. The bands meet on whole rows, so the
// pixels are those of one fill.
void fillInBands(QPainter& p, const QRectF& r, const QBrush& brush)
{
    const double rows = 16 / p.deviceTransform().m22();  // logical pixels to device rows
    for (int band = static_cast<int>(std::floor(r.top() / rows)); band * rows < r.bottom(); ++band) {
        const double top = std::max(r.top(), band * rows), bottom = std::min(r.bottom(), (band + 1) * rows);
        if (bottom > top) p.fillRect(QRectF(r.left(), top, r.width(), bottom - top), brush);
    }
}

}  // namespace

WelcomeForm::WelcomeForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("welcomefrm"));
    setFixedSize(ui::tw(9720), ui::tw(9120));
    timer_->setObjectName(QStringLiteral("welcomeTimer"));
    timer_->setSingleShot(true);
    timer_->setInterval(3000);
    connect(timer_, &QTimer::timeout, this, &WelcomeForm::expired);
}

void WelcomeForm::showEvent(QShowEvent*) { timer_->start(); }

void WelcomeForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(255, 255, 210));
    sky.setColorAt(1, QColor(150, 215, 235));
    fillInBands(p, rect(), sky);

    // The faces by their installed names: the same faces, without a fallback
    // search for each (see ui::installedFamily).
    const QString comic = ui::installedFamily(QStringLiteral("Comic Sans MS"));
    p.setFont(QFont(comic, 72, QFont::Bold, true));
    p.setPen(QColor(128, 0, 0));
    p.drawText(QRectF(0, height() * 0.06, width(), height() * 0.25), Qt::AlignCenter, QStringLiteral("Vek"));
    p.setFont(QFont(comic, 16, QFont::Bold));
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRectF(0, height() * 0.3, width(), 40), Qt::AlignCenter,
               tr("cutting and bending the steel of continuous beams"));

    // A bent-bar elevation of a three-span beam as the picture.
    const SolveResult r = solveBeam(BeamTexts::defaults(3), 5, false);
    if (r.ok()) {
        const QRectF frame(width() * 0.03, height() * 0.42, width() * 0.94, height() * 0.5);
        fillInBands(p, frame, QColor(255, 255, 255, 200));
        render::FittedElevation(frame, r.solution->totalLength).paint(p, ui::onScreen(r.solution->drawing));
    }
    p.setPen(QColor(60, 60, 60));
    p.setFont(QFont(ui::installedFamily(QStringLiteral("Arial")), 10));
    p.drawText(rect().adjusted(0, 0, -12, -8), Qt::AlignRight | Qt::AlignBottom, tr("Vertion 1"));
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

}  // namespace vek::app
