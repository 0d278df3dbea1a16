#include "render/bar_tags.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include <zint.h>

#include "render/qt_text.h"
#include "render/schedule_document.h"
#include "outputs/bvbs.h"
#include "outputs/schedule_columns.h"

namespace vek::render {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPad = 4 * kPointsPerMm;

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The narrowest bar of a symbol, in mm, below which a sheet printed at 150 dpi
// (0.17 mm a dot) no longer scans for certain. A record of kBvbsSymbolCharacters
// of any printable ASCII comes out at 0.3 mm or more, which the tests scan.
constexpr double kLeastModuleMm = 0.28;

// A module of the encoded symbol: dark or not (libzint packs each row's
// modules eight to a byte, the first in the lowest bit).
bool dark(const zint_symbol& symbol, int row, int column)
{
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

// The height of the symbol in modules (its rows are alike in height).
double symbolHeight(const zint_symbol& symbol) { return symbol.height > 0 ? symbol.height : 3.0 * symbol.rows; }

// The record as a PDF417 symbol (libzint) that is as large as `box` allows:
// of the column counts that hold the record, the one whose narrowest bar
// (`module`, in points) comes out widest in the box. Only encoded, never
// plotted: the symbol's size in modules says how large it comes out. Null,
// with `why` saying so, when none holds it.
Symbol pdf417(const std::string& record, const QSizeF& box, double* module, QString* why)
{
    Symbol best;
    *module = 0;
    // More columns make a symbol wider and shorter: its bars grow until the
    // width binds, then shrink. Two smaller in a row end the search.
    for (int columns = 1, smaller = 0; columns <= 30 && smaller < 2; ++columns) {
        Symbol symbol(ZBarcode_Create());
        if (!symbol) break;
        symbol->symbology = BARCODE_PDF417;
        symbol->input_mode = DATA_MODE;
        symbol->option_1 = 3;  // error correction level: a crease or a smudge on site still scans
        symbol->option_2 = columns;
        symbol->show_hrt = 0;
        const auto* data = reinterpret_cast<const unsigned char*>(record.data());
        if (ZBarcode_Encode(symbol.get(), data, static_cast<int>(record.size())) >= ZINT_ERROR || symbol->width <= 0 ||
            symbol->rows <= 0) {
            if (why && !best) *why = QString::fromUtf8(symbol->errtxt);
            continue;
        }
        const double narrowest = std::min(box.width() / symbol->width, box.height() / symbolHeight(*symbol));
        if (narrowest > *module) {
            *module = narrowest;
            best = std::move(symbol);
            smaller = 0;
        } else if (narrowest < *module) {  // too few columns come out as the least that hold it: equal
            ++smaller;
        }
    }
    return best;
}

// The dark modules of `symbol` as rectangles in modules: a row's runs of dark
// modules each one rectangle, and a run alike in the rows below drawn with
// them as one.
QVector<QRectF> symbolRects(const zint_symbol& symbol)
{
    struct Run {
        int from, to, firstRow;
    };
    const QPointF origin(0, 0);
    const double module = 1;
    const double rowHeight = symbolHeight(symbol) / symbol.rows;
    QVector<QRectF> rects;
    std::vector<Run> open, next;
    const auto close = [&](const Run& r, int endRow) {
        rects.push_back(QRectF(origin.x() + r.from * module, origin.y() + r.firstRow * rowHeight,
                               (r.to - r.from) * module, (endRow - r.firstRow) * rowHeight));
    };
    for (int row = 0; row <= symbol.rows; ++row) {
        next.clear();
        std::size_t o = 0;
        for (int x = 0; row < symbol.rows && x < symbol.width;) {
            if (!dark(symbol, row, x)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < symbol.width && dark(symbol, row, end)) ++end;
            // Runs of the row above that end before this one are done.
            while (o < open.size() && open[o].from < x) close(open[o++], row);
            if (o < open.size() && open[o].from == x && open[o].to == end)
                next.push_back(open[o++]);
            else
                next.push_back({x, end, row});
            x = end;
        }
        while (o < open.size()) close(open[o++], row);
        std::swap(open, next);
    }
    return rects;
}

// What stands in the symbol's place when there is none: why, and where the record is.
void paintNoSymbol(QPainter& p, const RenderContext& context, const QRectF& box, const QString& why)
{
    p.save();
    p.setPen(QPen(QColor(150, 150, 150), 0.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    p.setPen(Qt::black);
    p.setFont(context.font(8));
    p.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap,
               "No symbol: " + why + ". The BVBS file holds this mark's record.");
    p.restore();
}

// The record as a PDF417 symbol, drawn as its own rectangles so that it stays
// sharp at any print resolution, as large as fits `box`, centred; or, where a
// symbol would not scan or cannot be made, the reason in its place, and
// returned. Empty when the symbol is drawn.
QString paintPdf417(QPainter& p, const RenderContext& context, const QRectF& box, const std::string& record)
{
    const auto none = [&](const QString& why) {
        paintNoSymbol(p, context, box, why);
        return why;
    };
    if (record.size() > kBvbsSymbolCharacters)
        return none(QString("the record is %1 characters, more than the %2 a symbol on a tag holds")
                        .arg(record.size())
                        .arg(kBvbsSymbolCharacters));
    double module = 0;
    QString why;
    const Symbol symbol = pdf417(record, box.size(), &module, &why);
    if (!symbol) return none("the symbol cannot be made (" + why + ")");
    if (module < kLeastModuleMm * kPointsPerMm)
        return none(QString("the record is %1 characters, too many for a symbol that scans").arg(record.size()));
    const QPointF origin(box.center().x() - symbol->width * module / 2,
                         box.center().y() - symbolHeight(*symbol) * module / 2);
    // Drawn in modules, scaled once: the page holds short whole numbers.
    p.save();
    p.translate(origin);
    p.scale(module, module);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRects(symbolRects(*symbol));
    p.restore();
    return {};
}

// The mark as large as fits beside the diameter and count, from 16 points down
// to 6, as the record holds it; a mark longer than a line at 6 points wraps
// within its box, and one longer than the box holds ends in "…" where the box
// ends (its symbol holds it whole).
void paintMark(QPainter& p, const RenderContext& context, const QRectF& box, const QString& mark)
{
    double points = 16;
    while (points > 6 && context.metrics(context.font(points, true)).horizontalAdvance(mark) > box.width()) points -= 1;
    p.save();
    p.setFont(context.font(points, true));
    p.setClipRect(box);
    const QFontMetricsF metrics = context.metrics(p.font());
    const bool fits = metrics.horizontalAdvance(mark) <= box.width();
    const int flags = Qt::AlignLeft | (fits ? Qt::AlignVCenter : Qt::AlignTop | Qt::TextWrapAnywhere);
    const auto holds = [&](const QString& text) {
        return metrics.boundingRect(box, flags, text).height() <= box.height();
    };
    QString shown = mark;
    if (!holds(mark)) {
        // The longest beginning that holds with its "…" (a record's mark is ASCII: no character is cut in two).
        qsizetype lo = 0, hi = mark.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (holds(mark.left(mid) + u'\u2026'))
                lo = mid;
            else
                hi = mid - 1;
        }
        shown = mark.left(lo) + u'\u2026';
    }
    p.drawText(box, flags, shown);
    p.restore();
}

// Paints one tag; why it has no symbol, or empty when it has.
QString paintTag(QPainter& p, const RenderContext& context, const QRectF& tag, const Project& project,
                 const ScheduleRow& row, const std::string& record)
{
    const QRectF inner = tag.adjusted(kPad, kPad, -kPad, -kPad);
    // The shape code and mandrel are the standard's: any but the default is named first on the tag.
    const Standard& standard = standardOf(project);
    const QString standardOn = isDefault(standard) ? QString() : q(std::string(standard.name)) + QString("  \u00b7  ");
    p.setPen(Qt::black);
    // The diameter and count at the right, the mark large beside them: the mark
    // as the bending machine reads it from the symbol.
    p.setFont(context.font(12, true));
    const QString count = QString("Ø%1 × %2").arg(row.diameter).arg(row.total);
    const double countWidth = context.metrics(p.font()).horizontalAdvance(count);
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), 20), Qt::AlignRight | Qt::AlignVCenter, count);
    paintMark(p, context, QRectF(inner.left(), inner.top(), inner.width() - countWidth - 8, 20), q(bvbsText(row.mark)));
    p.setFont(context.font(8));
    const QString where = standardOn + q(project.name) +
                          (row.member ? "  ·  member " + q(*row.member) : QString("  ·  loose bar"));
    p.drawText(QRectF(inner.left(), inner.top() + 21, inner.width(), 11), Qt::AlignLeft | Qt::AlignVCenter,
               context.metrics(p.font()).elidedText(where, Qt::ElideRight, inner.width()));
    p.setFont(context.font(7));
    p.drawText(QRectF(inner.left(), inner.top() + 31, inner.width(), 9), Qt::AlignLeft | Qt::AlignVCenter,
               QString("shape %1  ·  mandrel %2 mm  ·  %3 kg")
                   .arg(q(row.bending.code))
                   .arg(row.bending.mandrel)
                   .arg(q(fixed(row.mass, 2))));
    // Each length under its own name: the one cut, the true one, and the
    // outside legs the symbol's record carries as its length.
    p.drawText(QRectF(inner.left(), inner.top() + 40, inner.width(), 9), Qt::AlignLeft | Qt::AlignVCenter,
               context.metrics(p.font()).elidedText(
                   QString("cut length %1 cm  ·  true length %2 mm  ·  outside legs %3 mm (BVBS l)")
                       .arg(row.cutLength)
                       .arg(row.bending.trueLength)
                       .arg(bvbsLength(row)),
                   Qt::ElideRight, inner.width()));
    paintShape(p, context, QRectF(inner.left(), inner.top() + 50, inner.width() * 0.8, 26), row);
    return paintPdf417(
        p, context, QRectF(inner.left(), inner.top() + 78, inner.width(), inner.bottom() - inner.top() - 78), record);
}

