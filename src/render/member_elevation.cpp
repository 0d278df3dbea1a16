#include "render/member_elevation.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "render/qt_text.h"
#include "render/twips.h"

namespace vek::render {

namespace {

// Room kept between a label and anything else, in canvas pixels.
constexpr double kGap = 1.5;
constexpr double kBarGap = 2.5;  // between a label and its own bar
constexpr double kRowGap = 3;
// How far a lap's mark reaches past the lines of its two pieces: less than the
// room a label keeps from a line, so that no label stands on it.
constexpr double kLapMargin = 1;
// Rows of labels above or below the beam tried for a leader that crosses no label.
constexpr int kClearRows = 4;
// How far inside a label a leader would have to reach to pass behind it.
constexpr double kInside = 0.25;
// How much longer than asked a beam is drawn at most for its labels' sake.
constexpr double kMostLonger = 4;
// How far in from a label's end its leader may meet it.
constexpr double kLeaderInset = 1.5;

QFont labelFont(const PaintStyle& style)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(kBarLabelPoints * style.pointScale);
    return f;
}

QFont baseFont() { return QFont(QStringLiteral("Sans Serif")); }

QFontMetricsF metricsOf(const QFont& f, const QPaintDevice* device)
{
    return device ? QFontMetricsF(f, device) : QFontMetricsF(f);
}

Canvas wholeBeam(double totalLength)
{
    Canvas c;
    c.requestFit();
    c.prepare(totalLength);
    return c;
}

// Whether a segment meets a rectangle (its inside or its edge).
bool meets(const QRectF& r, const QLineF& l)
{
    if (std::max(l.x1(), l.x2()) < r.left() || std::min(l.x1(), l.x2()) > r.right() ||
        std::max(l.y1(), l.y2()) < r.top() || std::min(l.y1(), l.y2()) > r.bottom())
        return false;
    // Clip the segment against the rectangle (Liang–Barsky).
    double t0 = 0, t1 = 1;
    const double dx = l.dx(), dy = l.dy();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

double distanceTo(const QLineF& l, const QPointF& p)
{
    const QPointF d = l.p2() - l.p1();
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - l.p1(), d) / len2, 0.0, 1.0) : 0;
    const QPointF at = l.p1() + t * d;
    return std::hypot(p.x() - at.x(), p.y() - at.y());
}

}  // namespace

QSizeF MemberElevation::restSurface() { return {kRestWidth / kTwipsPerPixel, kSurfaceHeight / kTwipsPerPixel}; }

