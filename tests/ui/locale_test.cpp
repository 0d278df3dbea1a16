// The windows' files and records in a decimal-comma locale (de_DE, tr_TR): the
// window process has Qt, which sets the C library's locale from the
// environment, and what it writes is still the bytes of the C locale.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <ZXing/ReadBarcode.h>

#include "app/vek_app.h"
#include "files/test_locales.h"
#include "render/bar_tags.h"
#include "project/project.h"
#include "ui/frenchbarform.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;
using vek::test::decimalFloor;

namespace {

// Takes a full set of the shell's outputs once as a reference, then again under each comma locale,
// and compares them by position. The fixture triggers menu actions by their text and reads back
// the files they write; outside programs turn the workbook and the tag sheet into strings that can
// be compared. The schedule window has to exist, with a project open and its plan ready, before
// the outputs are taken. The launcher finds no program and reports every start as failed, so the
// shell opens nothing through it.
class NoLauncher : public app::Launcher {
public:
    QString find(const QString&) const override { return {}; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// The PDF417 symbol of each tag of a sheet, as a scanner reads it; empty where none reads.
std::vector<std::string> symbols(const QImage& sheet, int dpi)
{
    std::vector<std::string> read;
    // Pixels per millimetre: 150 dpi gives 150 / 25.4, about 5.91. The sheet must be rendered at
    // the same dpi, or the cells miss their tags.
    const double px = dpi / 25.4;
    for (int i = 0; i < render::kTagColumns * render::kTagRows; ++i) {
        // Tags are counted row by row: the remainder gives the column and the quotient the row.
        const QRect cell(static_cast<int>((i % render::kTagColumns) * render::kTagWidthMm * px),
                         static_cast<int>((i / render::kTagColumns) * render::kTagHeightMm * px),
                         static_cast<int>(render::kTagWidthMm * px), static_cast<int>(render::kTagHeightMm * px));
        const QImage grey = sheet.copy(cell).convertToFormat(QImage::Format_Grayscale8);
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::PDF417);
        // The view reads the pixels of `grey` in place. QImage pads each row to a multiple of four
        // bytes (413 grey pixels take 416), so the row length is passed as well as the width.
        const ZXing::Result r = ZXing::ReadBarcode({grey.constBits(), grey.width(), grey.height(),
                                                    ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine())},
                                                   hints);
        // A tag that does not read still takes its place, so the outputs after it keep their
        // index.
        read.push_back(r.isValid() ? std::string(r.bytes().begin(), r.bytes().end()) : std::string());
    }
    return read;
}

// What a program prints of `args`, or why it printed nothing.
std::string printed(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // The wait also returns false when the program could not be started, or after 60 seconds.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "(" + program.toStdString() + " failed: " + p.readAllStandardError().toStdString() + ")";
    return p.readAllStandardOutput().toStdString();
}

class LocaleWindow : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    NoLauncher launcher;
    // Built from the two members above, which therefore have to be declared before it.
    app::VekApp shell{prompts, launcher, [] {}};
    QTemporaryDir dir;

