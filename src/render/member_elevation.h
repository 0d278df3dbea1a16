// A member's elevation as the schedule shows and prints it (the Elevation tab,
// the PDF's elevation pages): the picture of schedule/member_picture.h laid
// out for a device, each bar's label placed where it overlaps no other label
// and crosses no line, beside its bar where there is room, else in a row above
// or below the beam with a leader line to its bar.
#pragma once

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <optional>
#include <vector>

#include "render/elevation_painter.h"
#include "schedule/member_picture.h"

class QPaintDevice;
class QPainter;

namespace vek::render {

inline constexpr double kBarLabelPoints = 8;

class MemberElevation {
public:
    struct Label {
        QString mark;
        QString text;
        QColor colour;
        QRectF box;                    // where the text stands
        std::optional<QLineF> leader;  // from the box to its bar, where it stands away from it
    };

    // The beam's canvas as a page draws it: the whole beam across the calculator's
    // band, its height the calculator's.
    static QSizeF restSurface();

    // Laid out with the fonts as `device` measures them (none: the screen's), the
    // beam drawn across `surface` logical pixels (its lines; the labels stand
    // around them at their own size): a wider surface is a closer look, a taller
    // one spreads the layers apart.
    MemberElevation(const MemberPicture& picture, const QPaintDevice* device, const PaintStyle& style = {},
                    const QSizeF& surface = restSurface());

    // The same, or longer where the labels crowd so that some leader would pass
    // behind a label: the least length, a quarter longer at a time up to about
    // four times, at which none does.
    static MemberElevation clearOf(const MemberPicture& picture, const QPaintDevice* device, const PaintStyle& style,
                                   const QSizeF& surface);

    const QSizeF& surface() const { return surface_; }
    // Whether no leader passes behind a label.
    bool leadersClear() const;

    // All in the logical pixels of the whole beam's canvas (before fitting).
    const std::vector<Label>& labels() const { return labels_; }
    const std::vector<QRectF>& textBoxes() const { return textBoxes_; }  // bay captions, link counts
    // Each lap of a lapped bar: where its two pieces overlap, the box from the one
    // line to the other, a little beyond both.
    struct Lap {
        QString bar;
        QString text;  // "lap 100 cm"
        QRectF box;
    };
    const std::vector<Lap>& laps() const { return laps_; }
    std::vector<QLineF> lines() const;  // every line drawn: bars, supports, hooks, link ticks
    std::vector<QLineF> supportLines() const;
    std::vector<QLineF> linesOf(const QString& mark) const;  // the lines of the bar of a mark
    QRectF box() const;                                      // everything that is painted

    // Into a rectangle, proportions kept, centred, a small margin clear.
    QTransform fitted(const QRectF& target) const;
    // `selected`: the mark of the bar drawn heavier, its label on a tint.
    void paint(QPainter& painter, const QRectF& target, const QString& selected = {}) const;
    // Through a transform of its own (a view's zoom and scroll).
    void paint(QPainter& painter, const QTransform& at, const QString& selected = {}) const;
    // The mark of the bar or label at a point of the target (empty: none).
    QString markAt(const QRectF& target, const QPointF& point) const;
    // The same in this elevation's own pixels.
    QString markAt(const QPointF& point, double reach) const;
    // "lap 100 cm of B25-03": the lap at a point of this elevation's pixels (empty: none).
    QString lapTextAt(const QPointF& point) const;

private:
    struct Line {
        QLineF line;
        QColor colour;
        int bar = -1;  // the picture's bar it belongs to; -1: a fixed line
    };
    // Whether every label found a place where no leader passes behind one;
    // `within`: every label within the beam's length.
    bool place(const std::vector<QLineF>& runs, bool within);
    bool free(const QRectF& box) const;

    MemberPicture picture_;
    PaintStyle style_;
    QSizeF surface_;
    std::vector<Line> lines_;
    std::vector<Label> labels_;
    std::vector<QRectF> textBoxes_;
    std::vector<Lap> laps_;
    std::vector<QPointF> textAt_;  // each text's baseline origin
    double labelHeight_ = 0;
    QRectF box_;
};

// An elevation page of the schedule's PDF: the title line, the member fitted below.
void paintMemberPage(QPainter& painter, const QRectF& page, const MemberPicture& picture, const QString& title);

}  // namespace vek::render