MemberElevation::MemberElevation(const MemberPicture& picture, const QPaintDevice* device, const PaintStyle& style,
                                 const QSizeF& surface)
    : picture_(picture), style_(style), surface_(surface)
{
    const Canvas canvas = wholeBeam(picture.totalLength);
    const QSizeF rest = restSurface();
    const double sx = surface.width() > 0 ? surface.width() / rest.width() : 1;
    const double sy = surface.height() > 0 ? surface.height() / rest.height() : 1;
    const auto px = [&](double x, double y) {
        return QPointF(canvas.toX(x) / kTwipsPerPixel * sx, canvas.toY(y) / kTwipsPerPixel * sy);
    };
    const auto lineOf = [&](const Primitive& p) { return QLineF(px(p.x1, p.y1), px(p.x2, p.y2)); };
    for (const Primitive& p : picture.fixed) lines_.push_back({lineOf(p), toQColor(p.colour), -1});
    for (std::size_t i = 0; i < picture.bars.size(); ++i)
        for (const Primitive& p : picture.bars[i].lines)
            lines_.push_back({lineOf(p), toQColor(p.colour), static_cast<int>(i)});
    for (const PictureLap& lap : picture.laps) {
        const QPointF a = px(lap.x1, lap.y1), b = px(lap.x2, lap.y2);
        const QRectF box = QRectF(a, b).normalized().adjusted(0, -kLapMargin, 0, kLapMargin);
        laps_.push_back({q(lap.bar), QString("lap %1 cm of %2").arg(lap.length).arg(q(lap.bar)), box});
    }
    for (const Primitive& t : picture.texts) {
        const QFontMetricsF m(primitiveFont(baseFont(), t, style), device);
        const QString text = q(t.text);
        const QPointF at = px(t.x1, t.y1);
        textAt_.push_back(at + QPointF(0, m.ascent()));
        textBoxes_.push_back(QRectF(at, QSizeF(m.horizontalAdvance(text), m.height()))
                                 .united(m.boundingRect(text).translated(at + QPointF(0, m.ascent()))));
    }
    // A caption that a line crosses (a bay too short for its caption, the
    // support strokes through it) moves under the beam, into the first row
    // where it meets no other.
    double under = -1e9;
    for (const Line& l : lines_) under = std::max({under, l.line.y1(), l.line.y2()});
    for (std::size_t i = 0; i < textBoxes_.size(); ++i) {
        const QRectF inside = textBoxes_[i].adjusted(0.5, 0.5, -0.5, -0.5);
        if (std::none_of(lines_.begin(), lines_.end(), [&](const Line& l) { return meets(inside, l.line); })) continue;
        for (int row = 0;; ++row) {
            QRectF moved = textBoxes_[i];
            moved.moveTop(under + 2 * kGap + row * (moved.height() + kRowGap));
            const QRectF padded = moved.adjusted(-kGap, -kGap, kGap, kGap);
            bool clear = true;
            for (std::size_t j = 0; j < textBoxes_.size(); ++j)
                if (j != i && padded.intersects(textBoxes_[j])) clear = false;
            if (!clear) continue;
            textAt_[i] += QPointF(0, moved.top() - textBoxes_[i].top());
            textBoxes_[i] = moved;
            break;
        }
    }

    // Texts that would stand on each other (the link counts over bays too short
    // for them) step away from the beam a row at a time, each where it meets no
    // text before it and no line.
    double low = 1e9, high = -1e9;
    for (const Line& l : lines_) {
        low = std::min({low, l.line.y1(), l.line.y2()});
        high = std::max({high, l.line.y1(), l.line.y2()});
    }
    for (std::size_t i = 0; i < textBoxes_.size(); ++i) {
        const auto clear = [&](const QRectF& box) {
            const QRectF padded = box.adjusted(-kGap, -kGap, kGap, kGap);
            for (std::size_t j = 0; j < i; ++j)
                if (padded.intersects(textBoxes_[j])) return false;
            const QRectF inside = box.adjusted(0.5, 0.5, -0.5, -0.5);
            return std::none_of(lines_.begin(), lines_.end(), [&](const Line& l) { return meets(inside, l.line); });
        };
        if (clear(textBoxes_[i])) continue;
        const double away = textBoxes_[i].center().y() < (low + high) / 2 ? -1 : 1;
        for (int row = 1; row < 100; ++row) {
            const double by = away * row * (textBoxes_[i].height() + kRowGap);
            if (!clear(textBoxes_[i].translated(0, by))) continue;
            textBoxes_[i].translate(0, by);
            textAt_[i] += QPointF(0, by);
            break;
        }
    }

    const QFontMetricsF m = metricsOf(labelFont(style), device);
    labelHeight_ = m.height();
    std::vector<QLineF> runs;  // each label's bar, the line it stands by
    for (const PictureBar& b : picture.bars) {
        if (b.label.empty()) continue;
        const QString text = q(b.label);
        const double w = std::max(m.horizontalAdvance(text), m.boundingRect(text).width()) + 2;
        labels_.push_back({q(b.mark), text, toQColor(b.colour), QRectF(0, 0, w, labelHeight_), {}});
        runs.push_back(QLineF(px(b.x1, b.y), px(b.x2, b.y)));
    }
    // Within the beam's length where every leader so keeps clear of the
    // labels, else where the labels near the ends may reach past them.
    if (!place(runs, true) || !leadersClear()) place(runs, false);

    box_ = QRectF();
    const auto add = [this](const QRectF& r) { box_ = box_.isNull() ? r : box_.united(r); };
    for (const Line& l : lines_) add(QRectF(l.line.p1(), l.line.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5));
    for (const QRectF& r : textBoxes_) add(r);
    for (const Label& l : labels_) add(l.box);
    for (const Lap& l : laps_) add(l.box);
}

