// The schedule's PDF names itself and says what is true: every page's title
// block the drawing, revision and grade; every stock-plan page its diameter;
// every pattern its stock; and no word of the table cut or broken mid-word.
#include <gtest/gtest.h>

#include <QDate>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "render/drawing_export.h"
#include "random_floor.h"
#include "outputs/bvbs.h"
#include "render/bar_tags.h"
#include "render/link_sketch.h"
#include "render/schedule_document.h"
#include "render/text_recorder.h"
#include "schedule/schedule.h"

using namespace vek;

namespace {

// Each page's text in the order it is drawn, through poppler's pdftotext.
QStringList pagesOf(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("schedule.pdf");
    EXPECT_TRUE(render::writeWholeFile(path, pdf).isEmpty());
    QProcess p;
    p.start("pdftotext", {"-raw", path, "-"});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils) must be installed";
    // Compatibility form: ligatures such as "ff" read as their letters.
    QStringList pages =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).split('\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.pop_back();
    return pages;
}

// A random floor in nine diameters, some members with long names of words
// and hyphens, one a single word too long for its column, some with links.
Project longNamedFloor(int members)
{
    test::FloorShape shape;
    shape.seed = 11;
    shape.members = members;
    shape.diameters = 9;
    shape.prefix = "B";
    Project p = test::randomFloor(shape);
    p.name = "Block C";
    p.drawing = "S-203";
    p.revision = "B";
    p.cutAt = CutAt::trueLength;
    const char* const names[] = {"Ground-floor-transfer-beam-between-grid-lines-C-and-F",
                                 "Long beam along the north facade over the car park entrance",
                                 "Beamwithanameofonewordlongerthananycolumnofthetable", "B-7 over C-D 2nd-floor"};
    for (std::size_t i = 0; i < std::size(names); ++i) p.members[i * 3 + 1].name = names[i];
    Links links;
    links.endZone = LinkZone{};
    for (std::size_t i = 0; i < p.members.size(); i += 4) p.members[i].links = links;
    return p;
}

// A cell's text broken into the pieces a line may end after: each word with
// its blank, a hyphen closing its piece.
QStringList breakable(const QString& text)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        piece += c;
        if (c == ' ' || c == '-') {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty()) pieces.push_back(piece);
    return pieces;
}

}  // namespace

TEST(SchedulePdf, EveryPageNamesItsDrawingAndEveryPlanPageItsDiameter)
{
    const Project p = longNamedFloor(120);
    Schedule s = makeSchedule(p).schedule.value();
    ASSERT_TRUE(planStock(s, StockSource::of(p), nullptr, 2'000'000));
    const QStringList pages = pagesOf(render::schedulePdf(p, s, QDate(2027, 1, 4)));
    ASSERT_GT(pages.size(), 20);
    for (qsizetype i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(u"drawing S-203 \u00b7 revision B \u00b7 grade B500B"_qs)) << "page " << i + 1;

    long long patterns = 0;
    for (const DiameterPlan& d : *s.stockPlan) patterns += static_cast<long long>(d.patterns.size());
    const QRegularExpression stock(u"^\\d+ \u00d7 .*of 1200$"_qs, QRegularExpression::MultilineOption);
    const QRegularExpression summary(u"^\u00d8(\\d+): \\d+ \u00d7 1200 cm"_qs, QRegularExpression::MultilineOption);
    const QRegularExpression continued(u"^\u00d8(\\d+), continued$"_qs, QRegularExpression::MultilineOption);
    qsizetype planStart = -1, drawn = 0, continuedPages = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        if (planStart < 0 && page.contains("Stock plan: [pieces | offcut] of stock, in cm")) {
            planStart = i;
            EXPECT_TRUE(page.contains("cut at the true length") && page.contains("no kerf")) << "the plan's terms";
        }
        if (planStart < 0) continue;
        auto it = stock.globalMatch(page);
        qsizetype here = 0;
        while (it.hasNext()) it.next(), ++here;
        drawn += here;
        if (here == 0) continue;
        // The first plan line of a page names its diameter: a summary, or "Ø16, continued".
        const QRegularExpressionMatch first =
            QRegularExpression(u"^(\u00d8\\d+[:,]).*$"_qs, QRegularExpression::MultilineOption).match(page);
        ASSERT_TRUE(first.hasMatch()) << "page " << i + 1 << " names no diameter:\n" << page.left(400).toStdString();
        const QRegularExpressionMatch firstPattern = stock.match(page);
        EXPECT_LT(first.capturedStart(), firstPattern.capturedStart()) << "page " << i + 1;
        if (continued.match(page).hasMatch()) ++continuedPages;
        // No diameter's summary stands alone at a page's foot: a pattern follows it on its page.
        qsizetype lastSummary = -1;
        for (auto m = summary.globalMatch(page); m.hasNext();) lastSummary = m.next().capturedStart();
        if (lastSummary >= 0) EXPECT_TRUE(stock.match(page, lastSummary).hasMatch()) << "page " << i + 1;
    }
    ASSERT_GE(planStart, 0);
    EXPECT_EQ(drawn, patterns) << "every pattern says the stock it is cut from";
    EXPECT_GT(continuedPages, 0);
}

