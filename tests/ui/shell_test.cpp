/*
 * Drives the whole window shell of the application through a VekApp, with its prompts and launcher
 * replaced by recording fakes so that no real dialog opens and no real program starts. Tests of
 * start-up, the splash painting and the detail pictures build their own objects. The others use a
 * fixture that has already gone past the splash, so they begin with only the menu visible. From
 * there they click child widgets by object name, then check window visibility, recorded prompts,
 * recorded launches and the count of quit callbacks.
 */
#include <QLabel>
#include <QTimer>

#include "app/detail_picture.h"
#include "app/detailsfrm.h"
#include "app/mainfrm.h"
#include "app/vek_app.h"
#include "app/welcomefrm.h"
#include "ui/frenchbarform.h"
#include "ui/look.h"
#include "render/twips.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::app;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

// Stands in for the system: a test fills installed to decide what find() locates, and reads
// started to see which launches were tried and in what order.
class FakeLauncher : public Launcher {
public:
    QString find(const QString& program) const override
    {
        // An empty string means not installed; with installed = {"kcalc"}, "kcalc" gives
        // "/usr/bin/kcalc" and any other name gives an empty string.
        return installed.contains(program) ? "/usr/bin/" + program : QString();
    }
    bool startDetached(const QString& path, const QStringList& arguments) override
    {
        // The path is recorded before the result is returned, so a launch that fails because
        // startWorks is false still shows up in started.
        started.push_back(path);
        EXPECT_TRUE(arguments.isEmpty());
        return startWorks;
    }
    QStringList installed;
    QStringList started;
    bool startWorks = true;
};

// The member order matters: app holds on to prompts, launcher and the quits counter through its
// constructor arguments, so it is declared last, built after them and destroyed before them.
class Shell : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    FakeLauncher launcher;
    int quits = 0;
    VekApp app{prompts, launcher, [this] { ++quits; }};

    void SetUp() override
    {
        app.start();
        // Calling the expiry by hand skips the three-second splash wait and brings up the menu,
        // the state from which each fixture test starts.
        app.splashExpired();
    }
    FrenchBarForm* calculator() { return app.calculator(); }
    // Which of the three main windows are visible, as a word each.
    std::string visible()
    {
        // Words are added in a fixed order, each with a trailing space, so a test can compare the
        // whole string: "menu " proves that the menu is visible and the other three windows are
        // not. The menu and gallery are checked for null first because they may not have been
        // created yet.
        std::string s;
        if (app.mainMenu() && app.mainMenu()->isVisible()) s += "menu ";
        if (app.gallery() && app.gallery()->isVisible()) s += "gallery ";
        if (calculator()->isVisible()) s += "calculator ";
        if (app.splash()->isVisible()) s += "splash ";
        return s;
    }
};

}  // namespace

TEST(StartUp, SplashFirstThenTheMenuOnce)
{
    RecordingPrompts prompts;
    FakeLauncher launcher;
    VekApp app(prompts, launcher, [] {});
    app.start();
    ASSERT_TRUE(app.calculator());
    EXPECT_FALSE(app.calculator()->isVisible());
    EXPECT_FALSE(app.calculator()->activeCommand());
    EXPECT_TRUE(app.splash()->isVisible());
    EXPECT_TRUE(app.splash()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(app.splash()->timer()->interval(), 3000);
    EXPECT_TRUE(app.splash()->timer()->isActive());
    EXPECT_FALSE(app.mainMenu()) << "created on first use";

    app.splashExpired();
    EXPECT_FALSE(app.splash()->isVisible());
    ASSERT_TRUE(app.mainMenu());
    EXPECT_TRUE(app.mainMenu()->isVisible());
    EXPECT_EQ(app.mainMenu()->windowTitle(), "Vek  program");
    EXPECT_EQ(app.startupCounter(), 2);

    // Hiding the menu by hand makes a second expiry observable: if it showed the menu again,
    // isVisible() would turn true.
    app.mainMenu()->hide();
    app.splashExpired();
    EXPECT_FALSE(app.mainMenu()->isVisible()) << "only the first expiry shows the menu";
    EXPECT_TRUE(prompts.asked.empty());
}

// The splash paints every pixel of its window, at whole and fractional pixel
// ratios (its fills go in bands of device rows).
TEST(StartUp, SplashPaintsItsWholeWindowAtAnyPixelRatio)
{
    WelcomeForm splash;
    for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
        // The image is sized in device pixels, so at ratio 1.5 it has one and a half times the
        // splash's width and height, while setDevicePixelRatio keeps the painting in logical
        // coordinates.
        QImage image(splash.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // Starting from alpha 0 means that a pixel the splash misses, or only partly covers at a
        // band edge, ends below 255 and is counted.
        image.fill(Qt::transparent);
        splash.render(&image);
        int left = 0;  // pixels not painted opaque
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) left += qAlpha(image.pixel(x, y)) != 255;
        EXPECT_EQ(left, 0) << "ratio " << ratio;
    }
}