bool MemberElevation::free(const QRectF& box) const
{
    const QRectF padded = box.adjusted(-kGap, -kGap, kGap, kGap);
    for (const QRectF& r : textBoxes_)
        if (padded.intersects(r)) return false;
    for (const Line& l : lines_)
        if (meets(padded, l.line)) return false;
    return true;
}

bool MemberElevation::place(const std::vector<QLineF>& runs, bool within)
{
    // Each label's run (its bar's line) and size, then the placing: first
    // beside the bar, the shortest bars first (they have least room), then
    // in rows above or below the beam for the rest, from left to right.
    struct Want {
        std::size_t label;
        QLineF run;
        double w;
    };
    std::vector<Want> wants;
    for (std::size_t i = 0; i < labels_.size(); ++i) wants.push_back({i, runs[i], labels_[i].box.width()});
    std::vector<bool> settled(labels_.size(), false);  // the labels placed so far
    const double h = labelHeight_;
    const auto open = [&](const QRectF& box) {
        const QRectF padded = box.adjusted(-kGap, -kGap, kGap, kGap);
        for (std::size_t i = 0; i < labels_.size(); ++i)
            if (settled[i] &&
                (padded.intersects(labels_[i].box) || (labels_[i].leader && meets(padded, *labels_[i].leader))))
                return false;
        return free(box);
    };
    // How many labels and captions a leader crosses (or labels alone).
    const auto crossings = [&](const QLineF& leader, bool captions = true) {
        int n = 0;
        for (std::size_t i = 0; i < labels_.size(); ++i) n += settled[i] && meets(labels_[i].box, leader);
        if (captions)
            for (const QRectF& r : textBoxes_) n += meets(r, leader);
        return n;
    };
    // `within`: every label stands within the beam's length, those near its
    // ends moved inwards (their leaders still under them), so that a fit of
    // the beam shows every label whole and no label's overhang shortens it.
    double beamFrom = std::numeric_limits<double>::max(), beamTo = -std::numeric_limits<double>::max();
    for (const Line& l : lines_) {
        beamFrom = std::min({beamFrom, l.line.x1(), l.line.x2()});
        beamTo = std::max({beamTo, l.line.x1(), l.line.x2()});
    }
    const auto inward = [&](QRectF box) {
        if (!within || beamFrom > beamTo) return box;
        box.moveLeft(box.width() <= beamTo - beamFrom ? std::clamp(box.left(), beamFrom, beamTo - box.width())
                                                      : (beamFrom + beamTo - box.width()) / 2);
        return box;
    };
    const auto take = [&](std::size_t i, const QRectF& box, std::optional<QLineF> leader) {
        labels_[i].box = box;
        labels_[i].leader = leader;
        settled[i] = true;
    };

    std::vector<std::size_t> order(wants.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return wants[a].run.length() < wants[b].run.length(); });
    std::vector<std::size_t> left, beside;
    for (std::size_t k : order) {
        const Want& want = wants[k];
        const double x1 = want.run.x1(), x2 = want.run.x2(), y = want.run.y1();
        bool done = false;
        // Right by the bar, then one or two rows off it with a short leader.
        for (int away = 0; away < 3 && !done; ++away)
            for (int above = 1; above >= 0 && !done; --above)
                for (double t : {0.5, 0.3, 0.7, 0.1, 0.9}) {
                    const double cx = x1 + t * (x2 - x1);
                    const double top = above ? y - kBarGap - h - away * (h + kRowGap)
                                             : y + kBarGap + away * (h + kRowGap);
                    QRectF box(cx - want.w / 2, top, want.w, h);
                    // A label shorter than its bar stays over the bar; a longer one
                    // stands over its middle, within the beam.
                    if (want.w < x2 - x1) box.moveLeft(std::clamp(box.left(), x1, x2 - want.w));
                    box = inward(box);
                    std::optional<QLineF> leader;
                    if (away > 0) {
                        const double lx = within ? std::clamp(cx, box.left() + kLeaderInset, box.right() - kLeaderInset)
                                                 : box.center().x();
                        leader = QLineF(QPointF(lx, above ? box.bottom() : box.top()), QPointF(cx, y));
                    }
                    if (!open(box) || (leader && crossings(*leader) > 0)) continue;
                    take(want.label, box, leader);
                    done = true;
                    break;
                }
        (done ? beside : left).push_back(k);
    }

    // Rows above and below the beam, clear of its lines and captions (the
    // labels placed so far are kept clear of as the rows fill).
    double top = 1e9, bottom = -1e9, middle = 0;
    {
        double lo = 1e9, hi = -1e9;
        for (const Line& l : lines_)
            if (l.bar < 0 && l.colour == toQColor(Colour::supportGreen)) {
                lo = std::min({lo, l.line.y1(), l.line.y2()});
                hi = std::max({hi, l.line.y1(), l.line.y2()});
            }
        middle = lo < hi ? (lo + hi) / 2 : 0;
    }
    for (const Line& l : lines_) {
        top = std::min({top, l.line.y1(), l.line.y2()});
        bottom = std::max({bottom, l.line.y1(), l.line.y2()});
    }
    for (const QRectF& r : textBoxes_) {
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
    }
    const auto rowTop = [&](bool above, int row) {
        return above ? top - 2 * kGap - h - row * (h + kRowGap) : bottom + 2 * kGap + row * (h + kRowGap);
    };
    // The row nearest the beam with room whose leader crosses no label, the
    // label over its bar's middle or as near it as it may stand. Past
    // kClearRows rows: none, unless `anyway`, which takes the leader that
    // crosses fewest.
    const auto nearMiddle = [&](std::size_t k, bool above, bool anyway) {
        const Want& want = wants[k];
        const double x1 = want.run.x1(), x2 = want.run.x2(), y = want.run.y1();
        const double from = std::min(x1, x2), to = std::max(x1, x2), mid = (from + to) / 2;
        struct Best {
            QRectF box;
            QLineF leader;
            int crossed = std::numeric_limits<int>::max();
        } best;
        for (int row = 0; best.crossed > 0 && (row < kClearRows || best.crossed == std::numeric_limits<int>::max());
             ++row) {
            const double boxTop = rowTop(above, row);
            // Over the bar's middle, then a quarter label at a time to either
            // side while the label still reaches over the bar: its leader stands
            // upright, down (or up) to the bar.
            for (int step = 0; best.crossed > 0; ++step) {
                bool reaches = false;
                for (int side : {1, -1}) {
                    if (step == 0 && side < 0) continue;
                    const QRectF asked(mid - want.w / 2 + side * step * want.w / 4, boxTop, want.w, h);
                    if (std::max(asked.left() + 3, from) > std::min(asked.right() - 3, to)) continue;
                    reaches = true;
                    const QRectF box = inward(asked);
                    if (step > 0 && box == inward(asked.translated(-side * want.w / 4, 0))) continue;  // as before
                    const double lo = std::max(box.left() + 3, from), hi = std::min(box.right() - 3, to);
                    if (lo > hi) continue;
                    if (!open(box)) continue;
                    // The leader by the middle, or beside whatever it would cross (a bay's caption).
                    for (double t : {-1.0, 0.5, 0.25, 0.75, 0.1, 0.9, 0.0, 1.0}) {
                        const double x = t < 0 ? std::clamp(mid, lo, hi) : lo + t * (hi - lo);
                        const QLineF leader(QPointF(x, above ? box.bottom() : box.top()), QPointF(x, y));
                        const int n = crossings(leader);
                        if (n < best.crossed) best = {box, leader, n};
                        if (n == 0) break;
                    }
                    if (best.crossed == 0) break;
                }
                if (!reaches) break;
            }
        }
        if (best.crossed > 0 && !anyway) return false;
        take(want.label, best.box, best.leader);
        return true;
    };
    // Where the labels crowd so that some leader would pass behind a label:
    // first each leader its own place along the beam, each as far left on its
    // bar as the ones before leave room for (past the captions and the labels
    // that stay); then the labels from both ends inwards, the left ones
    // reaching left from their leaders, the right ones right, each in the
    // first row out where it meets nothing, so that the rows rise towards the
    // middle of a crowd. A label so covers only leaders of rows nearer the
    // beam, and its leader passes only labels that reach away from it.
    // Whether every label found such a place.
    const auto staircase = [&](std::vector<std::size_t> side, bool above, bool slanting) {
        const double edge0 = above ? rowTop(above, 0) + h : rowTop(above, 0);
        const auto runFrom = [&](std::size_t k) { return std::min(wants[k].run.x1(), wants[k].run.x2()); };
        const auto runTo = [&](std::size_t k) { return std::max(wants[k].run.x1(), wants[k].run.x2()); };
        // A bar wholly under a caption (a link count over a short piece) has
        // its leader pass the caption: never a label.
        std::vector<bool> captions(wants.size(), true);
        const auto clearAt = [&](std::size_t k, double x) {
            return crossings(QLineF(QPointF(x, edge0), QPointF(x, wants[k].run.y1())), captions[k]) == 0;
        };
        std::vector<double> reach(wants.size(), 0), at(wants.size(), 0);
        for (std::size_t k : side)
            for (const bool past : {true, false}) {
                captions[k] = past;
                reach[k] = runTo(k);
                for (double x = runTo(k); x >= runFrom(k) && !clearAt(k, x); x -= 1) reach[k] = x - 1;
                if (reach[k] >= runFrom(k)) break;
            }
        std::stable_sort(side.begin(), side.end(), [&](std::size_t a, std::size_t b) { return reach[a] < reach[b]; });
        std::vector<std::size_t> fixed, loose;  // with a place for the leader, and without
        double next = -std::numeric_limits<double>::max();
        for (std::size_t k : side) {
            bool found = false;
            for (double x = std::max(std::min(runFrom(k) + 1, runTo(k)), next); x <= reach[k]; x += 1)
                if (clearAt(k, x)) {
                    at[k] = x;
                    next = x + kLeaderInset + kGap + 0.5;
                    found = true;
                    break;
                }
            // Too crowded for a place of its own: as near the ones before as its bar allows.
            for (double x = reach[k]; x >= runFrom(k) && !found; x -= 1)
                if (clearAt(k, x)) {
                    at[k] = x;
                    found = true;
                }
            (found ? fixed : loose).push_back(k);
        }
        std::stable_sort(fixed.begin(), fixed.end(), [&](std::size_t a, std::size_t b) { return at[a] < at[b]; });
        std::vector<bool> waiting(wants.size(), false);
        for (std::size_t k : fixed) waiting[k] = true;
        const int rows = static_cast<int>(side.size()) + 2 * kClearRows;
        // Whether a box keeps clear of the leaders still to come.
        const auto spares = [&](const QRectF& box) {
            for (std::size_t k : fixed)
                if (waiting[k] && at[k] > box.left() - kGap && at[k] < box.right() + kGap) return false;
            return true;
        };
        const auto put = [&](std::size_t k, bool reachLeft) {
            const Want& want = wants[k];
            const double x = at[k], y = want.run.y1();
            waiting[k] = false;
            for (int row = 0; row < rows; ++row) {
                const double boxTop = rowTop(above, row);
                const QLineF leader(QPointF(x, above ? boxTop + h : boxTop), QPointF(x, y));
                if (crossings(leader, captions[k]) > 0) return false;  // so does every longer one
                for (const double left : {x - want.w / 2, reachLeft ? x + kLeaderInset - want.w : x - kLeaderInset}) {
                    const QRectF box = inward(QRectF(left, boxTop, want.w, h));
                    if (!open(box) || !spares(box)) continue;
                    take(want.label, box, leader);
                    return true;
                }
            }
            return false;
        };
        bool all = true;
        for (std::size_t lo = 0, hi = fixed.size(); lo < hi;) {
            if (!put(fixed[lo], true)) loose.push_back(fixed[lo]);
            if (++lo < hi && !put(fixed[--hi], false)) loose.push_back(fixed[hi]);
        }
        // Within the beam, a label with no place of its own gives the placing up.
        if (within && !loose.empty()) return false;
        for (std::size_t k : loose) {
            const Want& want = wants[k];
            const double from = runFrom(k), last = runTo(k), y = want.run.y1(), mid = (from + last) / 2;
            // Any upright leader from the bar that passes no label, its label
            // reaching either way.
            bool done = false;
            for (double x = from; x <= last && !done; x += 2)
                for (int row = 0; row < rows && !done; ++row) {
                    const double boxTop = rowTop(above, row);
                    const QLineF leader(QPointF(x, above ? boxTop + h : boxTop), QPointF(x, y));
                    if (crossings(leader, false) > 0) break;
                    // The label over its leader, or as far to either side as it still stands over it.
                    for (double off = 0; off < want.w / 2 - 3 && !done; off += 6)
                        for (const double side : {-1.0, 1.0}) {
                            const QRectF box = inward(QRectF(x - want.w / 2 + side * off, boxTop, want.w, h));
                            if (!open(box)) continue;
                            take(want.label, box, leader);
                            done = true;
                            break;
                        }
                }
            // Labels beside the bars over this one leave no upright way out: a
            // leader slanting from some point of the bar to the first row out
            // that is still empty, through whatever gap the rows between leave;
            // else the same on the beam's other side.
            for (const bool up : {above, !above}) {
                if (done || !slanting) break;
                int empty = 0;
                const auto used = [&](int row) {
                    const double boxTop = rowTop(up, row);
                    for (std::size_t i = 0; i < labels_.size(); ++i)
                        if (settled[i] && labels_[i].box.bottom() > boxTop && labels_[i].box.top() < boxTop + h)
                            return true;
                    return false;
                };
                while (empty < 4 * rows && used(empty)) ++empty;
                const int samples = std::clamp(static_cast<int>(last - from) / 2, 1, 16);
                for (int row = empty; row < empty + 3 && !done; ++row)
                    for (double dx = 0; dx <= 2 * want.w && !done; dx += 4)
                        for (const double side : {-1.0, 1.0}) {
                            const QRectF box = inward(QRectF(mid - want.w / 2 + side * dx, rowTop(up, row), want.w, h));
                            if (!open(box)) continue;
                            const QPointF end(box.center().x(), up ? box.bottom() : box.top());
                            for (int i = 0; i <= samples && !done; ++i) {
                                const QLineF leader(end, QPointF(from + i * (last - from) / samples, y));
                                if (crossings(leader, false) > 0) continue;
                                take(want.label, box, leader);
                                done = true;
                            }
                            if (done) break;
                        }
            }
            if (!done) {
                all = false;
                nearMiddle(k, above, true);
            }
        }
        return all;
    };
    std::stable_sort(left.begin(), left.end(), [&](std::size_t a, std::size_t b) {
        return wants[a].run.center().x() < wants[b].run.center().x();
    });
    // Each side as near the bars' middles as may be; the labels that found no
    // clear row so, in a staircase after them; where even that leaves a leader
    // behind a label, the side's rows as a staircase; and where the labels
    // beside the bars still stand in every leader's way, they too.
    for (const bool above : {true, false}) {
        const auto onSide = [&](std::size_t k) { return (wants[k].run.y1() < middle) == above; };
        std::vector<std::size_t> side, crowded, all;
        for (std::size_t k : left)
            if (onSide(k)) side.push_back(k);
        for (std::size_t k : beside)
            if (onSide(k)) all.push_back(k);
        all.insert(all.end(), side.begin(), side.end());
        const auto unsettle = [&](const std::vector<std::size_t>& ks) {
            for (std::size_t k : ks) settled[wants[k].label] = false;
        };
        for (std::size_t k : side)
            if (!nearMiddle(k, above, false)) crowded.push_back(k);
        if (crowded.empty() || staircase(crowded, above, false)) continue;
        unsettle(side);
        if (staircase(side, above, false)) continue;
        unsettle(all);
        if (!staircase(all, above, true) && within) return false;
    }
    return true;
}

