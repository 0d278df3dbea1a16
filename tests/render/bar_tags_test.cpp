#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <random>
#include <iostream>
#include <sstream>

#include <ZXing/ReadBarcode.h>

#include "cli/cutlist.h"
#include "cli/headless_writers.h"
#include "cli/schedule_cli.h"
#include "schedule/bvbs_reader.h"
#include "random_floor.h"
#include "render/bar_tags.h"
#include "outputs/bvbs.h"
#include "project/project.h"

using namespace vek;

namespace {

// A floor of random members, bent and straight: a few sheets of tags.
Project floorOfTags()
{
    Project p = exampleProject();
    p.name = "Tag floor";
    const Project random = test::randomFloor({.seed = 17, .members = 8, .prefix = "T", .mostCount = 3, .mostBars = 1});
    p.members.insert(p.members.end(), random.members.begin(), random.members.end());
    return p;
}

// The PDF417 symbol in one tag of a sheet rendered at `dpi`, read by ZXing; empty when none reads.
std::string decodeTag(const QImage& sheet, int index, int dpi)
{
    const double px = dpi / 25.4;
    const QRect cell(static_cast<int>((index % render::kTagColumns) * render::kTagWidthMm * px),
                     static_cast<int>((index / render::kTagColumns) * render::kTagHeightMm * px),
                     static_cast<int>(render::kTagWidthMm * px), static_cast<int>(render::kTagHeightMm * px));
    const QImage grey = sheet.copy(cell).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    const ZXing::Result r = ZXing::ReadBarcode(
        {grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine())},
        hints);
    if (!r.isValid()) return {};
    return std::string(r.bytes().begin(), r.bytes().end());
}

// The tags of a project written by the command line, as vek-schedule --format tags does;
// `err` is what it says on the standard error.
int writeTags(const Project& p, const QTemporaryDir& dir, const std::string& name, std::string* err = nullptr)
{
    const QString project = dir.filePath(QString::fromStdString(name + ".vek"));
    QFile f(project);
    if (!f.open(QIODevice::WriteOnly)) return -1;
    f.write(QByteArray::fromStdString(writeProject(p)));
    f.close();
    HeadlessWriters writers;
    const DocumentWriter writer = writers.documents();
    std::ostringstream out, errors;
    const int status = runSchedule({project.toStdString(), "--format", "tags", "--output",
                                    dir.filePath(QString::fromStdString(name + ".pdf")).toStdString()},
                                   out, errors, writer);
    if (err) *err = errors.str();
    return status;
}

// The text of one tag of the first sheet, as pdftotext reads it, without blanks and line breaks.
std::string tagText(const QString& pdf, int index)
{
    const auto points = [](double mm) { return QString::number(static_cast<int>(mm * 72 / 25.4)); };
    QProcess pdftotext;
    pdftotext.start("pdftotext",
                    {"-f", "1", "-l", "1", "-x", points((index % render::kTagColumns) * render::kTagWidthMm), "-y",
                     points((index / render::kTagColumns) * render::kTagHeightMm), "-W", points(render::kTagWidthMm),
                     "-H", points(render::kTagHeightMm), pdf, "-"});
    if (!pdftotext.waitForFinished(60000)) return {};
    std::string text = pdftotext.readAllStandardOutput().toStdString();
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    return text;
}

// The first sheet of a tags PDF rendered at 150 dpi, grey.
QImage firstSheet(const QTemporaryDir& dir, const QString& pdf, int dpi)
{
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-f", "1", "-l", "1", "-r", QString::number(dpi), "-gray", "-png", "-singlefile", pdf,
                                dir.filePath("first")});
    if (!pdftoppm.waitForFinished(60000)) return {};
    return QImage(dir.filePath("first.png"));
}

}  // namespace

