#include "render/bar_tags.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include <zint.h>

#include "render/schedule_document.h"
#include "schedule/bending/bvbs.h"
#include "schedule/schedule_columns.h"

namespace vek::render {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPad = 4 * kPointsPerMm;

QString q(const std::string& s) { return QString::fromStdString(s); }

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// The record as a PDF417 symbol (libzint), drawn as its own rectangles so that
// it stays sharp at any print resolution, as large as fits `box`, centred.
bool paintPdf417(QPainter& p, const QRectF& box, const std::string& record, QString* why)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) return false;
    symbol->symbology = BARCODE_PDF417;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = 3;  // error correction level: a crease or a smudge on site still scans
    symbol->option_2 = 6;  // data columns: a symbol about twice as wide as it is tall
    symbol->show_hrt = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(record.data());
    if (ZBarcode_Encode(symbol.get(), data, static_cast<int>(record.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        if (why) *why = QString("the PDF417 symbol cannot be made: %1").arg(symbol->errtxt);
        return false;
    }
    const zint_vector& v = *symbol->vector;
    const double scale = std::min(box.width() / v.width, box.height() / v.height);
    const QPointF origin(box.center().x() - v.width * scale / 2, box.center().y() - v.height * scale / 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        p.drawRect(QRectF(origin.x() + r->x * scale, origin.y() + r->y * scale, r->width * scale, r->height * scale));
    p.restore();
    return true;
}

bool paintTag(QPainter& p, const RenderContext& context, const QRectF& tag, const Project& project,
              const ScheduleRow& row, const std::string& record, QString* why)
{
    const QRectF inner = tag.adjusted(kPad, kPad, -kPad, -kPad);
    p.setPen(Qt::black);
    // The mark large, the diameter and count beside it.
    p.setFont(context.font(16, true));
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, q(row.mark));
    p.setFont(context.font(12, true));
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), 20), Qt::AlignRight | Qt::AlignVCenter,
               QString("Ø%1 × %2").arg(row.diameter).arg(row.total));
    p.setFont(context.font(8));
    const QString where = q(project.name) + (row.member ? "  ·  member " + q(*row.member) : QString("  ·  loose bar"));
    p.drawText(QRectF(inner.left(), inner.top() + 21, inner.width(), 11), Qt::AlignLeft | Qt::AlignVCenter,
               context.metrics(p.font()).elidedText(where, Qt::ElideRight, inner.width()));
    p.drawText(QRectF(inner.left(), inner.top() + 32, inner.width(), 11), Qt::AlignLeft | Qt::AlignVCenter,
               QString("shape %1  ·  true length %2 mm  ·  mandrel %3 mm  ·  %4 kg")
                   .arg(q(row.bending.code))
                   .arg(row.bending.trueLength)
                   .arg(row.bending.mandrel)
                   .arg(q(fixed(row.mass, 2))));
    paintShape(p, context, QRectF(inner.left(), inner.top() + 44, inner.width() * 0.8, 30), row);
    return paintPdf417(p, QRectF(inner.left(), inner.top() + 78, inner.width(), inner.bottom() - inner.top() - 78),
                       record, why);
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

QByteArray barTagsPdf(const Project& project, const Schedule& schedule, QString* why)
{
    const std::vector<std::string> records = bvbsRecords(project, schedule);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok = true;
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
        for (std::size_t i = 0; i < schedule.rows.size() && ok; ++i) {
            const std::size_t onSheet = i % perSheet;
            if (onSheet == 0) {
                if (i) pdf.newPage();
                paintCutLines(p, sheet, w, h);
            }
            const QRectF tag(static_cast<double>(onSheet % kTagColumns) * w,
                             static_cast<double>(onSheet / kTagColumns) * h, w, h);
            ok = paintTag(p, context, tag, project, schedule.rows[i], records[i], why);
        }
        if (schedule.rows.empty()) paintCutLines(p, sheet, w, h);
    }
    return ok ? buffer.data() : QByteArray();
}

}  // namespace vek::render