TEST_F(Shell, EveryNavigationRow)
{
    EXPECT_EQ(visible(), "menu ");
    click(app.mainMenu(), "runvekcmd");
    EXPECT_EQ(visible(), "calculator ");
    click(calculator(), "showcasescomnd");
    EXPECT_EQ(visible(), "gallery ");
    // The same button is labelled by where the gallery was opened from: "back to vek" when coming
    // from the calculator, "Vek" when coming from the menu.
    EXPECT_EQ(child<QPushButton>(app.gallery(), "runcmd")->text(), "back to vek");
    click(app.gallery(), "runcmd");
    EXPECT_EQ(visible(), "calculator ");
    click(calculator(), "showcasescomnd");
    click(app.gallery(), "backcmd");
    EXPECT_EQ(visible(), "menu ");
    click(app.mainMenu(), "shdetcmd");
    EXPECT_EQ(visible(), "gallery ");
    EXPECT_EQ(child<QPushButton>(app.gallery(), "runcmd")->text(), "Vek");
    click(app.gallery(), "runcmd");
    EXPECT_EQ(visible(), "calculator ");
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Shell, WindowsKeepTheirStateWhileHidden)
{
    click(app.mainMenu(), "shdetcmd");
    DetailsForm* gallery = app.gallery();
    EXPECT_EQ(gallery->windowTitle(), "details Can vek solve it");
    EXPECT_TRUE(child<QWidget>(gallery, "d1img")->isVisible());
    EXPECT_EQ(child<QWidget>(gallery, "d1cmd")->palette().color(QPalette::Button), selectedPink);
    EXPECT_FALSE(child<QWidget>(gallery, "pent1lab")->isVisible());
    click(gallery, "d5cmd");
    click(gallery, "runcmd");

    click(calculator(), "case5comnd1");
    // A copy taken before leaving the calculator, compared after the round trip through the
    // gallery to show that hiding the window loses neither the drawing nor the active command.
    const Drawing drawing = calculator()->drawing();
    click(calculator(), "showcasescomnd");
    EXPECT_EQ(app.gallery(), gallery) << "the same window comes back";
    EXPECT_EQ(gallery->shownDetail(), 5);
    // Detail 5 was chosen before the gallery was hidden, so only d5img may be visible and only
    // d5cmd pink; the other five buttons must be back to idleBlue.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(child<QWidget>(gallery, QString("d%1img").arg(k))->isVisible(), k == 5);
        EXPECT_EQ(child<QWidget>(gallery, QString("d%1cmd").arg(k))->palette().color(QPalette::Button),
                  k == 5 ? selectedPink : idleBlue);
    }
    EXPECT_TRUE(child<QWidget>(gallery, "pent1lab")->isVisible());
    EXPECT_TRUE(child<QWidget>(gallery, "pent2lab")->isVisible());
    click(gallery, "d2cmd");
    EXPECT_FALSE(child<QWidget>(gallery, "pent2lab")->isVisible());
    click(gallery, "runcmd");
    EXPECT_EQ(calculator()->drawing(), drawing);
    EXPECT_EQ(calculator()->activeCommand(), FrenchBarForm::case5comnd1);
}

