#include "render/schedule_document.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "details/solution.h"
#include "render/drawing_export.h"
#include "render/link_sketch.h"
#include "render/member_elevation.h"
#include "render/qt_text.h"
#include "schedule/member_picture.h"
#include "outputs/schedule_text.h"

namespace vek::render {

namespace {

// Page geometry in points.
constexpr double kMargin = 36;
constexpr double kTitleHeight = 46;  // the title, the drawing's line under it, the rule
constexpr double kRowHeight = 30;
constexpr double kHeaderHeight = 42;               // four lines of a wrapped heading
constexpr double kTableWidth = 595 - 2 * kMargin;  // the table's pages are portrait
constexpr double kSummaryPoints = 8.5;             // a stock plan's summaries

Qt::Alignment qtAlign(Align a)
{
    return a == Align::left ? Qt::AlignLeft : a == Align::right ? Qt::AlignRight : Qt::AlignHCenter;
}

// "drawing 1  ·  revision B  ·  grade B500B": what a page's title block says of the drawing.
std::string drawingLine(const Project& project)
{
    return "drawing " + (project.drawing.empty() ? std::string("(none)") : project.drawing) + "  \u00b7  revision " +
           (project.revision.empty() ? std::string("(none)") : project.revision) + "  \u00b7  grade " +
           (project.grade.empty() ? std::string("(none)") : project.grade);
}

// Text laid out in lines of `width`: broken at spaces and after hyphens, and
// inside a word only where the word alone is longer than a line.
QTextOption wrapping(Qt::Alignment align)
{
    QTextOption o(align);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

double wrappedHeight(const RenderContext& context, const QFont& font, const QString& text, double width)
{
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(context.device));
    layout.setTextOption(wrapping(Qt::AlignLeft));
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Lays the document out page by page. Run once without painting to count the
// pages, then again to paint them with "page n of m" known.
class Flow {
public:
    Flow(QPagedPaintDevice* pdf, QPainter* p, const RenderContext& context, const Project& project, const QDate& date,
         int pages)
        : pdf_(pdf), p_(p), context_(context), project_(project), date_(date), pages_(pages)
    {
        startPage();
    }

    CutAt cutAt = CutAt::calculator;  // which length the masses weigh, as their heading says
    int page() const { return page_; }
    bool painting() const { return p_ != nullptr; }
    QPainter& painter() { return *p_; }
    const RenderContext& context() const { return context_; }
    QFont font(double points, bool bold = false) const { return context_.font(points, bold); }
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
    // A new page unless a block of this height still fits: a heading is never
    // left alone at a page foot.
    void keep(double height)
    {
        if (y_ + height > pageSize().height() - kMargin) newPage(landscape_);
    }
    // The table's column widths for this document, from their content.
    std::vector<double> widths;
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
    QRectF rest() const { return QRectF(kMargin, y_, width(), pageSize().height() - kMargin - y_); }

private:
    QSizeF pageSize() const { return landscape_ ? QSizeF(842, 595) : QSizeF(595, 842); }

    void startPage()
    {
        y_ = kMargin;
        if (p_) {
            const double w = width();
            p_->setPen(Qt::black);
            const QString when =
                QString("%1   page %2 of %3").arg(QLocale::c().toString(date_, "d MMMM yyyy")).arg(page_).arg(pages_);
            const double whenWidth = context_.metrics(context_.font(8)).horizontalAdvance(when) + 12;
            // A long project name takes a smaller face rather than run into the date.
            // A standard other than the default is named on every page.
            const Standard& standard = standardOf(project_);
            const QString to = isDefault(standard) ? QString() : "  \u00b7  " + q(std::string(standard.name));
            const QString title = "Bar schedule: " + q(project_.name) + to;
            double points = 13;
            while (points > 7 && context_.metrics(context_.font(points, true)).horizontalAdvance(title) > w - whenWidth)
                points -= 0.5;
            p_->setFont(context_.font(points, true));
            p_->drawText(QRectF(kMargin, y_, w - whenWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         context_.metrics(p_->font()).elidedText(title, Qt::ElideMiddle, w - whenWidth));
            p_->setFont(context_.font(8));
            p_->drawText(QRectF(kMargin, y_, w, 18), Qt::AlignRight | Qt::AlignVCenter, when);
            // Which drawing, revision and grade this is, on every page: revision B
            // is told from A on site by any one sheet.
            p_->drawText(QRectF(kMargin, y_ + 20, w, 12), Qt::AlignLeft | Qt::AlignVCenter,
                         context_.metrics(p_->font()).elidedText(q(drawingLine(project_)), Qt::ElideMiddle, w));
            p_->drawLine(QPointF(kMargin, y_ + 34), QPointF(kMargin + w, y_ + 34));
        }
        y_ += kTitleHeight;
    }

    QPagedPaintDevice* pdf_;
    QPainter* p_;
    const RenderContext& context_;
    const Project& project_;
    QDate date_;
    int pages_;
    int page_ = 1;
    double y_ = 0;
    bool landscape_ = false;
};

}  // namespace

double pieceCaptionHeight(const RenderContext& context, const ScheduleRow& row, double width)
{
    if (!row.lap) return 0;
    return context.metrics(context.font(kShapePoints))
        .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, q(pieceText(*row.lap)))
        .height();
}

// A bar's shape, not to scale, with each segment's outside length in mm, as a
// bending shop reads it: a straight bar as a line; a bent bar as its hooks, top
// runs, inclined legs and bottom run.
void paintShape(QPainter& p, const RenderContext& context, const QRectF& cell, const ScheduleRow& row)
{
    if (row.role == RowRole::link) return paintLinkShape(p, context, cell, row);
    p.setFont(context.font(kShapePoints));
    const QRectF r = cell.adjusted(6, 3, -6, -3);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    if (!row.bent) {
        // The length over the line; under it, for a piece of a lapped bar,
        // which piece it is and where it lies, wrapped to the cell, never cut.
        const QFontMetricsF m = context.metrics(p.font());
        const QString caption = row.lap ? q(pieceText(*row.lap)) : QString();
        const double below = row.lap ? pieceCaptionHeight(context, row, r.width()) : 0;
        const double y = row.lap ? r.top() + std::max(0.0, (r.height() - m.height() - 2 - below) / 2) + m.height() + 1
                                 : r.center().y() + 4;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(r.left(), r.top(), r.width(), y - r.top() - 1), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::number(row.length * 10));
        if (row.lap)
            p.drawText(QRectF(r.left(), y + 1, r.width(), below + 1),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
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
    const QPointF pts[] = {{r.left(), top},
                           {r.left() + 2 * unit, top},
                           {r.left() + 3 * unit, bottom},
                           {r.left() + 6 * unit, bottom},
                           {r.left() + 7 * unit, top},
                           {r.right(), top}};
    p.drawPolyline(pts, 6);
    if (leftHook) p.drawLine(pts[0], QPointF(pts[0].x(), hookEnd));
    if (rightHook) p.drawLine(pts[5], QPointF(pts[5].x(), hookEnd));
    p.setPen(Qt::black);
    const auto label = [&](QPointF at, int value, Qt::Alignment a) {
        QRectF box(at.x() - 20, at.y() - 9, 40, 9);
        if (a & Qt::AlignLeft) box.moveLeft(at.x() + 1);
        if (a & Qt::AlignRight) box.moveRight(at.x() - 1);
        p.drawText(box, a | Qt::AlignBottom, QString::number(value * 10));
    };
    label((pts[0] + pts[1]) / 2, s[first], Qt::AlignHCenter);
    label((pts[1] + pts[2]) / 2 + QPointF(-3, 4), s[first + 1], Qt::AlignRight);
    label((pts[2] + pts[3]) / 2, s[first + 2], Qt::AlignHCenter);
    label((pts[3] + pts[4]) / 2 + QPointF(3, 4), s[first + 3], Qt::AlignLeft);
    label((pts[4] + pts[5]) / 2, s[first + 4], Qt::AlignHCenter);
    if (leftHook) label(QPointF(pts[0].x(), hookEnd + 9), s[0], Qt::AlignLeft);
    if (rightHook) label(QPointF(pts[5].x(), hookEnd + 9), s.back(), Qt::AlignRight);
}

namespace {

bool isShape(const RowColumn* c) { return std::string_view(c->key) == "shape"; }
bool isMember(const RowColumn* c) { return std::string_view(c->key) == "member"; }

constexpr double kCellPad = 4;
constexpr double kMemberWidest = 80;  // a longer member name wraps
constexpr double kShapeLeast = 90;

// Each column as wide as its content (no mark is ever cut), the heading's
// longest word included; the member at most kMemberWidest, wrapping beyond;
// the shape sketch takes what is left of the page.
std::vector<double> columnWidths(const RenderContext& context, const Schedule& s, double pageWidth)
{
    const QFontMetricsF cells = context.metrics(context.font(8));
    const QFontMetricsF heads = context.metrics(context.font(7.5, true));
    // A floor's cells repeat (lengths, counts, diameters, a member's name on
    // each of its rows): each text is measured once.
    std::unordered_map<std::string, double> measured;
    const auto advance = [&](const std::string& text) {
        const auto [at, added] = measured.try_emplace(text, 0.0);
        if (added) at->second = cells.horizontalAdvance(q(text));
        return at->second;
    };
    std::vector<double> widths;
    double used = 0;
    for (const RowColumn* c : shownColumns()) {
        double w = c->pageWidth;
        if (!isShape(c)) {
            for (const QString& word : q(rowHeading(*c, s.cutAt)).split(' '))
                w = std::max(w, heads.horizontalAdvance(word) + kCellPad);
            for (const ScheduleRow& r : s.rows) w = std::max(w, advance(c->text(r)) + kCellPad);
            if (isMember(c)) w = std::min(w, std::max(c->pageWidth, kMemberWidest));
            used += w;
        }
        widths.push_back(w);
    }
    // Too wide for the page: the member, then the mark, give way and wrap.
    for (const char* key : {"member", "mark"}) {
        const double excess = used + kShapeLeast - pageWidth;
        for (std::size_t i = 0; i < widths.size() && excess > 0; ++i)
            if (std::string_view(shownColumns()[i]->key) == key) {
                const double less = std::min(excess, widths[i] - shownColumns()[i]->pageWidth);
                widths[i] -= std::max(0.0, less);
                used -= std::max(0.0, less);
            }
    }
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (isShape(shownColumns()[i])) widths[i] = std::max(kShapeLeast, pageWidth - used);
    return widths;
}

}  // namespace

double tableRowHeight(const RenderContext& context, const ScheduleRow& row, const std::vector<double>& widths)
{
    // A link's row is as tall as its positions need, a long name's as its lines.
    double height = kRowHeight;
    const QFont font = context.font(8);
    for (std::size_t i = 0; i < shownColumns().size() && i < widths.size(); ++i) {
        const RowColumn* c = shownColumns()[i];
        if (isShape(c))
            height = std::max(height, shapeRowHeight(context, row, widths[i], kRowHeight));
        else
            height = std::max(height, wrappedHeight(context, font, q(c->text(row)), widths[i] - kCellPad) + 8);
    }
    return height;
}

void paintTableRow(QPainter& p, const RenderContext& context, const QPointF& at, const std::vector<double>& widths,
                   const ScheduleRow& row)
{
    const double height = tableRowHeight(context, row, widths);
    double x = at.x();
    for (std::size_t i = 0; i < shownColumns().size() && i < widths.size(); ++i) {
        const RowColumn* c = shownColumns()[i];
        const QRectF cell(x, at.y(), widths[i], height);
        if (isShape(c)) {
            paintShape(p, context, cell, row);
        } else {
            p.setPen(Qt::black);
            p.setFont(context.font(8));
            // Whole, never cut: a long member name wraps at its spaces and
            // hyphens, and its row grows.
            p.drawText(cell.adjusted(kCellPad / 2, 0, -kCellPad / 2, 0), q(c->text(row)),
                       wrapping(qtAlign(c->align) | Qt::AlignVCenter));
        }
        x += widths[i];
    }
    p.setPen(QColor(200, 200, 200));
    p.drawLine(QPointF(at.x(), at.y() + height), QPointF(x, at.y() + height));
}

std::vector<double> tableColumnWidths(const RenderContext& context, const Schedule& s)
{
    return columnWidths(context, s, kTableWidth);
}

namespace {

void paintTableHeader(Flow& f)
{
    const double top = f.take(kHeaderHeight);
    if (!f.painting()) return;
    QPainter& p = f.painter();
    p.setFont(f.font(7.5, true));
    p.setPen(Qt::black);
    double x = f.left();
    for (std::size_t i = 0; i < shownColumns().size(); ++i) {
        const RowColumn* c = shownColumns()[i];
        p.drawText(QRectF(x + 1, top, f.widths[i] - 2, kHeaderHeight),
                   qtAlign(c->align) | Qt::AlignBottom | Qt::TextWordWrap, q(rowHeading(*c, f.cutAt)));
        x += f.widths[i];
    }
    p.drawLine(QPointF(f.left(), top + kHeaderHeight), QPointF(x, top + kHeaderHeight));
}

void paintRows(Flow& f, const Schedule& s)
{
    f.keep(kHeaderHeight + kRowHeight);
    paintTableHeader(f);
    for (const ScheduleRow& r : s.rows) {
        const double height = tableRowHeight(f.context(), r, f.widths);
        const double top = f.take(height, [&f] { paintTableHeader(f); });
        if (!f.painting()) continue;
        paintTableRow(f.painter(), f.context(), QPointF(f.left(), top), f.widths, r);
    }
}

// A heading, kept on one page with the first `keepWith` points that follow it.
void paintHeading(Flow& f, const QString& text, double keepWith)
{
    f.keep(10 + 20 + keepWith);
    f.skip(10);
    const double top = f.take(20);
    if (!f.painting()) return;
    f.painter().setPen(Qt::black);
    f.painter().setFont(f.font(11, true));
    f.painter().drawText(QRectF(f.left(), top, f.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// How tall paintText makes a paragraph.
double textHeight(Flow& f, const QString& text, double points = 8.5)
{
    return f.context()
               .metrics(f.font(points))
               .boundingRect(QRectF(0, 0, f.width(), 1e6), Qt::TextWordWrap, text)
               .height() +
           3;
}

// A paragraph that wraps to the page width.
void paintText(Flow& f, const QString& text, double points = 8.5)
{
    const QFont fo = f.font(points);
    const QRectF need = f.context().metrics(fo).boundingRect(QRectF(0, 0, f.width(), 1e6), Qt::TextWordWrap, text);
    const double top = f.take(need.height() + 3);
    if (!f.painting()) return;
    f.painter().setPen(Qt::black);
    f.painter().setFont(fo);
    f.painter().drawText(QRectF(f.left(), top, f.width(), need.height() + 3), Qt::TextWordWrap, text);
}

void paintTotals(Flow& f, const Schedule& s)
{
    paintHeading(f, kTotalsHeading, 2 * 14);
    const auto row = [&f](const auto& cellOf, bool bold) {
        const double top = f.take(14);
        if (!f.painting()) return;
        f.painter().setFont(f.font(8.5, bold));
        f.painter().setPen(Qt::black);
        double x = f.left();
        for (const TotalColumn& c : totalColumns()) {
            f.painter().drawText(QRectF(x, top, c.pageWidth - 6, 14), qtAlign(c.align) | Qt::AlignVCenter,
                                 q(cellOf(c)));
            x += c.pageWidth;
        }
    };
    row([](const TotalColumn& c) { return c.heading(); }, true);
    for (const DiameterTotal& t : s.totals) row([&t](const TotalColumn& c) { return c.text(t); }, false);
    f.skip(4);
    paintText(f, q(wholeMassText(s)), 10);
}

void paintStockPlan(Flow& f, const Schedule& s)
{
    const std::vector<DiameterPlan>& plans = *s.stockPlan;
    const int longest = longestStock(plans);
    const std::vector<PlanLine> lines = planLines(plans, s.leftOut);
    const auto height = [&](std::size_t i) { return planLineHeight(lines[i], f.width(), f.context()); };
    // A diameter's summary and notes, kept on one page with its first pattern.
    const auto opening = [&](std::size_t i) {
        double h = 0;
        for (; i < lines.size() && !lines[i].pattern; ++i) h += height(i);
        return h + (i < lines.size() ? height(i) : 0);
    };
    const QString terms = q(planTermsText(s));
    paintHeading(f, kStockPlanHeading, textHeight(f, terms) + (lines.empty() ? 0 : opening(0)));
    paintText(f, terms);
    // A page that goes on with a diameter's patterns says which diameter they are of.
    int diameter = 0;
    const auto continued = [&f, &diameter] {
        const double top = f.take(16);
        if (!f.painting()) return;
        f.painter().setPen(Qt::black);
        f.painter().setFont(f.font(kSummaryPoints, true));
        f.painter().drawText(QRectF(f.left(), top, f.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                             QString("\u00d8%1, continued").arg(diameter));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlanLine& line = lines[i];
        const bool opens = !line.pattern && (i == 0 || lines[i - 1].pattern || lines[i - 1].diameter != line.diameter);
        if (opens) f.keep(opening(i));
        diameter = line.diameter;
        const double top = f.take(height(i), opens ? std::function<void()>() : std::function<void()>(continued));
        if (f.painting())
            paintPlanLine(f.painter(), QRectF(f.left(), top, f.width(), height(i)), line, longest, f.context());
    }
}

void paintElevations(Flow& f, const Project& project, const Schedule& s)
{
    if (!s.solved) return;
    // Each member's rows found once, not looked for among the floor's rows for each bar.
    const auto byMember = f.painting() ? rowsByMember(s.rows) : std::unordered_map<std::string, MemberRowList>{};
    static const MemberRowList none;
    for (std::size_t i = 0; i < project.members.size() && i < s.solved->size(); ++i) {
        const Member& m = project.members[i];
        const SolveResult& r = (*s.solved)[i];
        if (!r.ok()) continue;
        f.newPage(true);
        if (!f.painting()) continue;
        const Solution& solution = *r.solution;
        // The member as the schedule has it: each bar named, lapped bars in their pieces.
        QPainter& p = f.painter();
        const QRectF rest = p.transform().mapRect(f.rest());
        p.save();
        p.resetTransform();
        const QString title = QString("Member %1 (%2 ×): detail %3, %4 %5")
                                  .arg(q(m.name))
                                  .arg(m.count)
                                  .arg(m.detail)
                                  .arg(solution.spanCount)
                                  .arg(solution.spanCount == 1 ? "span" : "spans");
        const auto own = byMember.find(m.name);
        paintMemberPage(p, rest, memberPicture(m, solution, own == byMember.end() ? none : own->second), title);
        p.restore();
    }
}

int layOut(QPagedPaintDevice* pdf, QPainter* p, const RenderContext& context, const Project& project, const Schedule& s,
           const QDate& date, int pages, const std::vector<double>& widths)
{
    Flow f(pdf, p, context, project, date, pages);
    f.widths = widths;
    f.cutAt = s.cutAt;
    paintRows(f, s);
    paintTotals(f, s);
    if (!s.warnings.empty()) {
        paintHeading(f, kWarningsHeading, textHeight(f, q(warningText(s.warnings.front()))));
        for (const ScheduleWarning& w : s.warnings) paintText(f, q(warningText(w)));
    }
    if (s.stockPlan && (!s.stockPlan->empty() || !s.leftOut.empty())) paintStockPlan(f, s);
    paintElevations(f, project, s);
    return f.page();
}

constexpr double kPlanGap = 6;  // above a diameter's summary after another diameter
constexpr double kPatternHeight = 18;
constexpr double kCountWidth = 42;  // "12 ×" before a pattern's bar, at the least

// The column of a pattern's count: as wide as five digits need in the
// context's own font, the same for every line, so that the bars start alike
// and "3318 ×" is never cut on a screen whose fonts are wider than paper's.
double countWidth(const RenderContext& context)
{
    return std::max(kCountWidth, context.metrics(context.font(8)).horizontalAdvance("99999 \u00d7") + 8);
}
// The column of a pattern's stock length, "of 100000" at the widest.
double stockWidth(const RenderContext& context)
{
    return context.metrics(context.font(8)).horizontalAdvance("of 100000") + 10;
}

// One stock bar of a pattern across `row`, scaled so that the longest stock
// fills it: its pieces with their lengths, the offcut shaded.
void paintCutPattern(QPainter& p, const QRectF& row, const CutPattern& c, int longestStock,
                     const RenderContext& context)
{
    const double scale = row.width() / longestStock;
    double x = row.left();
    p.save();
    p.setFont(context.font(6.5));
    const QFontMetricsF metrics = context.metrics(p.font());
    const auto piece = [&](double length, const QColor& fill) {
        const QRectF box(x, row.top(), length * scale, row.height());
        p.fillRect(box, fill);
        p.setPen(QColor(0, 0, 128));
        p.drawRect(box);
        const QString text = QString::fromStdString(cmText(length));
        if (metrics.horizontalAdvance(text) < box.width() - 2) p.drawText(box, Qt::AlignCenter, text);
        x += length * scale;
    };
    for (int length : c.pieces) piece(length, QColor(225, 235, 255));
    if (c.offcut > 0) piece(c.offcut, QColor(200, 200, 200));  // the offcut, shaded
    // A bar of the yard's remnants says so beside its end, where there is room.
    const QRectF beside(x + 4, row.top(), row.right() - x - 4, row.height());
    if (c.remnant && metrics.horizontalAdvance("remnant") < beside.width()) {
        p.setPen(Qt::black);
        p.drawText(beside, Qt::AlignLeft | Qt::AlignVCenter, "remnant");
    }
    p.restore();
}

}  // namespace

double planLineHeight(const PlanLine& line, double width, const RenderContext& context)
{
    const double gap = line.gapBefore ? kPlanGap : 0;
    if (line.pattern) return gap + kPatternHeight;
    const QString text = line.plan ? q(planSummary(*line.plan)) : q(line.note);
    const QRectF need = context.metrics(context.font(kSummaryPoints, !line.plan))
                            .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
    return gap + need.height() + 4;
}

void paintPlanLine(QPainter& p, const QRectF& box, const PlanLine& line, int longestStock, const RenderContext& context)
{
    const QRectF r = box.adjusted(0, line.gapBefore ? kPlanGap : 0, 0, 0);
    p.setPen(Qt::black);
    if (!line.pattern && line.plan) {
        p.setFont(context.font(kSummaryPoints));
        p.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, q(planSummary(*line.plan)));
        return;
    }
    if (!line.pattern) {
        // What the plan left out, in bold: bars the shop still has to account for.
        p.setFont(context.font(kSummaryPoints, true));
        p.setPen(QColor(160, 0, 0));
        p.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, q(line.note));
        return;
    }
    p.setFont(context.font(8));
    const double count = countWidth(context);
    p.drawText(QRectF(r.left(), r.top(), count - 6, r.height()), Qt::AlignRight | Qt::AlignVCenter,
               QString("%1 ×").arg(line.pattern->count));
    // The stock length each bar is cut from, at the right end of every line.
    const double of = stockWidth(context);
    p.drawText(QRectF(r.right() - of + 6, r.top(), of - 6, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString("of %1").arg(line.pattern->stock));
    paintCutPattern(p, QRectF(r.left() + count, r.top() + 3, r.width() - count - of, r.height() - 6), *line.pattern,
                    longestStock, context);
}

void printSchedule(QPagedPaintDevice& device, const Project& project, const Schedule& schedule, const QDate& date)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The document's points onto the paper, portrait and landscape alike: a
    // printer that keeps margins of its own gets the page a little smaller,
    // never cut at its foot.
    QPageLayout layout = device.pageLayout();
    const QRect portrait = layout.paintRectPixels(device.logicalDpiX());
    layout.setOrientation(QPageLayout::Landscape);
    const QRect landscape = layout.paintRectPixels(device.logicalDpiX());
    const double scale = std::min(
        {portrait.width() / 595.0, portrait.height() / 842.0, landscape.width() / 842.0, landscape.height() / 595.0});
    // Fonts are sized for the device's resolution; the painter's scale then maps them like the rest.
    const RenderContext context{&device, 72.0 / device.logicalDpiX()};
    // The table's columns are measured once, for both runs of the layout.
    const std::vector<double> widths = tableColumnWidths(context, schedule);
    const int pages = layOut(nullptr, nullptr, context, project, schedule, date, 0, widths);
    QPainter p(&device);
    p.scale(scale, scale);
    layOut(&device, &p, context, project, schedule, date, pages, widths);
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