// Dashed lines along every edge of the tags: where the sheet is cut.
void paintCutLines(QPainter& p, const QSizeF& sheet, double tagWidth, double tagHeight)
{
    p.save();
    p.setPen(QPen(QColor(150, 150, 150), 0.5, Qt::DashLine));
    for (int c = 0; c <= kTagColumns; ++c)
        p.drawLine(QPointF(c * tagWidth, 0), QPointF(c * tagWidth, kTagRows * tagHeight));
    for (int r = 0; r <= kTagRows; ++r) p.drawLine(QPointF(0, r * tagHeight), QPointF(sheet.width(), r * tagHeight));
    p.restore();
}

}  // namespace

QByteArray barTagsPdf(const Project& project, const Schedule& schedule, QString* why, QStringList* withoutSymbol)
{
    std::string refused;
    const std::vector<std::string> records = bvbsRecords(project, schedule, &refused);
    if (!refused.empty()) {
        if (why) *why = q(refused);
        return {};
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle("Bar tags: " + q(project.name));
        pdf.setCreator("Vek");
        QPainter p(&pdf);
        const RenderContext context{&pdf, 1};
        const QSizeF sheet(210 * kPointsPerMm, 297 * kPointsPerMm);
        const double w = kTagWidthMm * kPointsPerMm, h = kTagHeightMm * kPointsPerMm;
        const std::size_t perSheet = kTagColumns * kTagRows;
        for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
            const std::size_t onSheet = i % perSheet;
            if (onSheet == 0) {
                if (i) pdf.newPage();
                paintCutLines(p, sheet, w, h);
            }
            const QRectF tag(static_cast<double>(onSheet % kTagColumns) * w,
                             static_cast<double>(onSheet / kTagColumns) * h, w, h);
            const ScheduleRow& row = schedule.rows[i];
            const QString none = paintTag(p, context, tag, project, row, records[i]);
            if (!none.isEmpty() && withoutSymbol) {
                const std::string mark = bvbsText(row.mark);
                *withoutSymbol << QString("the tag of %1 has no symbol: %2")
                                      .arg(q(quoted(mark.size() > 40 ? mark.substr(0, 37) + "..." : mark)), none);
            }
        }
        if (schedule.rows.empty()) paintCutLines(p, sheet, w, h);
    }
    return buffer.data();
}

}  // namespace vek::render