// At the edges of what a symbol holds: a record of kBvbsSymbolCharacters of
// printable ASCII of every kind still scans from a sheet at 150 dpi; a longer
// record has its project cut and scans; a record longer still (a mark of 800
// characters) has no symbol, its tag says why and so does the standard error,
// while every other tag is made. Each tag shows its mark exactly as its symbol
// holds it (Ø and ß, which a record cannot hold, are on neither), and a mark
// longer than its box holds ends in "…".
TEST(BarTags, SymbolsAtTheirLimitScanAndATooLongRecordStopsNothing)
{
    std::mt19937 rng(7);
    std::string printable;
    for (char c = 0x20; c < 0x7f; ++c)
        if (c != '@') printable += c;
    const auto randomText = [&](std::size_t n) {
        std::string t;
        while (t.size() < n) t += printable[rng() % printable.size()];
        return t;
    };
    Project full;
    full.name = "Tag limits";
    full.looseBars = {{"L1", 12, 2, 300},
                      {"\xC3\x98"
                       "12-\xC3\x9F",
                       16, 3, 250},
                      {"L-3", 8, 40, 120}};
    {
        // The revision, written in every record, fills the longest record to the limit.
        const std::vector<std::string> records = bvbsRecords(full, *makeSchedule(full).schedule);
        std::size_t longest = 0;
        for (const std::string& r : records) longest = std::max(longest, r.size());
        full.revision = randomText(kBvbsSymbolCharacters - longest);
    }
    Project tooLong;
    tooLong.name = std::string(1000, 'N');
    tooLong.looseBars = {{"L1", 12, 2, 300}, {std::string(800, 'M'), 12, 2, 300}, {"L3", 10, 5, 200}};

    for (const Project* p : {&full, &tooLong}) {
        SCOPED_TRACE(p->name.substr(0, 20));
        QTemporaryDir dir;
        std::string err;
        ASSERT_EQ(writeTags(*p, dir, "tags", &err), 0) << err;
        const std::vector<std::string> records = bvbsRecords(*p, *makeSchedule(*p).schedule);
        ASSERT_EQ(records.size(), 3u);
        const QString pdf = dir.filePath("tags.pdf");
        const QImage sheet = firstSheet(dir, pdf, 150);
        ASSERT_FALSE(sheet.isNull()) << "pdftoppm (poppler-utils) must be installed";
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE("tag " + std::to_string(i + 1));
            const std::string mark = test::readBvbsRecord(records[i])->header.at('p');
            const std::string text = tagText(pdf, static_cast<int>(i));
            if (records[i].size() <= kBvbsSymbolCharacters) {
                EXPECT_EQ(decodeTag(sheet, static_cast<int>(i), 150), records[i]);
                EXPECT_EQ(text.rfind(mark, 0), 0u) << text;  // the mark opens the tag
            } else {
                EXPECT_EQ(decodeTag(sheet, static_cast<int>(i), 150), "");
                EXPECT_NE(text.find("Nosymbol:therecordis" + std::to_string(records[i].size()) + "characters"),
                          std::string::npos)
                    << text;
                EXPECT_NE(err.find("vek-schedule: the tag of '" + mark.substr(0, 37) +
                                   "...' has no symbol: the record is " + std::to_string(records[i].size()) +
                                   " characters, more than the 700 a symbol on a tag holds\n"),
                          std::string::npos)
                    << err;
                // Two lines of the mark at 6 points, the second ending in "…".
                const std::size_t ends = text.find("\u2026");
                ASSERT_NE(ends, std::string::npos) << text;
                EXPECT_GT(ends, 50u);
                EXPECT_EQ(text.substr(0, ends), std::string(ends, 'M'));
            }
            EXPECT_EQ(text.find("\xC3\x98"
                                "12-"),
                      std::string::npos);
            EXPECT_EQ(text.find("\xC3\x9F"), std::string::npos);
        }
        if (p == &full) {
            EXPECT_EQ(err.find("has no symbol"), std::string::npos) << err;
            EXPECT_EQ(std::max_element(records.begin(), records.end(),
                                       [](const auto& a, const auto& b) { return a.size() < b.size(); })
                          ->size(),
                      kBvbsSymbolCharacters);
            EXPECT_EQ(test::readBvbsRecord(records[1])->header.at('p'), "12-");
        } else {
            EXPECT_EQ(test::readBvbsRecord(records[0])->header.at('j'), std::string(30, 'N'));
        }
    }
}

// Marks alike once in printable ASCII refuse the tags as they refuse the records.
TEST(BarTags, MarksAlikeInAsciiRefuseTheTags)
{
    Project p;
    p.looseBars = {{"\xC3\x9C"
                    "1",
                    12, 2, 300},
                   {"\xC3\x96"
                    "1",
                    12, 2, 300}};
    QTemporaryDir dir;
    std::string err;
    EXPECT_EQ(writeTags(p, dir, "alike", &err), 2);
    EXPECT_NE(err.find("'\xC3\x9C"
                       "1' and '\xC3\x96"
                       "1' are all '1'"),
              std::string::npos)
        << err;
    EXPECT_FALSE(QFile::exists(dir.filePath("alike.pdf")));
}

// The tags written by the command line, rendered as a printer would and scanned
// back: every tag's symbol is exactly the mark's record of the BVBS file, in order.
TEST(BarTags, EverySymbolScansBackToItsBvbsRecord)
{
    const Project p = floorOfTags();
    QTemporaryDir dir;
    const QString project = dir.filePath("floor.vek");
    {
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeProject(p)));
    }
    HeadlessWriters writers;
    const DocumentWriter writer = writers.documents();
    const std::string tags = dir.filePath("tags.pdf").toStdString();
    std::ostringstream out, err;
    ASSERT_EQ(runSchedule({project.toStdString(), "--format", "tags", "--output", tags}, out, err, writer), 0)
        << err.str();
    ScheduleResult scheduled = makeSchedule(p);
    ASSERT_TRUE(scheduled.schedule);
    const std::vector<std::string> records = bvbsRecords(p, *scheduled.schedule);
    ASSERT_GT(records.size(), 16u);  // more than two sheets

    const int dpi = 150;
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm",
                   {"-r", QString::number(dpi), "-gray", "-png", QString::fromStdString(tags), dir.filePath("sheet")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000)) << "pdftoppm (poppler-utils) must be installed";
    const QStringList sheets = QDir(dir.path()).entryList({"sheet*.png"}, QDir::Files, QDir::Name);
    const int perSheet = render::kTagColumns * render::kTagRows;
    ASSERT_EQ(sheets.size(), static_cast<int>((records.size() + perSheet - 1) / perSheet));
    for (int s = 0; s < sheets.size(); ++s) {
        const QImage sheet(dir.filePath(sheets[s]));
        ASSERT_FALSE(sheet.isNull());
        EXPECT_NEAR(sheet.width() / static_cast<double>(dpi) * 25.4, 210, 1);  // A4
        for (int t = 0; t < perSheet; ++t) {
            const std::size_t i = static_cast<std::size_t>(s * perSheet + t);
            SCOPED_TRACE("tag " + std::to_string(i + 1));
            EXPECT_EQ(decodeTag(sheet, t, dpi), i < records.size() ? records[i] : std::string());
        }
    }
}
