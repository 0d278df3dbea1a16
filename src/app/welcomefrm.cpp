#include "app/welcomefrm.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include "details/solution.h"
#include "render/elevation_painter.h"
#include "render/twips.h"
#include "ui/look.h"

namespace vek::app {

WelcomeForm::WelcomeForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), timer_(new QTimer(this))
{
    setObjectName("welcomefrm");
    setFixedSize(ui::tw(9720), ui::tw(9120));
    timer_->setObjectName("welcomeTimer");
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
    p.fillRect(rect(), sky);

    // The faces by their installed names: the same faces, without a fallback
    // search for each (see ui::installedFamily).
    const QString comic = ui::installedFamily("Comic Sans MS");
    p.setFont(QFont(comic, 72, QFont::Bold, true));
    p.setPen(QColor(128, 0, 0));
    p.drawText(QRectF(0, height() * 0.06, width(), height() * 0.25), Qt::AlignCenter, "Vek");
    p.setFont(QFont(comic, 16, QFont::Bold));
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRectF(0, height() * 0.3, width(), 40), Qt::AlignCenter,
               "cutting and bending the steel of continuous beams");

    // A bent-bar elevation of a three-span beam as the picture.
    const SolveResult r = solveBeam(BeamTexts::defaults(3), 5, false);
    if (r.ok()) {
        const QRectF frame(width() * 0.03, height() * 0.42, width() * 0.94, height() * 0.5);
        p.fillRect(frame, QColor(255, 255, 255, 200));
        render::FittedElevation(frame, r.solution->totalLength).paint(p, r.solution->drawing);
    }
    p.setPen(QColor(60, 60, 60));
    p.setFont(QFont(ui::installedFamily("Arial"), 10));
    p.drawText(rect().adjusted(0, 0, -12, -8), Qt::AlignRight | Qt::AlignBottom, "Vertion 1");
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

}  // namespace vek::app
