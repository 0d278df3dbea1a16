#include "ui/beam_sketch.h"

#include <QPainter>

#include "render/twips.h"

using namespace Qt::StringLiterals;

namespace vek::ui {

namespace {

constexpr double kFirstSupportLeft = 3480;
constexpr double kLastSupportRight = 13500;
constexpr double kSupportBox = 600;
constexpr double kSpanBox = 800;

double supportLeft(int n, int j)
{
    const double step = (kLastSupportRight - kSupportBox - kFirstSupportLeft) / n;
    return kFirstSupportLeft + (j - 1) * step;
}

double supportCentre(int n, int j) { return supportLeft(n, j) + kSupportBox / 2; }

}  // namespace

QRect supportBoxTwips(int n, int j) { return QRect(static_cast<int>(supportLeft(n, j)), 1100, 600, 375); }

QRect spanBoxTwips(int n, int i)
{
    const double mid = (supportCentre(n, i) + supportCentre(n, i + 1)) / 2;
    return QRect(static_cast<int>(mid - kSpanBox / 2), 2900, 800, 375);
}

BeamSketch::BeamSketch(int spanCount, QWidget* parent) : QWidget(parent), spanCount_(spanCount)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BeamSketch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = spanCount_;
    const auto X = [](double twips) { return twips / kTwipsPerPixel; };
    const double beamTop = X(1700), beamBottom = X(2250), supportFoot = X(2600);
    const double left = X(supportLeft(n, 1)), right = X(supportLeft(n, n + 1) + kSupportBox);

    // Supports: hatched blocks under the beam.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int j = 1; j <= n + 1; ++j) {
        const QRectF block(X(supportLeft(n, j)), beamBottom, X(kSupportBox), supportFoot - beamBottom);
        p.setBrush(QBrush(QColor(150, 150, 150), Qt::BDiagPattern));
        p.drawRect(block);
        p.setPen(QColor(0, 110, 0));
        p.setFont(QFont(u"Arial"_s, 10, QFont::Bold));
        p.drawText(QRectF(block.left(), X(1480), block.width(), X(220)), Qt::AlignCenter, u"X%1"_s.arg(j));
        p.setPen(QPen(QColor(90, 90, 90), 1));
    }
    // The beam.
    p.setBrush(QColor(215, 215, 205));
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawRect(QRectF(left, beamTop, right - left, beamBottom - beamTop));
    // Bars hinted inside the beam.
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.drawLine(QPointF(left + 4, beamTop + 6), QPointF(right - 4, beamTop + 6));
    p.drawLine(QPointF(left + 4, beamBottom - 6), QPointF(right - 4, beamBottom - 6));
    // Spans: a dimension line between the inner faces and the mark under it.
    p.setFont(QFont(u"Arial"_s, 10, QFont::Bold));
    for (int i = 1; i <= n; ++i) {
        const double a = X(supportLeft(n, i) + kSupportBox), b = X(supportLeft(n, i + 1));
        const double y = X(2700);
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.drawLine(QPointF(a, y), QPointF(b, y));
        p.drawLine(QPointF(a, y - 4), QPointF(a, y + 4));
        p.drawLine(QPointF(b, y - 4), QPointF(b, y + 4));
        const QRect box = spanBoxTwips(n, i);
        p.drawText(QRectF(X(box.left() - 420), X(2900), X(400), X(375)), Qt::AlignRight | Qt::AlignVCenter,
                   u"L%1"_s.arg(i));
    }
}

}  // namespace vek::ui
