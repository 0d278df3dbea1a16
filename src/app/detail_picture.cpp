#include "app/detail_picture.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include "details/bent/bent_solver.h"
#include "details/solution.h"
#include "render/elevation_painter.h"
#include "render/twips.h"
#include "ui/look.h"
#include "view/canvas.h"

namespace vek::app {

namespace {

QString says(const char* english) { return QCoreApplication::translate("vek::app::DetailPicture", english); }

QString extensionRule(int variant)
{
    switch (variant) {
    case 1: return says(QT_TRANSLATE_NOOP("vek::app::DetailPicture", "max(L1, L2)/4 + splice/2"));
    case 2: return QStringLiteral("max(L1, L2)/3");
    default: return QStringLiteral("max(L1, L2)/4");
    }
}

// A dimension line with arrow heads and its text above it, in pixels.
void rule(QPainter& p, double x1, double x2, double y, const QString& text, const QColor& c)
{
    p.setPen(QPen(c, 1));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    for (double x : {x1, x2}) p.drawLine(QPointF(x, y - 5), QPointF(x, y + 5));
    const double dir = x2 >= x1 ? 1 : -1;
    QPainterPath heads;
    heads.moveTo(x1, y);
    heads.lineTo(x1 + 6 * dir, y - 3);
    heads.lineTo(x1 + 6 * dir, y + 3);
    heads.closeSubpath();
    heads.moveTo(x2, y);
    heads.lineTo(x2 - 6 * dir, y - 3);
    heads.lineTo(x2 - 6 * dir, y + 3);
    heads.closeSubpath();
    p.fillPath(heads, c);
    const QRectF box((x1 + x2) / 2 - 120, y - 17, 240, 14);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, text);
}

}  // namespace

DetailPicture::DetailPicture(int detail, QWidget* parent) : QWidget(parent), detail_(Detail::numbered(detail))
{
    setObjectName(QStringLiteral("d%1img").arg(detail));
}

void DetailPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const BeamTexts beam = BeamTexts::defaults(2);
    const SolveResult r = solveBeam(beam, detail_, false);
    if (!r.ok()) return;
    const Solution& s = *r.solution;

    // The elevation at the rest width, scaled into the picture; only its lines
    // and bay captions, the numbers give way to the rules.
    Drawing lines;
    for (const Primitive& prim : ui::onScreen(s.drawing))
        if (prim.op == Primitive::Op::line || prim.size == kBayCaptionSize) lines.push_back(prim);
    const double top = height() * 0.12;
    const render::FittedElevation elevation(QRectF(0, top, width(), height() * 0.8), s.totalLength);
    elevation.paint(p, lines);
    const auto X = [&](double beamPos) { return elevation.at(beamPos, 0).x(); };
    const auto Y = [&](double fraction) { return elevation.at(0, fraction).y(); };

    const BeamInput in = readBeamInput(beam, detail_.family);
    const Faces f(in);
    const double e = topBarExtension(detail_.variant, in.L(1), in.L(2), in.splice);
    const QColor ruleColour(128, 0, 0);
    QFont small = font();
    small.setPointSizeF(8);
    small.setBold(true);
    p.setFont(small);

    const QString extension = QStringLiteral("e");
    rule(p, X(f.leftFace(2) - e), X(f.leftFace(2)), Y(0.08), extension, ruleColour);
    rule(p, X(f.rightFace(2)), X(f.rightFace(2) + e), Y(0.08), extension, ruleColour);
    p.drawText(QRectF(X(0), Y(0.02), width(), 16), Qt::AlignLeft,
               QStringLiteral("e = ") + extensionRule(detail_.variant) + QStringLiteral("   ") +
                   tr("(top steel past each face of a support)"));
    const QString splice = tr("splice");
    rule(p, X(f.leftFace(2) - e), X(f.leftFace(2) - e + in.splice), Y(0.135), splice, ruleColour);
    rule(p, X(f.rightFace(2) + e - in.splice), X(f.rightFace(2) + e), Y(0.135), splice, ruleColour);
    if (detail_.family == Family::bent) {
        const BendGeometry g = bendGeometry(static_cast<std::int32_t>(in.depth));
        const double atEnd = std::max(in.L(1) / 7, g.m), atSupport = std::max(in.L(1) / 5, g.m);
        rule(p, X(f.rightFace(1)), X(f.rightFace(1) + atEnd), Y(0.43), tr("L1/7 (at least m)"), ruleColour);
        rule(p, X(f.leftFace(2) - atSupport), X(f.leftFace(2)), Y(0.43), tr("L1/5 (at least m)"), ruleColour);
        p.drawText(QRectF(X(0), Y(0.45), width(), 16), Qt::AlignLeft,
                   tr("m = Int(run) + rise/2, rise = depth - 5, hook = depth - 10"));
    } else {
        p.drawText(QRectF(X(0), Y(0.43), width(), 16), Qt::AlignLeft,
                   tr("bottom bars lap 10 cm past the support faces; top bars keep 5 cm from the beam ends"));
    }

    QFont big = font();
    big.setPointSize(26);
    big.setBold(true);
    p.setFont(big);
    p.setPen(QColor(128, 0, 0));
    p.drawText(QRectF(12, 4, width() - 24, top), Qt::AlignRight | Qt::AlignVCenter,
               tr("DETAIL %1").arg(detail_.number()));
}

}  // namespace vek::app