TEST_F(Shell, MarqueeFadesInAndRestartsFromTheGallery)
{
    MainForm* menu = app.mainMenu();
    QLabel* marquee = child<QLabel>(menu, "movelab");
    EXPECT_EQ(marquee->text(), MainForm::phrase());
    EXPECT_TRUE(menu->marqueeTimer()->isActive());
    EXPECT_EQ(menu->marqueeTimer()->interval(), 100);
    EXPECT_EQ(menu->fadeLevel(), 0);
    menu->fadeTick();
    EXPECT_EQ(menu->fadeLevel(), 3);
    EXPECT_EQ(marquee->palette().color(QPalette::WindowText), QColor(0, 3, 3));
    // Each tick adds 3 to the level, which is also the green and blue value of the text. One tick
    // has already run, so ticks 2 to 85 bring it to 85 * 3 = 255, where the timer stops itself.
    for (int tick = 2; tick <= 85; ++tick) menu->fadeTick();
    EXPECT_EQ(menu->fadeLevel(), 255);
    EXPECT_EQ(marquee->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    EXPECT_FALSE(menu->marqueeTimer()->isActive());

    click(menu, "shdetcmd");
    click(app.gallery(), "backcmd");
    // Coming back from the gallery blanks the label and restarts the timer; the phrase returns
    // with the first tick, at level 3 rather than 255, which shows that the fade began again from
    // 0.
    EXPECT_EQ(marquee->text(), "");
    EXPECT_TRUE(menu->marqueeTimer()->isActive());
    menu->fadeTick();
    EXPECT_EQ(marquee->text(), MainForm::phrase());
    EXPECT_EQ(menu->fadeLevel(), 3);
}

TEST_F(Shell, QuitAsksAndEndsOnlyOnYes)
{
    // The explicit QWidget* return type lets each lambda convert to the function pointer, since
    // mainMenu() and calculator() return derived types. The trailing underscore keeps the table
    // from hiding the fixture's quits counter, which the loop reads.
    const struct {
        QWidget* (*window)(VekApp&);
        const char* button;
    } quits_[] = {
        {[](VekApp& a) -> QWidget* { return a.mainMenu(); }, "exitmaincmd"},
        {[](VekApp& a) -> QWidget* { return a.calculator(); }, "endcomnd"},
    };
    for (const auto& q : quits_) {
        prompts.asked.clear();
        prompts.answer = false;
        click(q.window(app), q.button);
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].title, "Exit");
        EXPECT_EQ(prompts.asked[0].text, "  Thank u 4 use my program , Are you Sure you Want to Exit ? ");
        EXPECT_EQ(prompts.asked[0].icon, Prompt::Icon::question);
        EXPECT_TRUE(prompts.asked[0].yesNo);
        EXPECT_EQ(quits, 0) << "No does nothing";
    }
    click(app.mainMenu(), "shdetcmd");
    prompts.answer = true;
    click(app.gallery(), "endcom");
    EXPECT_EQ(quits, 1);
    // The list was not cleared after the loop, so it still holds the question from endcomnd; the
    // gallery's own question makes 2, and a farewell message would make 3.
    EXPECT_EQ(prompts.asked.size(), 2u) << "Yes ends at once, with no further message";
}

TEST_F(Shell, CloseBoxThanksAndEnds)
{
    click(app.mainMenu(), "runvekcmd");
    click(calculator(), "case4comnd1");
    prompts.answer = false;  // the close cannot be cancelled
    EXPECT_TRUE(calculator()->close());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "Exit");
    EXPECT_EQ(prompts.asked[0].text, "  Thank u 4 use my program ");
    EXPECT_FALSE(prompts.asked[0].yesNo);
    EXPECT_EQ(quits, 1);
}