    void SetUp() override
    {
        // Removed before the shell starts, so that nothing an earlier run stored there reaches
        // this one.
        QSettings("Vek", "Vek").remove("scheduleWindow");
        shell.start();
        shell.splashExpired();
    }
    // Valid only once the shell has a schedule window; the test asserts that before its first
    // call.
    ScheduleForm& window() { return *shell.scheduleWindow(); }
    QAction* action(const QWidget* in, const QString& text)
    {
        // The text must match exactly, with its & and its ellipsis character; the first match
        // among all descendants is taken.
        for (QAction* a : in->findChildren<QAction*>())
            if (a->text() == text) return a;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }
    // The bytes the window's `entry` writes to a new file `name`.
    std::string exported(const QString& entry, const QString& name)
    {
        prompts.fileName = dir.filePath(name);
        // Each run reuses the same names. With the old file gone, an export that writes nothing
        // yields "(not written)" and not the previous run's bytes.
        QFile::remove(prompts.fileName);
        if (QAction* a = action(&window(), entry)) a->trigger();
        // The wait keeps events running until the export ends, so the file is not read half
        // written.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window().exporting(); }, 60000));
        QFile f(prompts.fileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "(not written)";
    }

    // Everything the window and the calculator write, as bytes to compare:
    // the project saved, CSV, BVBS, the workbook's parts but its time of
    // writing, the bar tags' symbols and text, and the calculator's Copy.
    std::vector<std::string> written()
    {
        std::vector<std::string> all;
        all.push_back(exported("Save &As…", "saved.vek"));
        all.push_back(exported("Export CS&V…", "floor.csv"));
        all.push_back(exported("&Bending machine (BVBS)…", "floor.abs"));
        // The returned bytes are dropped because the archive holds its time of writing; its other
        // parts are compared below, each after its name.
        exported("&Workbook…", "floor.xlsx");
        all.push_back(
            printed("/usr/bin/python3", {"-c",
                                         "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                         "sys.stdout.buffer.write(b''.join(n.encode() + b'\\n' + z.read(n) + b'\\n' "
                                         "for n in z.namelist() if n != 'docProps/core.xml'))",
                                         dir.filePath("floor.xlsx")}));
        exported("Bar &tags…", "tags.pdf");
        const int dpi = 150;
        // With -singlefile the page is written as tags.png, without a page number in the name.
        printed("pdftoppm", {"-f", "1", "-l", "1", "-r", QString::number(dpi), "-gray", "-png", "-singlefile",
                             dir.filePath("tags.pdf"), dir.filePath("tags")});
        for (const std::string& symbol : symbols(QImage(dir.filePath("tags.png")), dpi)) all.push_back(symbol);
        all.push_back(printed("pdftotext", {"-f", "1", "-l", "1", dir.filePath("tags.pdf"), "-"}));
        // Cleared first, so that a Copy that does nothing leaves an empty text and not the text of
        // the run before.
        QApplication::clipboard()->clear();
        if (QAction* copy = action(shell.calculator(), "Copy cutting list")) copy->trigger();
        all.push_back(QApplication::clipboard()->text().toStdString());
        return all;
    }
};

}  // namespace

TEST_F(LocaleWindow, FilesAndTheCalculatorsCopyAreTheSameBytesInEveryLocale)
{
    ASSERT_EQ(vek::test::CommaLocales::get().error(), "");
    BeamTexts beam = BeamTexts::defaults(2);
    beam.spans = {"412.5", "387.5"};
    beam.supports = {"25", "30.5", "25"};
    shell.calculator()->showBeam(beam, 4);
    ASSERT_TRUE(shell.calculator()->solved());
    action(shell.calculator(), "Add to schedule")->trigger();
    ASSERT_TRUE(shell.scheduleWindow());
    const QString project = dir.filePath("floor.vek");
    {
        // The inner block closes the file, and so flushes it, before the window opens it.
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeProject(decimalFloor())));
    }
    ASSERT_TRUE(window().openFile(project));
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().planReady(); }, 20000));
    prompts.answer = true;

    const std::vector<std::string> c = written();
    // Four files, eight tag symbols, the tag sheet's text and the copied list make 14, so index 4
    // is the first symbol and 13 the copy.
    ASSERT_EQ(c.size(), 14u);
    EXPECT_NE(c[2].find("@e8.290@"), std::string::npos) << c[2];
    EXPECT_NE(c[4].find("BF2D@H"), std::string::npos) << "the first tag's symbol scans";
    EXPECT_NE(c[13].find("\t379.375\t"), std::string::npos) << c[13];
    for (const std::string& locale : vek::test::CommaLocales::get().names()) {
        std::vector<std::string> comma;
        {
            // Held for this block only, so that the comparison below runs after it is gone.
            const vek::test::InLocale in(locale);
            comma = written();
        }
        // Checked first because the loop indexes both lists by the reference's size.
        ASSERT_EQ(comma.size(), c.size());
        for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(comma[i], c[i]) << locale << ", output " << i + 1;
    }
}