bool MemberElevation::leadersClear() const
{
    for (const Label& a : labels_)
        for (const Label& b : labels_)
            if (&a != &b && b.leader && meets(a.box.adjusted(kInside, kInside, -kInside, -kInside), *b.leader))
                return false;
    return true;
}

MemberElevation MemberElevation::clearOf(const MemberPicture& picture, const QPaintDevice* device,
                                         const PaintStyle& style, const QSizeF& surface)
{
    MemberElevation e(picture, device, style, surface);
    for (double longer = 1.25; !e.leadersClear() && longer <= kMostLonger; longer *= 1.25)
        e = MemberElevation(picture, device, style, QSizeF(surface.width() * longer, surface.height()));
    return e;
}

std::vector<QLineF> MemberElevation::lines() const
{
    std::vector<QLineF> out;
    for (const Line& l : lines_) out.push_back(l.line);
    return out;
}

std::vector<QLineF> MemberElevation::supportLines() const
{
    std::vector<QLineF> out;
    for (const Line& l : lines_)
        if (l.bar < 0 && l.colour == toQColor(Colour::supportGreen)) out.push_back(l.line);
    return out;
}

std::vector<QLineF> MemberElevation::linesOf(const QString& mark) const
{
    std::vector<QLineF> out;
    for (const Line& l : lines_)
        if (l.bar >= 0 && q(picture_.bars[static_cast<std::size_t>(l.bar)].mark) == mark) out.push_back(l.line);
    return out;
}