// Every word a row of the table draws lies inside its own cell, and a long
// name breaks at its blanks and hyphens (inside a word only where the word
// alone is longer than its column), so that no caption is ever cut or spills
// over the row's line: over every row of random floors with long names.
TEST(SchedulePdf, NoWordOfTheTableIsCutOrBrokenMidWord)
{
    for (const int members : {40, 90}) {
        const Project p = longNamedFloor(members);
        const Schedule s = makeSchedule(p).schedule.value();
        test::TextRecorder device;
        const render::RenderContext context{&device, 1};
        const std::vector<double> widths = render::tableColumnWidths(context, s);
        ASSERT_EQ(widths.size(), shownColumns().size());
        double total = 0;
        for (double w : widths) total += w;
        EXPECT_LE(total, 595 - 72 + 0.01) << "the table fits its portrait page";
        for (const ScheduleRow& row : s.rows) {
            device.items.clear();
            const QPointF at(36, 100);
            const double height = render::tableRowHeight(context, row, widths);
            {
                QPainter painter(&device);
                render::paintTableRow(painter, context, at, widths, row);
            }
            double x = at.x();
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const RowColumn& column = *shownColumns()[c];
                const QRectF cell(x, at.y(), widths[c], height);
                x += widths[c];
                QString drawn;
                QStringList lines;
                for (const test::TextRecorder::Item& item : device.items) {
                    if (!QRectF(cell.left(), -1e6, cell.width(), 2e6).intersects(item.box)) continue;
                    EXPECT_TRUE(cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(item.box))
                        << row.mark << ", " << column.key << ": \"" << item.text.toStdString() << "\" is cut";
                    drawn += item.text;
                    lines.push_back(item.text);
                }
                if (std::string_view(column.key) == "shape") continue;
                const QString text = QString::fromStdString(column.text(row));
                EXPECT_EQ(drawn.remove(' '), QString(text).remove(' ')) << row.mark << ", " << column.key;
                // Each line ends where a line may: after a blank or a hyphen, or at the end.
                const QStringList pieces = breakable(text);
                const bool piecesFit = std::all_of(pieces.begin(), pieces.end(), [&](const QString& piece) {
                    return context.metrics(context.font(8)).horizontalAdvance(piece.trimmed()) <= widths[c] - 4;
                });
                if (!piecesFit || lines.size() < 2) continue;
                QString joined;
                for (const QString& line : lines) {
                    joined += line.trimmed();
                    QString upTo;
                    bool atBreak = false;
                    for (const QString& piece : pieces) {
                        upTo += QString(piece).remove(' ');
                        atBreak = atBreak || upTo == QString(joined).remove(' ');
                    }
                    EXPECT_TRUE(atBreak) << row.mark << ", " << column.key << ": \"" << line.toStdString()
                                         << "\" ends inside a word";
                }
            }
        }
    }
}

// A link's caption beside its sketch ("C 74", "135° hooks") is whole in a
// cell of any width the table or a tag gives it.
TEST(SchedulePdf, ALinksCaptionIsNeverCut)
{
    Project p = exampleProject();
    const Schedule s = makeSchedule(p).schedule.value();
    const auto link = std::find_if(s.rows.begin(), s.rows.end(),
                                   [](const ScheduleRow& r) { return r.role == RowRole::link; });
    ASSERT_NE(link, s.rows.end());
    for (double width = 70; width <= 220; width += 7) {
        test::TextRecorder device;
        const render::RenderContext context{&device, 1};
        const QRectF cell(100, 100, width, render::shapeRowHeight(context, *link, width, 30));
        {
            QPainter painter(&device);
            render::paintShape(painter, context, cell, *link);
        }
        QString all;
        for (const test::TextRecorder::Item& item : device.items) {
            all += item.text + " ";
            EXPECT_TRUE(cell.contains(item.box)) << width << ": \"" << item.text.toStdString() << "\" is cut";
        }
        EXPECT_TRUE(all.contains(u"135\u00b0"_qs) && all.contains("hooks")) << width << ": " << all.toStdString();
    }
}

// A bar tag names each length it prints: the one cut, the true one, and the
// outside legs its symbol's record carries as `l`.
TEST(SchedulePdf, ATagNamesEachLengthAsItsRecordHoldsIt)
{
    const Project p = exampleProject();  // at the true length
    const Schedule s = makeSchedule(p).schedule.value();
    const QByteArray tags = render::barTagsPdf(p, s);
    ASSERT_FALSE(tags.isEmpty());
    const QString text = pagesOf(tags).join(' ').simplified();
    const std::vector<std::string> records = bvbsRecords(p, s);
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const ScheduleRow& r = s.rows[i];
        const QString said = QString("cut length %1 cm \u00b7 true length %2 mm \u00b7 outside legs %3 mm (BVBS l)")
                                 .arg(r.cutLength)
                                 .arg(r.bending.trueLength)
                                 .arg(bvbsLength(r));
        EXPECT_TRUE(text.contains(said)) << said.toStdString();
        EXPECT_NE(records[i].find("@l" + std::to_string(bvbsLength(r)) + "@"), std::string::npos) << records[i];
    }
}
