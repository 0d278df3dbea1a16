// Every drawing output shows the whole beam: each line and each text lies inside
// the SVG's view box, the PDF's page and the PNG, for one to seven spans of short
// and long spans under both label rules. Read back as a reader gets them.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>
#include <vector>

#include "details/solution.h"
#include "render/drawing_export.h"
#include "render/schedule_document.h"
#include "schedule/member_picture.h"
#include "project/project.h"
#include "schedule/schedule.h"

using namespace vek;
using namespace vek::render;

namespace {

struct Beam {
    int spans;
    const char* span;  // cm, every span alike
    bool realLength;
    int detail;
};

// One to seven spans, short and 10 m spans, both label rules; the details in turn.
std::vector<Beam> beams()
{
    std::vector<Beam> out;
    int detail = 0;
    for (int n = 1; n <= 7; ++n)
        for (const char* span : {"120", "1000"})
            for (bool real : {false, true}) out.push_back({n, span, real, detail++ % 6 + 1});
    return out;
}

std::string describe(const Beam& b)
{
    return std::to_string(b.spans) + " x " + b.span + " cm, detail " + std::to_string(b.detail) +
           (b.realLength ? ", real length" : ", cut length");
}

Solution solved(const Beam& b)
{
    BeamTexts t = BeamTexts::defaults(b.spans);
    for (std::string& s : t.spans) s = b.span;
    SolveResult r = solveBeam(t, b.detail, b.realLength);
    EXPECT_TRUE(r.ok()) << describe(b);
    return *r.solution;
}

// The words of a drawing's texts, as a text extractor splits them.
QStringList wordsOf(const Drawing& d)
{
    QStringList words;
    for (const Primitive& p : d)
        if (p.op == Primitive::Op::text) words += QString::fromStdString(p.text).split(' ', Qt::SkipEmptyParts);
    return words;
}

// Each of `want` among `have`, counted as a multiset.
QStringList missingWords(QStringList want, QStringList have)
{
    QStringList missing;
    for (const QString& w : want)
        if (!have.removeOne(w)) missing.push_back(w);
    return missing;
}

QTransform parseTransform(const QString& attr)
{
    static const QRegularExpression matrix(R"(matrix\(([^)]*)\))");
    const QRegularExpressionMatch m = matrix.match(attr);
    if (!m.hasMatch()) return {};
    const QStringList v = m.captured(1).split(',');
    if (v.size() != 6) return {};
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                      v[5].toDouble());
}

struct SvgRead {
    QRectF viewBox;
    std::vector<QRectF> lines, texts;  // mapped into the view box
};