QRectF MemberElevation::box() const
{
    QRectF b = box_;
    for (const Label& l : labels_)
        if (l.leader) b = b.united(QRectF(l.leader->p1(), l.leader->p2()).normalized());
    return b;
}

QTransform MemberElevation::fitted(const QRectF& target) const
{
    // A pen one drawing pixel wide reaches half a pixel past its line.
    const QRectF drawn = box().adjusted(-1, -1, 1, 1);
    const double margin = 0.02 * std::min(target.width(), target.height());
    const QRectF room = target.adjusted(margin, margin, -margin, -margin);
    const double s = std::max(1e-9, std::min(room.width() / drawn.width(), room.height() / drawn.height()));
    QTransform t;
    t.translate(room.center().x(), room.center().y());
    t.scale(s, s);
    t.translate(-drawn.center().x(), -drawn.center().y());
    return t;
}

void MemberElevation::paint(QPainter& p, const QRectF& target, const QString& selected) const
{
    paint(p, fitted(target), selected);
}

void MemberElevation::paint(QPainter& p, const QTransform& at, const QString& selected) const
{
    p.save();
    p.setTransform(at, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Each lap under the lines: a tint of its bar's colour over the length the
    // two pieces share, closed by a stroke at either end.
    for (std::size_t i = 0; i < laps_.size(); ++i) {
        const QColor c = toQColor(picture_.laps[i].colour);
        QColor tint = c;
        tint.setAlpha(70);
        p.fillRect(laps_[i].box, tint);
        QPen ends(c, 1);
        ends.setCosmetic(!style_.scaledLines);
        p.setPen(ends);
        p.drawLine(laps_[i].box.topLeft(), laps_[i].box.bottomLeft());
        p.drawLine(laps_[i].box.topRight(), laps_[i].box.bottomRight());
    }
    QPen pen;
    pen.setWidthF(1);
    pen.setCosmetic(!style_.scaledLines);
    const auto isSelected = [&](int bar) {
        return bar >= 0 && !selected.isEmpty() && q(picture_.bars[static_cast<std::size_t>(bar)].mark) == selected;
    };
    for (const Line& l : lines_) {
        pen.setColor(l.colour);
        pen.setWidthF(isSelected(l.bar) ? 3 : 1);
        p.setPen(pen);
        p.drawLine(l.line);
    }
    // Bay captions and link counts where the calculator puts them, or under the beam.
    for (std::size_t i = 0; i < picture_.texts.size(); ++i) {
        const Primitive& t = picture_.texts[i];
        p.setFont(primitiveFont(baseFont(), t, style_));
        p.setPen(toQColor(t.colour));
        p.drawText(textAt_[i], q(t.text));
    }

    // The leaders first, then each label on a ground of its own, so that a
    // leader passing behind a label is cut by it.
    for (const Label& l : labels_) {
        if (!l.leader) continue;
        QColor c = l.colour;
        c.setAlpha(150);
        pen.setColor(c);
        pen.setWidthF(l.mark == selected && !selected.isEmpty() ? 2 : 0.8);
        p.setPen(pen);
        p.drawLine(*l.leader);
    }
    p.setFont(labelFont(style_));
    for (const Label& l : labels_) {
        p.fillRect(l.box, l.mark == selected && !selected.isEmpty() ? QColor(255, 240, 150) : QColor(Qt::white));
        p.setPen(l.colour);
        p.drawText(l.box, Qt::AlignCenter, l.text);
    }
    p.restore();
}

QString MemberElevation::markAt(const QRectF& target, const QPointF& point) const
{
    bool invertible = false;
    const QTransform t = fitted(target);
    const QPointF at = t.inverted(&invertible).map(point);
    if (!invertible) return {};
    // A bar within a few screen pixels, the nearest.
    return markAt(at, 4 / std::max(1e-9, t.m11()));
}

QString MemberElevation::lapTextAt(const QPointF& at) const
{
    for (const Lap& l : laps_)
        if (l.box.contains(at)) return l.text;
    return {};
}

QString MemberElevation::markAt(const QPointF& at, double reach) const
{
    for (const Label& l : labels_)
        if (l.box.contains(at)) return l.mark;
    double best = reach;
    QString mark;
    for (const Line& l : lines_) {
        if (l.bar < 0) continue;
        const PictureBar& b = picture_.bars[static_cast<std::size_t>(l.bar)];
        if (b.mark.empty()) continue;
        const double d = distanceTo(l.line, at);
        if (d <= best) {
            best = d;
            mark = q(b.mark);
        }
    }
    return mark;
}

void paintMemberPage(QPainter& p, const QRectF& page, const MemberPicture& picture, const QString& title)
{
    QFont heading(QStringLiteral("Sans Serif"));
    heading.setPointSizeF(11);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(Qt::black);
    const double line = QFontMetricsF(heading, p.device()).height();
    p.drawText(QRectF(page.left(), page.top(), page.width(), line), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QRectF rest = page.adjusted(0, line * 1.8, 0, 0);
    p.fillRect(rest, Qt::white);
    const PaintStyle style = deviceStyle(p.device()->logicalDpiY());
    MemberElevation::clearOf(picture, p.device(), style, MemberElevation::restSurface()).paint(p, rest);
}

}  // namespace vek::render
