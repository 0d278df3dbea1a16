#include "render/schedule_document.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>

#include "details/solution.h"
#include "render/drawing_export.h"
#include "schedule/schedule_text.h"

namespace vek::render {

namespace {

// Points to the device's own point size: 1 when the device runs at 72 dots per
// inch, less when the painter is scaled up to a finer device. Set while a
// document is painted.
double gPointScale = 1;

// Page geometry in points.
constexpr double kMargin = 36;
constexpr double kTitleHeight = 34;
constexpr double kRowHeight = 30;
constexpr double kHeaderHeight = 22;

// Fonts in the document's points, on a device whose painter draws in points.
QFont font(double points, bool bold = false)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(points * gPointScale);
    f.setBold(bold);
    return f;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

struct Column {
    const char* title;
    double width;
    Qt::Alignment align;
};

const Column kColumns[] = {
    {"member", 50, Qt::AlignLeft},      {"mark", 48, Qt::AlignLeft},       {"Ø", 22, Qt::AlignHCenter},
    {"members", 42, Qt::AlignRight},    {"bars each", 36, Qt::AlignRight}, {"total", 34, Qt::AlignRight},
    {"length (cm)", 42, Qt::AlignRight}, {"shape (cm)", 156, Qt::AlignCenter}, {"kg/m", 38, Qt::AlignRight},
    {"mass (kg)", 50, Qt::AlignRight},
};

// Lays the document out page by page. Run once without painting to count the
// pages, then again to paint them with "page n of m" known.
class Flow {
public:
    Flow(QPagedPaintDevice* pdf, QPainter* p, const Project& project, const QDate& date, int pages)
        : pdf_(pdf), p_(p), project_(project), date_(date), pages_(pages)
    {
        startPage();
    }

    int page() const { return page_; }
    bool painting() const { return p_ != nullptr; }
    QPainter& painter() { return *p_; }
    double width() const { return pageSize().width() - 2 * kMargin; }
    double left() const { return kMargin; }

    // The top of a block of this height, on a new page when this one is full;
    // `repeat` paints again whatever a continued block needs at the top (a header).
    double take(double height, const std::function<void()>& repeat = {})
    {
        if (y_ + height > pageSize().height() - kMargin) {
            newPage(false);
            if (repeat) repeat();
        }
        const double top = y_;
        y_ += height;
        return top;
    }
    void skip(double height) { y_ += height; }
    void newPage(bool landscape)
    {
        landscape_ = landscape;
        if (pdf_) {
            pdf_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            pdf_->newPage();
        }
        ++page_;
        startPage();
    }
    QRectF rest() const
    {
        return QRectF(kMargin, y_, width(), pageSize().height() - kMargin - y_);
    }

private:
    QSizeF pageSize() const { return landscape_ ? QSizeF(842, 595) : QSizeF(595, 842); }