// The SVG as a viewer places it: each polyline's points and each text's box
// (baseline, advance, ascent and descent of its font) through every
// enclosing transform.
SvgRead readSvg(const QByteArray& svg)
{
    SvgRead out;
    QXmlStreamReader xml(svg);
    std::vector<QTransform> stack{QTransform()};
    QImage screen(1, 1, QImage::Format_RGB32);  // a 96-dpi device to measure text on
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::EndElement) {
            stack.pop_back();
            continue;
        }
        if (t != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QTransform m = parseTransform(a.value("transform").toString()) * stack.back();
        stack.push_back(m);
        if (xml.name() == u"svg") {
            const QStringList v = a.value("viewBox").toString().split(' ');
            out.viewBox = QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
        } else if (xml.name() == u"polyline") {
            QPolygonF points;
            for (const QString& xy : a.value("points").toString().split(' ', Qt::SkipEmptyParts)) {
                const QStringList c = xy.split(',');
                points << QPointF(c[0].toDouble(), c[1].toDouble());
            }
            out.lines.push_back(m.map(points).boundingRect());
        } else if (xml.name() == u"text") {
            QFont f(a.value("font-family").toString());
            f.setPointSizeF(a.value("font-size").toDouble() * 72 / 96);  // px on a 96-dpi device
            f.setBold(a.value("font-weight").toInt() >= 600);
            const QFontMetricsF fm(f, &screen);
            const QPointF base(a.value("x").toDouble(), a.value("y").toDouble());
            const QString text = xml.readElementText();
            stack.pop_back();  // readElementText consumed the end tag
            out.texts.push_back(m.mapRect(
                QRectF(base.x(), base.y() - fm.ascent(), fm.horizontalAdvance(text), fm.ascent() + fm.descent())));
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

struct PdfWord {
    QString text;
    QRectF box;  // points, from the page's top left
};
struct PdfPage {
    QRectF area;
    std::vector<PdfWord> words;
};

// Every word of every page with its box, through poppler's pdftotext -bbox.
std::vector<PdfPage> readPdf(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.pdf");
    EXPECT_TRUE(writeWholeFile(path, pdf).isEmpty());
    QProcess p;
    p.start("pdftotext", {"-bbox", path, "-"});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils) must be installed";
    std::vector<PdfPage> pages;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto num = [&a](const char* name) { return a.value(name).toDouble(); };
        if (xml.name() == u"page") pages.push_back({QRectF(0, 0, num("width"), num("height")), {}});
        if (xml.name() == u"word" && !pages.empty()) {
            const QRectF box(QPointF(num("xMin"), num("yMin")), QPointF(num("xMax"), num("yMax")));
            pages.back().words.push_back({xml.readElementText(), box});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return pages;
}

// A page's area inside its 12 mm margins, with half a point to spare for rounding.
QRectF printable(const PdfPage& page)
{
    const double m = 12 / 25.4 * 72 - 0.5;
    return page.area.adjusted(m, m, -m, -m);
}

// Also for a line's box, which has no width or no height.
bool inside(const QRectF& outer, const QRectF& r)
{
    const double e = 0.01;
    return r.left() >= outer.left() - e && r.right() <= outer.right() + e && r.top() >= outer.top() - e &&
           r.bottom() <= outer.bottom() + e;
}

std::string str(const QRectF& r)
{
    return QString("(%1, %2)-(%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).toStdString();
}

}  // namespace

TEST(WholeBeam, SvgHoldsEveryLineAndTextInsideItsViewBox)
{
    for (const Beam& b : beams()) {
        const Solution s = solved(b);
        const SvgRead svg = readSvg(svgOf({s.drawing, s.totalLength, "beam"}));
        std::size_t lines = 0;
        for (const Primitive& p : s.drawing) lines += p.op == Primitive::Op::line;
        EXPECT_EQ(svg.lines.size(), lines) << describe(b);
        EXPECT_EQ(svg.texts.size(), s.drawing.size() - lines) << describe(b);
        QRectF drawn;
        for (const auto* boxes : {&svg.lines, &svg.texts}) {
            for (const QRectF& r : *boxes) {
                EXPECT_TRUE(inside(svg.viewBox, r)) << describe(b) << ": " << str(r) << " leaves " << str(svg.viewBox);
                drawn = drawn.isNull() ? r : drawn.united(r);
            }
        }
        // Fitted: it spans the box one way, centred the other.
        const double spanned = std::max(drawn.width() / svg.viewBox.width(), drawn.height() / svg.viewBox.height());
        EXPECT_GT(spanned, 0.9) << describe(b) << ": " << str(drawn);
        EXPECT_NEAR(drawn.center().x(), svg.viewBox.center().x(), 2) << describe(b);
        EXPECT_NEAR(drawn.center().y(), svg.viewBox.center().y(), 2) << describe(b);
    }
}

TEST(WholeBeam, PdfPageShowsEveryLabelInsideItsMargins)
{
    for (const Beam& b : beams()) {
        const Solution s = solved(b);
        const std::vector<PdfPage> pages = readPdf(pdfOf({s.drawing, s.totalLength, "Beam"}));
        ASSERT_EQ(pages.size(), 1u) << describe(b);
        QStringList seen;
        for (const PdfWord& w : pages[0].words) {
            seen.push_back(w.text);
            EXPECT_TRUE(inside(printable(pages[0]), w.box))
                << describe(b) << ": " << w.text.toStdString() << " at " << str(w.box);
        }
        EXPECT_EQ(missingWords(wordsOf(s.drawing), seen), QStringList()) << describe(b);
    }
}

TEST(WholeBeam, PngInkStaysClearOfEveryEdge)
{
    for (const Beam& b : beams()) {
        const Solution s = solved(b);
        QImage image;
        ASSERT_TRUE(image.loadFromData(pngOf({s.drawing, s.totalLength, ""}), "PNG"));
        image = image.convertToFormat(QImage::Format_RGB32);
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] & 0xffffff) != 0xffffff) ink |= QRect(x, y, 1, 1);
        }
        const QRect clear = image.rect().adjusted(4, 4, -4, -4);
        EXPECT_TRUE(clear.contains(ink)) << describe(b) << ": ink " << str(ink) << " in " << str(image.rect());
        EXPECT_GT(std::max(double(ink.width()) / image.width(), double(ink.height()) / image.height()), 0.85)
            << describe(b);
    }
}

TEST(WholeBeam, SchedulePdfElevationPagesHoldTheWholeBeam)
{
    Project floor = exampleProject();
    const Member model = floor.members.front();
    floor.members.clear();
    for (const Beam& b : beams()) {
        if (b.realLength) continue;  // the schedule draws cut lengths
        Member m = model;
        m.name = "E" + std::to_string(floor.members.size() + 1);
        m.detail = b.detail;
        m.texts = BeamTexts::defaults(b.spans);
        for (std::string& s : m.texts.spans) s = b.span;
        if (b.detail <= 3) m.texts.depth.clear();
        for (Role r : kRoles)
            if (!detailHasRole(b.detail, r))
                m.barsOf(r).reset();
            else if (!m.barsOf(r))
                m.barsOf(r) = BarSet{2, 12};
        floor.members.push_back(m);
    }
    const ScheduleResult r = makeSchedule(floor);
    ASSERT_TRUE(r.schedule) << r.error;
    const std::vector<PdfPage> pages = readPdf(schedulePdf(floor, *r.schedule, QDate(2026, 12, 13)));
    std::size_t elevations = 0;
    for (const PdfPage& page : pages) {
        QStringList seen;
        for (const PdfWord& w : page.words) {
            seen.push_back(w.text);
            EXPECT_TRUE(inside(printable(page), w.box)) << w.text.toStdString() << " at " << str(w.box);
        }
        // An elevation page is titled "Member NAME (COUNT ×): ...".
        const Member* m = nullptr;
        for (const Member& each : floor.members)
            if (seen.join(' ').contains("Member " + QString::fromStdString(each.name) + " (")) m = &each;
        if (!m) continue;
        // Every bar's label and every caption of the schedule's picture of it.
        const SolveResult solve = solveBeam(m->texts, m->detail, false);
        const MemberPicture picture = memberPicture(*m, *solve.solution, r.schedule->rows);
        QStringList want = wordsOf(picture.texts);
        for (const PictureBar& bar : picture.bars)
            want += QString::fromStdString(bar.label).split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(missingWords(want, seen), QStringList()) << m->name;
        ++elevations;
    }
    EXPECT_EQ(elevations, floor.members.size());
}
