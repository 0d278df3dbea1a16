/*
 * Checks the drawings and schedules that the render functions and the two command lines write, by
 * reading the output back with separate tools. SVG goes through QXmlStreamReader, PNG through
 * QImage, and PDF through poppler's pdftotext and pdfinfo, run as child processes that must be
 * installed. What comes back is compared with the solution or schedule held in memory, so most
 * expectations follow the data rather than a stored copy. For schedules the order is makeSchedule,
 * then planStock on the same schedule where a stock plan is wanted, then schedulePdf or
 * printSchedule. Files live in a QTemporaryDir and go with it.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <sstream>

#include "cli/cutlist.h"
#include "cli/headless_writers.h"
#include "cli/schedule_cli.h"
#include "details/solution.h"
#include "render/drawing_export.h"
#include "render/schedule_document.h"
#include "outputs/bvbs.h"
#include "project/project.h"
#include "schedule/schedule.h"

using namespace vek;
using namespace vek::render;

namespace {

// Solves a beam of default texts, leaving the caller to choose only the spans and the detail. The
// solution is returned by value because the result that holds it ends with this function.
Solution solved(int spans, int detail)
{
    SolveResult r = solveBeam(BeamTexts::defaults(spans), detail, false);
    EXPECT_TRUE(r.ok());
    return *r.solution;
}

// The text a PDF shows, through poppler's pdftotext.
QString pdfText(const QByteArray& pdf)
{
    // pdftotext needs a file, so the bytes go through a temporary one; the folder must last until
    // the output has been read, as its destructor deletes it.
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    EXPECT_TRUE(writeWholeFile(path, pdf).isEmpty());
    QProcess p;
    // With -layout the text keeps its place on the page, padded with blanks, so callers that match
    // phrases across columns call simplified() first. Pages end in a form feed, at which callers
    // split. The "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", path, "-"});
    // This is false both when the program cannot start and when it runs for more than 20 seconds.
    EXPECT_TRUE(p.waitForFinished(20000)) << "pdftotext (poppler-utils) must be installed";
    // Compatibility form: ligatures such as "fl" read as their letters.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

}  // namespace

TEST(Export, SvgHoldsEveryLineAndTextOfTheDrawing)
{
    // Two details of the same seven spans, so the count and the text order are checked on more
    // than one drawing.
    for (int detail : {3, 6}) {
        const Solution s = solved(7, detail);
        const QByteArray svg = svgOf({s.drawing, s.totalLength, "seven spans"});
        QXmlStreamReader xml(svg);
        int lines = 0;
        QStringList texts;
        // atEnd() is also true once the reader meets an error, so malformed XML ends the loop
        // early; the hasError() check below tells that apart from a complete read.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            // A line primitive may be written as either element, and each element counts as one
            // line however many points it has.
            if (xml.name() == u"polyline" || xml.name() == u"line") ++lines;
            if (xml.name() == u"text") texts.push_back(xml.readElementText());
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        int wantLines = 0;
        QStringList wantTexts;
        for (const Primitive& p : s.drawing) {
            if (p.op == Primitive::Op::line)
                ++wantLines;
            else
                wantTexts.push_back(QString::fromStdString(p.text));
        }
        EXPECT_EQ(lines, wantLines) << "detail " << detail;
        // The lists are compared in order, so the labels must stand in the SVG in the order of the
        // drawing's primitives, repeats included.
        EXPECT_EQ(texts, wantTexts) << "detail " << detail;
    }
}

TEST(Export, PdfPageShowsTheTitleAndEveryLabel)
{
    const Solution s = solved(3, 4);
    const QString text = pdfText(pdfOf({s.drawing, s.totalLength, elevationTitle(4, 3, QDate(2026, 12, 13))}));
    EXPECT_TRUE(text.contains("Vek: detail 4, 3 spans, 13 December 2026")) << text.toStdString();
    for (const Primitive& p : s.drawing) {
        if (p.op == Primitive::Op::text) {
            // Trimmed because blanks around a label cannot be told from the padding of the page
            // layout.
            EXPECT_TRUE(text.contains(QString::fromStdString(p.text).trimmed())) << p.text;
        }
    }
}

TEST(Export, PngIsTheWholeBeamOnWhite)
{
    const Solution s = solved(2, 1);
    QImage image;
    ASSERT_TRUE(image.loadFromData(pngOf({s.drawing, s.totalLength, ""}), "PNG"));
    // An exact pixel size: a change to the scale or margins of the PNG for this two-span beam has
    // to change these numbers too.
    EXPECT_EQ(image.size(), QSize(1913, 586));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    int inked = 0;
    // Adds one for each pixel of the middle row that is not white; a blank image would leave zero.
    for (int x = 0; x < image.width(); ++x) inked += image.pixelColor(x, image.height() / 2) != QColor(Qt::white);
    EXPECT_GT(inked, 0) << "the supports cross the middle line";
}

TEST(Export, FileKindByEndingAndWholeWrites)
{
    // The ending is matched without regard to case, and it needs its dot: a file named just "svg"
    // has no kind.
    EXPECT_EQ(kindOfFile("a.SVG"), FileKind::svg);
    EXPECT_EQ(kindOfFile("/x/b.pdf"), FileKind::pdf);
    EXPECT_EQ(kindOfFile("c.png"), FileKind::png);
    EXPECT_FALSE(kindOfFile("d.txt"));
    EXPECT_FALSE(kindOfFile("svg"));

    QTemporaryDir dir;
    const QString path = dir.filePath("kept.svg");
    // An empty result from writeWholeFile means success; anything else is the reason for the
    // failure.
    ASSERT_TRUE(writeWholeFile(path, "old").isEmpty());
    EXPECT_FALSE(writeWholeFile(dir.filePath("no/such/folder/x.svg"), "new").isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

TEST(Export, CutlistWritesTheDrawingOrSaysWhyNot)
{
    const std::vector<std::string> beam = {"--detail",    "5",        "--spans", "300,500,450", "--supports",
                                           "30,40,40,30", "--splice", "80",      "--depth",     "70"};
    HeadlessWriters writers;
    const DocumentWriter writer = writers.documents();
    // Runs the command in process on the beam above plus `extra`. Both streams are new for each
    // run, so `out` and `err` hold that run's output alone and can be compared whole.
    const auto run = [&](std::vector<std::string> extra, std::string& out, std::string& err) {
        std::vector<std::string> args = beam;
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream o, e;
        const int status = runCutlist(args, o, e, writer);
        out = o.str();
        err = e.str();
        return status;
    };
    std::string out, err;
    // The output name "-" sends the drawing to the output stream instead of a file.
    ASSERT_EQ(run({"--format", "svg", "--output", "-"}, out, err), 0) << err;
    QXmlStreamReader xml(QByteArray::fromStdString(out));
    int texts = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") ++texts;
    EXPECT_FALSE(xml.hasError());
    // The same beam as in the arguments, solved directly, gives the number of labels to expect.
    const SolveResult r = solveBeam({{"300", "500", "450"}, {"30", "40", "40", "30"}, "80", "70"}, 5, false);
    int want = 0;
    for (const Primitive& p : r.solution->drawing) want += p.op == Primitive::Op::text;
    EXPECT_EQ(texts, want);

    QTemporaryDir dir;
    for (const char* format : {"pdf", "png", "svg"}) {
        const QString path = dir.filePath(QString("beam.%1").arg(format));
        ASSERT_EQ(run({"--format", format, "--output", path.toStdString()}, out, err), 0) << err;
        // With a file named, nothing may go to the output stream.
        EXPECT_TRUE(out.empty());
        EXPECT_GT(QFileInfo(path).size(), 1000) << format;
    }
    QFile pdf(dir.filePath("beam.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Matched only as far as the span count, because the title goes on with a date that this run
    // does not fix.
    EXPECT_TRUE(pdfText(pdf.readAll()).contains("Vek: detail 5, 3 spans"));

    const std::string missing = dir.filePath("no/such/beam.pdf").toStdString();
    EXPECT_EQ(run({"--format", "pdf", "--output", missing}, out, err), 2);
    EXPECT_EQ(err, "vek-cutlist: cannot write '" + missing + "': No such file or directory\n");
    EXPECT_TRUE(out.empty());
}

TEST(Export, ScheduleDocumentShowsEveryMarkAndBreaksLongTablesWithTheirHeader)
{
    const Project small = exampleProject();
    ScheduleResult r = makeSchedule(small);
    ASSERT_TRUE(r.schedule);
    // Plans the stock on the schedule itself, which must happen before schedulePdf for the
    // document to have its "Stock plan".
    planStock(*r.schedule, StockSource{small.stock, std::nullopt, small.keepOffcut, 0});
    const QString text = pdfText(schedulePdf(small, *r.schedule, QDate(2026, 12, 13))).simplified();
    EXPECT_TRUE(text.contains("Bar schedule: " + QString::fromStdString(small.name))) << text.toStdString();
    for (const ScheduleRow& row : r.schedule->rows) {
        EXPECT_TRUE(text.contains(QString::fromStdString(row.mark))) << row.mark;
        EXPECT_TRUE(text.contains(QString::number(row.length))) << row.mark;
        EXPECT_TRUE(text.contains(QString::number(row.mass, 'f', 2))) << row.mark;
    }
    EXPECT_TRUE(text.contains(QString("Whole mass: %1 kg").arg(r.schedule->mass, 0, 'f', 2)));
    EXPECT_TRUE(text.contains("Stock plan"));
    // The example's links: their sketch's sides, where they stand beside it, and
    // each bay's count over the elevation.
    EXPECT_TRUE(text.contains("C 74") && text.contains("135° hooks")) << text.toStdString();
    EXPECT_TRUE(text.contains("bays 1–2: 5 + 10@10 + 10@19 + 10@10")) << text.toStdString();
    EXPECT_TRUE(text.contains("31 Ø8")) << text.toStdString();

    // A hundred members: the table runs over pages, each with the title block and the header.
    Project floor = small;
    // The example's members are repeated in turn under new names, M1 to M100, so that each copy
    // has marks of its own.
    floor.members.clear();
    for (int i = 0; i < 100; ++i) {
        Member m = small.members[static_cast<std::size_t>(i % small.members.size())];
        m.name = "M" + std::to_string(i + 1);
        floor.members.push_back(m);
    }
    r = makeSchedule(floor);
    ASSERT_TRUE(r.schedule);
    const QStringList pages =
        pdfText(schedulePdf(floor, *r.schedule, QDate(2026, 12, 13))).split('\f', Qt::SkipEmptyParts);
    // Must hold before pages[1] is read below.
    ASSERT_GT(pages.size(), 100) << "at least one page per member's elevation";
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(pages[i].contains(QString("page %1 of %2").arg(i + 1).arg(count))) << i + 1;
    }
    EXPECT_TRUE(pages[1].contains("kg/m")) << "the table header repeats";
    // The first mark of the last member: the table must run to its end.
    EXPECT_TRUE(pages.join("").contains("M100-01"));
}

TEST(Export, ScheduleCommandWritesThePdfOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("floor.vek");
    ASSERT_TRUE(writeWholeFile(project, QByteArray::fromStdString(writeProject(exampleProject()))).isEmpty());
    HeadlessWriters writers;
    const DocumentWriter writer = writers.documents();
    std::ostringstream out, err;
    const std::string pdf = dir.filePath("floor.pdf").toStdString();
    EXPECT_EQ(runSchedule({project.toStdString(), "--format", "pdf", "--output", pdf}, out, err, writer), 0)
        << err.str();
    EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 1000);
    EXPECT_TRUE(out.str().empty());

    // The bending machine's records: the file is the schedule's records, byte for byte.
    const std::string abs = dir.filePath("floor.abs").toStdString();
    EXPECT_EQ(runSchedule({project.toStdString(), "--format", "bvbs", "--output", abs}, out, err, writer), 0)
        << err.str();
    // The expected bytes come from the same steps on a fresh example project, not from the file
    // under test.
    ScheduleResult scheduled = makeSchedule(exampleProject());
    planStock(*scheduled.schedule, StockSource{exampleProject().stock, std::nullopt, exampleProject().keepOffcut, 0});
    QFile written(QString::fromStdString(abs));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), bvbsFile(exampleProject(), *scheduled.schedule));

    const std::string missing = dir.filePath("no/floor.pdf").toStdString();
    EXPECT_EQ(runSchedule({project.toStdString(), "--format", "pdf", "--output", missing}, out, err, writer), 2);
    // Searched for rather than compared whole, since `err` is shared by all three runs. Unlike
    // vek-cutlist, this command writes the path without quotes.
    EXPECT_NE(err.str().find("vek-schedule: cannot write " + missing + ": No such file or directory"),
              std::string::npos)
        << err.str();
}

namespace {

// "595 x 842" or "842 x 595" for each page, as pdfinfo reads the file.
QStringList pageSizes(const QString& path)
{
    QProcess p;
    // Given a page range, pdfinfo prints a size line for every page; the high last page takes in
    // the whole document. From "Page 1 size: 595 x 842 pts (A4)" the code below keeps "595 x 842".
    // The "Pages:" line also starts with "Page" but has no "size:", so it is passed over.
    p.start("pdfinfo", {"-f", "1", "-l", "100000", path});
    EXPECT_TRUE(p.waitForFinished(20000));
    QStringList sizes;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Page") && line.contains("size:"))
            sizes.push_back(line.section("size:", 1).section("pts", 0, 0).simplified());
    return sizes;
}

}  // namespace

TEST(Export, PrintingGivesThePagesOfTheExportedPdfEachInItsOwnOrientation)
{
    // Long member names, warnings and a stock plan over several pages.
    Project floor = exampleProject();
    // Copied before the clear below, as the new members are made from these.
    const std::vector<Member> kinds = floor.members;
    floor.members.clear();
    for (int i = 0; i < 40; ++i) {
        Member m = kinds[static_cast<std::size_t>(i) % kinds.size()];
        // Every fifth name is longer and has a blank in it: "Beam 1", "B2" to "B5", "Beam 6" and
        // so on.
        m.name = i % 5 == 0 ? "Beam " + std::to_string(i + 1) : "B" + std::to_string(i + 1);
        floor.members.push_back(m);
    }
    floor.members[3].texts.spans[0] = "1500";  // a piece longer than the stock: a warning
    ScheduleResult r = makeSchedule(floor);
    ASSERT_TRUE(r.schedule);
    planStock(*r.schedule, StockSource{floor.stock, std::nullopt, floor.keepOffcut, 0});
    const QDate date(2026, 12, 13);

    QTemporaryDir dir;
    const QString exported = dir.filePath("exported.pdf");
    ASSERT_TRUE(writeWholeFile(exported, schedulePdf(floor, *r.schedule, date)).isEmpty());
    const QString printed = dir.filePath("printed.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        // The first page is portrait, so printSchedule has to set the orientation of each page and
        // not rely on what the printer was given.
        printer.setPageOrientation(QPageLayout::Landscape);  // as the user left it
        printSchedule(printer, floor, *r.schedule, date);
    }
    const QStringList sizes = pageSizes(exported);
    // More than one page for each of the 40 members, as the schedule pages come on top of the
    // elevations.
    ASSERT_GT(sizes.size(), 40);
    EXPECT_EQ(pageSizes(printed), sizes);
    EXPECT_TRUE(sizes.front().startsWith("595")) << "schedule pages are portrait";
    // A4 is 210 by 297 mm, which is 595.28 by 841.89 points; the long side may be shown cut to 841
    // or rounded to 842.
    EXPECT_TRUE(sizes.back().startsWith("841") || sizes.back().startsWith("842")) << "elevation pages are landscape";

    QFile a(exported), b(printed);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QStringList want = pdfText(a.readAll()).split('\f', Qt::SkipEmptyParts);
    const QStringList got = pdfText(b.readAll()).split('\f', Qt::SkipEmptyParts);
    // Stops the test on a different page count, since the loop indexes both lists by the pages of
    // the exported file.
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].simplified(), want[i].simplified()) << "page " << i + 1;
    // No mark is cut.
    const QString all = want.join(" ").simplified();
    // A mark broken over two lines would have a blank inside it after simplified() and would not
    // be found.
    for (const ScheduleRow& row : r.schedule->rows)
        EXPECT_TRUE(all.contains(QString::fromStdString(row.mark))) << row.mark;
    EXPECT_FALSE(all.contains(QChar(0x2026))) << "nothing elided";
}