    void startPage()
    {
        y_ = kMargin;
        if (p_) {
            const double w = width();
            p_->setPen(Qt::black);
            p_->setFont(font(13, true));
            p_->drawText(QRectF(kMargin, y_, w, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         "Bar schedule: " + q(project_.name));
            p_->setFont(font(8));
            p_->drawText(QRectF(kMargin, y_, w, 18), Qt::AlignRight | Qt::AlignVCenter,
                         QString("%1   page %2 of %3").arg(QLocale::c().toString(date_, "d MMMM yyyy")).arg(page_).arg(pages_));
            p_->drawLine(QPointF(kMargin, y_ + 22), QPointF(kMargin + w, y_ + 22));
        }
        y_ += kTitleHeight;
    }

    QPagedPaintDevice* pdf_;
    QPainter* p_;
    const Project& project_;
    QDate date_;
    int pages_;
    int page_ = 1;
    double y_ = 0;
    bool landscape_ = false;
};

// A bar's shape, not to scale, with each segment's length: a straight bar as a
// line; a bent bar as its hooks, top runs, inclined legs and bottom run.
void paintShape(QPainter& p, const QRectF& cell, const ScheduleRow& row)
{
    p.setFont(font(6.5));
    const QRectF r = cell.adjusted(6, 3, -6, -3);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    if (!row.bent) {
        const double y = r.center().y() + 4;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(r.left(), r.top(), r.width(), y - r.top() - 1), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::number(row.length));
        return;
    }
    // Segments: [hook] top run, leg, bottom run, leg, top run [hook].
    const std::vector<int>& s = row.segments;
    // A bar with one hook keeps the orientation of its first bay: bay 1 hooks on
    // the left, the last bay on the right.
    if (s.size() < 5 || s.size() > 7) return;
    const bool leftHook = s.size() == 7 || (s.size() == 6 && row.at.front() == 1);
    const std::size_t first = leftHook ? 1 : 0;
    const bool rightHook = s.size() - first == 6;  // a hook after the five bent parts
    const double top = r.top() + 9, bottom = r.bottom() - 1, hookEnd = top + 8;
    const double unit = r.width() / 9;  // top, leg, bottom (x3), leg, top: 2 + 1 + 3 + 1 + 2
    const QPointF pts[] = {{r.left(), top}, {r.left() + 2 * unit, top}, {r.left() + 3 * unit, bottom},
                           {r.left() + 6 * unit, bottom}, {r.left() + 7 * unit, top}, {r.right(), top}};
    p.drawPolyline(pts, 6);
    if (leftHook) p.drawLine(pts[0], QPointF(pts[0].x(), hookEnd));
    if (rightHook) p.drawLine(pts[5], QPointF(pts[5].x(), hookEnd));
    p.setPen(Qt::black);
    const auto label = [&](QPointF at, int value, Qt::Alignment a) {
        QRectF box(at.x() - 20, at.y() - 9, 40, 9);
        if (a & Qt::AlignLeft) box.moveLeft(at.x() + 1);
        if (a & Qt::AlignRight) box.moveRight(at.x() - 1);
        p.drawText(box, a | Qt::AlignBottom, QString::number(value));
    };
    label((pts[0] + pts[1]) / 2, s[first], Qt::AlignHCenter);
    label((pts[1] + pts[2]) / 2 + QPointF(-3, 4), s[first + 1], Qt::AlignRight);
    label((pts[2] + pts[3]) / 2, s[first + 2], Qt::AlignHCenter);
    label((pts[3] + pts[4]) / 2 + QPointF(3, 4), s[first + 3], Qt::AlignLeft);
    label((pts[4] + pts[5]) / 2, s[first + 4], Qt::AlignHCenter);
    if (leftHook) label(QPointF(pts[0].x(), hookEnd + 9), s[0], Qt::AlignLeft);
    if (rightHook) label(QPointF(pts[5].x(), hookEnd + 9), s.back(), Qt::AlignRight);
}

void paintTableHeader(Flow& f)
{
    const double top = f.take(kHeaderHeight);
    if (!f.painting()) return;
    QPainter& p = f.painter();
    p.setFont(font(7.5, true));
    p.setPen(Qt::black);
    double x = f.left();
    for (const Column& c : kColumns) {
        p.drawText(QRectF(x + 1, top, c.width - 2, kHeaderHeight), c.align | Qt::AlignBottom | Qt::TextWordWrap,
                   c.title);
        x += c.width;
    }
    p.drawLine(QPointF(f.left(), top + kHeaderHeight), QPointF(x, top + kHeaderHeight));
}

void paintRows(Flow& f, const Schedule& s)
{
    paintTableHeader(f);
    for (const ScheduleRow& r : s.rows) {
        const double top = f.take(kRowHeight, [&f] { paintTableHeader(f); });
        if (!f.painting()) continue;
        QPainter& p = f.painter();
        const QString cells[] = {q(r.member.value_or("-")), q(r.mark),
                                 QString::number(r.diameter), QString::number(r.members),
                                 QString::number(r.barsEach), QString::number(r.total),
                                 QString::number(r.length), QString(),
                                 QString::number(r.massPerMetre, 'f', 3), QString::number(r.mass, 'f', 2)};
        double x = f.left();
        for (std::size_t c = 0; c < std::size(kColumns); ++c) {
            const QRectF cell(x, top, kColumns[c].width, kRowHeight);
            if (c == 7) {
                paintShape(p, cell, r);
            } else {
                p.setPen(Qt::black);
                p.setFont(font(8));
                p.drawText(cell.adjusted(2, 0, -2, 0), kColumns[c].align | Qt::AlignVCenter,
                           QFontMetricsF(p.font(), p.device()).elidedText(cells[c], Qt::ElideRight, cell.width() - 4));
            }
            x += kColumns[c].width;
        }
        p.setPen(QColor(200, 200, 200));
        p.drawLine(QPointF(f.left(), top + kRowHeight), QPointF(x, top + kRowHeight));
    }
}

void paintHeading(Flow& f, const QString& text)
{
    f.skip(10);
    const double top = f.take(20);
    if (!f.painting()) return;
    f.painter().setPen(Qt::black);
    f.painter().setFont(font(11, true));
    f.painter().drawText(QRectF(f.left(), top, f.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A paragraph that wraps to the page width.
void paintText(Flow& f, const QString& text, double points = 8.5)
{
    const QFont fo = font(points);
    const QRectF need = QFontMetricsF(fo).boundingRect(QRectF(0, 0, f.width(), 1e6), Qt::TextWordWrap, text);
    const double top = f.take(need.height() + 3);
    if (!f.painting()) return;
    f.painter().setPen(Qt::black);
    f.painter().setFont(fo);
    f.painter().drawText(QRectF(f.left(), top, f.width(), need.height() + 3), Qt::TextWordWrap, text);
}

void paintTotals(Flow& f, const Schedule& s)
{
    paintHeading(f, "Totals per diameter");
    const double widths[] = {40, 60, 80, 80};
    const char* titles[] = {"Ø", "bars", "length (m)", "mass (kg)"};
    const auto row = [&](const QStringList& cells, bool bold) {
        const double top = f.take(14);
        if (!f.painting()) return;
        f.painter().setFont(font(8.5, bold));
        f.painter().setPen(Qt::black);
        double x = f.left();
        for (int c = 0; c < 4; ++c) {
            f.painter().drawText(QRectF(x, top, widths[c] - 6, 14), Qt::AlignRight | Qt::AlignVCenter, cells[c]);
            x += widths[c];
        }
    };
    row({titles[0], titles[1], titles[2], titles[3]}, true);
    for (const DiameterTotal& t : s.totals)
        row({QString::number(t.diameter), QString::number(t.count), QString::number(t.metres, 'f', 2),
             QString::number(t.mass, 'f', 2)},
            false);
    f.skip(4);
    paintText(f, QString("Whole mass: %1 kg").arg(s.mass, 0, 'f', 2), 10);
}

void paintStockPlan(Flow& f, const std::vector<DiameterPlan>& plans)
{
    paintHeading(f, "Stock plan: [pieces | offcut] of stock, in cm");
    int longest = 1;
    for (const DiameterPlan& d : plans)
        for (const CutPattern& c : d.patterns) longest = std::max(longest, c.stock);
    for (const DiameterPlan& d : plans) {
        f.skip(4);
        paintText(f, q(planSummary(d)));
        for (const CutPattern& c : d.patterns) {
            const double top = f.take(18);
            if (!f.painting()) continue;
            QPainter& p = f.painter();
            p.setFont(font(8));
            p.setPen(Qt::black);
            p.drawText(QRectF(f.left(), top, 36, 14), Qt::AlignRight | Qt::AlignVCenter, QString("%1 ×").arg(c.count));
            paintCutPattern(p, QRectF(f.left() + 42, top + 1, f.width() - 42, 12), c, longest);
        }
    }
}

void paintElevations(Flow& f, const Project& project)
{
    for (const Member& m : project.members) {
        const SolveResult r = solveBeam(m.texts, m.detail, false);
        if (!r.ok()) continue;
        f.newPage(true);
        if (!f.painting()) continue;
        const Solution& s = *r.solution;
        // The elevation paints in device pixels with its own font rule.
        QPainter& p = f.painter();
        const QRectF rest = p.transform().mapRect(f.rest());
        p.save();
        p.resetTransform();
        const Elevation e{s.drawing, s.totalLength,
                          QString("Member %1 (%2 ×): detail %3, %4 %5")
                              .arg(q(m.name))
                              .arg(m.count)
                              .arg(m.detail)
                              .arg(s.spanCount)
                              .arg(s.spanCount == 1 ? "span" : "spans")};
        paintPage(p, rest, e);
        p.restore();
    }
}

int layOut(QPagedPaintDevice* pdf, QPainter* p, const Project& project, const Schedule& s, const QDate& date, int pages)
{
    Flow f(pdf, p, project, date, pages);
    paintRows(f, s);
    paintTotals(f, s);
    if (!s.warnings.empty()) {
        paintHeading(f, "Warnings");
        for (const ScheduleWarning& w : s.warnings)
            paintText(f, q((w.member ? *w.member + ": " : std::string()) + w.message));
    }
    if (s.stockPlan && !s.stockPlan->empty()) paintStockPlan(f, *s.stockPlan);
    paintElevations(f, project);
    return f.page();
}

}  // namespace

void paintCutPattern(QPainter& p, const QRectF& row, const CutPattern& c, int longestStock)
{
    const double scale = row.width() / longestStock;
    double x = row.left();
    p.save();
    p.setFont(font(6.5));
    const auto piece = [&](int length, const QColor& fill) {
        const QRectF box(x, row.top(), length * scale, row.height());
        p.fillRect(box, fill);
        p.setPen(QColor(0, 0, 128));
        p.drawRect(box);
        if (QFontMetricsF(p.font(), p.device()).horizontalAdvance(QString::number(length)) < box.width() - 2)
            p.drawText(box, Qt::AlignCenter, QString::number(length));
        x += length * scale;
    };
    for (int length : c.pieces) piece(length, QColor(225, 235, 255));
    if (c.offcut > 0) piece(c.offcut, QColor(200, 200, 200));  // the offcut, shaded
    p.restore();
}

void printSchedule(QPagedPaintDevice& device, const Project& project, const Schedule& schedule, const QDate& date)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    const double scale = device.logicalDpiX() / 72.0;
    gPointScale = 1 / scale;
    const int pages = layOut(nullptr, nullptr, project, schedule, date, 0);
    QPainter p(&device);
    p.scale(scale, scale);
    layOut(&device, &p, project, schedule, date, pages);
    gPointScale = 1;
}

QByteArray schedulePdf(const Project& project, const Schedule& schedule, const QDate& date)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        pdf.setTitle("Bar schedule: " + q(project.name));
        pdf.setCreator("Vek");
        printSchedule(pdf, project, schedule, date);
    }
    return buffer.data();
}

}  // namespace vek::render