TEST_F(Shell, SystemCalculatorStartsTheFirstInstalledWithoutAShell)
{
    click(app.mainMenu(), "runvekcmd");
    launcher.installed = {"xcalc", "galculator"};
    click(calculator(), "calcucmd");
    // The list names xcalc first, yet galculator is started: the application's own order of
    // preference decides, not the order of installed.
    EXPECT_EQ(launcher.started, QStringList{"/usr/bin/galculator"});
    EXPECT_TRUE(prompts.asked.empty());

    launcher.startWorks = false;  // installed but will not start: try the next one
    launcher.started.clear();
    click(calculator(), "calcucmd");
    EXPECT_EQ(launcher.started, (QStringList{"/usr/bin/galculator", "/usr/bin/xcalc"}));
    // Both launches failed, but the user sees a single message, shown after the candidates have
    // run out rather than once per failure.
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "calculator");
    EXPECT_EQ(visible(), "calculator ") << "nothing else changes";
}

TEST(DetailPictures, EachDrawsItsDetail)
{
    for (int k = 1; k <= 6; ++k) {
        DetailPicture picture(k);
        picture.resize(652, 385);
        const QImage image = picture.grab().toImage();
        int inked = 0;
        // Sampling every second pixel both ways gives 326 * 193 = 62918 samples at pixel ratio 1,
        // so the threshold of 500 asks for under one percent of non-white: enough to catch a blank
        // picture without fixing its exact look.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) inked += image.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_GT(inked, 500) << "detail " << k;
    }
}

TEST_F(Shell, EnterStartsTheCalculatorAndEscAsksToQuit)
{
    click(app.mainMenu(), "runvekcmd");
    calculator()->activateWindow();
    // Qt matches window shortcuts against the active window, so the keys are sent only once
    // activation has really happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(calculator()));
    launcher.installed = {"kcalc"};
    QTest::keyClick(calculator(), Qt::Key_Return);
    EXPECT_EQ(launcher.started, QStringList{"/usr/bin/kcalc"});
    prompts.answer = false;
    QTest::keyClick(calculator(), Qt::Key_Escape);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].yesNo);
    EXPECT_EQ(quits, 0);
}

TEST_F(Shell, WindowsHaveTheirFixedSizesAndNoMaximiseBox)
{
    // The gallery is created on first use, so it has to be opened before the table below stores
    // its pointer; otherwise the loop would dereference null.
    click(app.mainMenu(), "shdetcmd");
    ASSERT_TRUE(app.gallery());
    const struct {
        QWidget* window;
        double width, height;  // twips
    } windows[] = {{app.mainMenu(), 11385, 7395}, {app.gallery(), 13020, 8595}, {calculator(), 14370, 10125}};
    for (const auto& w : windows) {
        const QString name = w.window->objectName();
        EXPECT_EQ(w.window->size(), QSize(tw(w.width), tw(w.height))) << name.toStdString();
        // Equal minimum and maximum sizes are what stop the user from resizing the window.
        EXPECT_EQ(w.window->minimumSize(), w.window->maximumSize()) << name.toStdString();
        const Qt::WindowFlags f = w.window->windowFlags();
        // CustomizeWindowHint turns off the default title bar buttons, so the minimise and close
        // hints checked next have to be set explicitly.
        EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint) && !f.testFlag(Qt::WindowMaximizeButtonHint))
            << name.toStdString();
        EXPECT_TRUE(f.testFlag(Qt::WindowMinimizeButtonHint) && f.testFlag(Qt::WindowCloseButtonHint))
            << name.toStdString();
    }
    const Qt::WindowFlags splash = app.splash()->windowFlags();
    EXPECT_TRUE(splash.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(splash.testFlag(Qt::WindowMinimizeButtonHint) || splash.testFlag(Qt::WindowMaximizeButtonHint));
}
