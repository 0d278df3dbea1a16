#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <random>
#include <sstream>

#include <ZXing/ReadBarcode.h>

#include "cli/headless_writers.h"
#include "random_beams.h"
#include "render/bar_tags.h"
#include "schedule/bending/bvbs.h"
#include "schedule/project.h"

using namespace vek;

namespace {

// A floor of random members, bent and straight: a few sheets of tags.
Project floorOfTags()
{
    test::RandomBeams beams(17);
    std::mt19937 rng(17);
    Project p = exampleProject();
    p.name = "Tag floor";
    for (int i = 0; i < 8; ++i) {
        const test::RandomBeam b = beams.next();
        Member m;
        m.name = "T" + std::to_string(i);
        m.count = static_cast<int>(rng() % 3 + 1);
        m.detail = b.detail;
        m.texts = b.texts;
        for (Role role : kRoles)
            if (detailHasRole(m.detail, role)) m.barsOf(role) = BarSet{1, kBarDiameters[rng() % 15]};
        p.members.push_back(m);
    }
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

}  // namespace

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
    const DocumentWriter writer = [&writers](const std::string& format, const Project& pr, const Schedule& s,
                                             const std::string& path) {
        return writers.scheduleDocument(format, pr, s, path);
    };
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
    pdftoppm.start("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", QString::fromStdString(tags),
                                dir.filePath("sheet")});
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
