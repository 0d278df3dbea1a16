// The schedule window as a workbench at 1024 x 768 (and at scale 1.5): every
// number whole, the member editor within its pane, the print preview's keys,
// the messages and the member list's keys, and a beam edited where it is listed.
#include <QAction>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <map>

#include "random_floor.h"
#include "app/vek_app.h"
#include "ui/frenchbarform.h"
#include "ui/member_editor.h"
#include "ui/project_document.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

class NoLauncher : public app::Launcher {
public:
    QString find(const QString&) const override { return {}; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

class Workbench : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    NoLauncher launcher;
    app::VekApp shell{prompts, launcher, [] {}};
    QTemporaryDir dir;

    void SetUp() override
    {
        QSettings("Vek", "Vek").remove("scheduleWindow");
        shell.start();
        shell.splashExpired();
    }
    FrenchBarForm& calculator() { return *shell.calculator(); }
    ScheduleForm& window()
    {
        EXPECT_TRUE(shell.scheduleWindow());
        return *shell.scheduleWindow();
    }
    bool waitForPlan()
    {
        return QTest::qWaitFor([this] { return window().planReady(); }, 20000);
    }
    // `p` opened in the schedule window (the calculator's beam added first, so
    // that the window is there), shown at 1024 x 768 and planned.
    void openProject(const Project& p)
    {
        const QString path = dir.filePath("floor.vek");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeProject(p)));
        f.close();
        calculator().showBeam(BeamTexts::defaults(1), 1);
        for (QAction* a : child<QWidget>(&calculator(), "PIC")->actions())
            if (a->text() == "Add to schedule") a->trigger();
        ASSERT_TRUE(window().openFile(path));
        ASSERT_TRUE(waitForPlan());
        QApplication::processEvents();
    }
};

// A PDF of `pages` pages of A4, each saying its number.
QByteArray pagesPdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        QPainter p(&pdf);
        for (int i = 1; i <= pages; ++i) {
            if (i > 1) pdf.newPage();
            p.drawText(100, 100, QString("page %1").arg(i));
        }
    }
    return bytes;
}

// Runs `look` on the print preview of `pdf` while it is open, then closes it.
void inPreview(QWidget* parent, const QByteArray& pdf, const std::function<void(QWidget*)>& look, int* printed)
{
    bool looked = false;
    QTimer::singleShot(200, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        look(dialog);
        looked = true;
        dialog->close();
    });
    MessageBoxPrompts().documentPreview(parent, pdf, [printed](QPrinter&) { ++*printed; });
    EXPECT_TRUE(looked);
}

// The keys of every action and shortcut in `w` that a key press in it reaches:
// each key, with what it does.
std::multimap<QString, QString> keysOf(const QWidget* w)
{
    std::multimap<QString, QString> keys;
    for (const QAction* a : w->findChildren<QAction*>()) {
        if (a->shortcutContext() == Qt::WidgetShortcut) continue;
        for (const QKeySequence& k : a->shortcuts())
            keys.emplace(k.toString(QKeySequence::PortableText), a->text().isEmpty() ? a->objectName() : a->text());
    }
    for (const QShortcut* s : w->findChildren<QShortcut*>())
        if (s->context() != Qt::WidgetShortcut)
            for (const QKeySequence& k : s->keys())
                keys.emplace(k.toString(QKeySequence::PortableText), s->objectName());
    return keys;
}

void expectNoKeyTwice(const QWidget* w, const char* where)
{
    const std::multimap<QString, QString> keys = keysOf(w);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (keys.count(it->first) > 1)
            ADD_FAILURE() << where << ": " << it->first.toStdString() << " is " << it->second.toStdString()
                          << " and more";
}

}  // namespace

// Return in the page box goes to the page and prints nothing; Ctrl++ and
// Ctrl+- zoom (each key one action's, so none is ambiguous); a zoom keeps the
// page shown in view.
TEST_F(Workbench, ThePreviewsKeysGoToThePageAndZoomWhereItIs)
{
    openProject(vek::test::regularFloor(2, 2));
    window().resize(1024, 768);
    window().show();
    const QByteArray pdf = pagesPdf(30);
    int printed = 0;
    inPreview(
        &window(), pdf,
        [&](QWidget* dialog) {
            expectNoKeyTwice(dialog, "print preview");
            auto* page = child<QSpinBox>(dialog, "previewPage");
            auto* view = child<QAbstractScrollArea>(dialog, "previewPages");
            auto* zoom = child<QLabel>(dialog, "previewZoom");
            ASSERT_TRUE(page && view && zoom);
            page->setFocus();
            page->selectAll();
            QTest::keyClicks(page, "10");
            // A print dialog that Return opened is said and closed.
            bool printAsked = false;
            QTimer::singleShot(300, [&printAsked, dialog] {
                if (QWidget* over = QApplication::activeModalWidget(); over && over != dialog) {
                    printAsked = true;
                    over->close();
                }
            });
            QTest::keyClick(page, Qt::Key_Return);
            QTest::qWait(400);
            EXPECT_FALSE(printAsked) << "Return went on to Print";
            QApplication::processEvents();
            EXPECT_EQ(page->value(), 10);
            EXPECT_TRUE(dialog->isVisible()) << "Return went on to Print";
            // Where page 10 lies: the pages are alike, so a tenth of the way past nine of thirty.
            const auto pageShown = [view] {
                QScrollBar* down = view->verticalScrollBar();
                const double whole = down->maximum() + down->pageStep();
                return static_cast<int>((down->value() + down->pageStep() / 2.0) / whole * 30) + 1;
            };
            EXPECT_EQ(pageShown(), 10);
            for (const auto& [key, zoomed] : {std::pair{Qt::Key_Plus, true}, {Qt::Key_Minus, false}}) {
                const QString before = zoom->text();
                QTest::keyClick(view->viewport(), key, Qt::ControlModifier);
                QApplication::processEvents();
                EXPECT_NE(zoom->text().toStdString(), before.toStdString())
                    << (zoomed ? "Ctrl++" : "Ctrl+-") << " did not zoom";
                EXPECT_EQ(pageShown(), 10) << (zoomed ? "zoomed in" : "zoomed out");
            }
            for (const char* fit : {"fitPage", "zoomIn", "zoomIn", "fitWidth"}) {
                dialog->findChild<QAction*>(fit)->trigger();
                QApplication::processEvents();
                EXPECT_EQ(pageShown(), 10) << fit;
            }
        },
        &printed);
    EXPECT_EQ(printed, 0);
}

// No key of the schedule window, nor of its Properties dialog, does two things.
TEST_F(Workbench, NoKeyOfTheScheduleWindowIsAmbiguous)
{
    openProject(vek::test::regularFloor(4, 3));
    window().resize(1024, 768);
    window().show();
    expectNoKeyTwice(&window(), "schedule window");
    window().showProperties();
    QApplication::processEvents();
    QWidget* properties = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &window() && w->parentWidget() == &window()) properties = w;
    ASSERT_TRUE(properties);
    expectNoKeyTwice(properties, "properties");
    properties->close();
}
