#include "app/vek_app.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUnhandledException>
#include <exception>
#include <iostream>
#include <new>

#include "app/detailsfrm.h"
#include "app/mainfrm.h"
#include "app/welcomefrm.h"
#include "modules/memory_reserve.h"
#include "ui/frenchbarform.h"
#include "ui/schedulefrm.h"

namespace vek::app {

namespace {

ui::Prompt quitQuestion()
{
    return {QCoreApplication::translate("vek::app::VekApp", "Exit"),
            QCoreApplication::translate("vek::app::VekApp",
                                        "  Thank u 4 use my program , Are you Sure you Want to Exit ? "),
            ui::Prompt::Icon::question, true};
}

ui::Prompt farewell()
{
    return {QCoreApplication::translate("vek::app::VekApp", "Exit"),
            QCoreApplication::translate("vek::app::VekApp", "  Thank u 4 use my program "), ui::Prompt::Icon::question,
            false};
}

ui::Prompt notEnoughMemory()
{
    return {QCoreApplication::translate("vek::app::VekApp", "Not enough memory"),
            QCoreApplication::translate("vek::app::VekApp",
                                        "There was not enough memory to finish what you asked, so it was not done. "
                                        "Your project is as it was: save it, close other programs and try again."),
            ui::Prompt::Icon::information, false};
}

// Whether a worker's exception, carried to this thread, is a want of memory.
bool isOutOfMemory(const std::exception_ptr& e)
{
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {}
    return false;
}

ui::Prompt noCalculator()
{
    return {
        QCoreApplication::translate("vek::app::VekApp", "calculator"),
        QCoreApplication::translate("vek::app::VekApp", "No calculator program could be started. Install one of: %1.")
            .arg(calculatorPrograms().join(QStringLiteral(", "))),
        ui::Prompt::Icon::information, false};
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { modules::keepMemoryReserve(); }

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    } catch (const QUnhandledException& e) {
        if (!isOutOfMemory(e.exception())) throw;
        outOfMemory();
    }
    return true;
}

void Application::outOfMemory()
{
    // The work's memory is given back by now; the reserve is made anew for the next time.
    modules::keepMemoryReserve();
    // Said over the windows from their own thread, one message at a time: a
    // second want of memory while it shows, or one of another thread's event,
    // is only logged.
    if (saying_ || !say_ || QThread::currentThread() != thread()) {
        std::cerr << "vek: not enough memory to finish an event's work\n";
        return;
    }
    saying_ = true;
    try {
        say_();
    } catch (const std::bad_alloc&) {
        std::cerr << "vek: not enough memory to finish an event's work\n";
    }
    saying_ = false;
}

VekApp::VekApp(ui::Prompts& prompts, Launcher& launcher, std::function<void()> quit)
    : prompts_(prompts), launcher_(launcher), quit_(std::move(quit))
{}

VekApp::~VekApp() = default;

void VekApp::start()
{
    splash_ = std::make_unique<WelcomeForm>();
    connect(splash_.get(), &WelcomeForm::expired, this, &VekApp::splashExpired);
    // The splash first: the calculator, the largest window, is made a moment
    // after the splash is on the screen, while it shows (or whenever it is
    // needed before), so nothing holds the first picture back.
    constexpr int kCalculatorAfterSplashMs = 250;
    connect(splash_.get(), &WelcomeForm::firstPainted, this,
            [this] { QTimer::singleShot(kCalculatorAfterSplashMs, this, [this] { calculator(); }); });
    show(splash_.get());
}

ui::FrenchBarForm* VekApp::calculator()
{
    if (!calculator_) createCalculator();
    return calculator_.get();
}

void VekApp::createCalculator()
{
    calculator_ = std::make_unique<ui::FrenchBarForm>(prompts_);
    calculator_->installEventFilter(this);
    connect(calculator_.get(), &ui::FrenchBarForm::showDetailsRequested, this,
            [this] { showGallery(tr("back to vek")); });
    connect(calculator_.get(), &ui::FrenchBarForm::calculatorRequested, this, &VekApp::startSystemCalculator);
    connect(calculator_.get(), &ui::FrenchBarForm::quitRequested, this, [this] { askQuit(calculator_.get()); });

    connect(calculator_.get(), &ui::FrenchBarForm::addToScheduleRequested, this, [this] {
        const auto [texts, detail] = calculator_->typedBeam();
        if (detail) ensureSchedule().addMember(texts, *detail);
    });

    // On creation the calculator hides itself and idles its buttons.
    calculator_->hide();
    calculator_->setAllIdle();
}

void VekApp::startWithProject(const QString& path)
{
    // No splash and no menu: the project is what the user asked for.
    calculator();
    ++startupCounter_;
    ui::ScheduleForm& s = ensureSchedule();
    s.openFile(path);
    show(&s);
}

ui::ScheduleForm& VekApp::ensureSchedule()
{
    if (!schedule_) {
        schedule_ = std::make_unique<ui::ScheduleForm>(prompts_);
        connect(schedule_.get(), &ui::ScheduleForm::showInCalculatorRequested, this,
                [this](const BeamTexts& texts, int detail) {
                    showCalculator();
                    calculator()->showBeam(texts, detail);
                });
        // Only a beam solved in the calculator goes to the schedule.
        schedule_->setCalculator(
            [this]() -> std::optional<ui::CalculatorBeam> {
                const auto [texts, detail] = calculator()->typedBeam();
                if (!detail) return std::nullopt;
                return ui::CalculatorBeam{texts, *detail};
            },
            calculator());
        connect(schedule_.get(), &ui::ScheduleForm::closed, this, [this] {
            // Opened on a file with no other window: closing it ends the program.
            const bool others = calculator()->isVisible() || (menu_ && menu_->isVisible()) ||
                                (gallery_ && gallery_->isVisible()) || (splash_ && splash_->isVisible());
            if (!others && !ending_) {
                ending_ = true;
                quit_();
            }
        });
    }
    return *schedule_;
}

void VekApp::outOfMemory() { prompts_.ask(QApplication::activeWindow(), notEnoughMemory()); }

bool VekApp::scheduleMayEnd() { return !schedule_ || !schedule_->isWindowModified() || schedule_->close(); }

void VekApp::splashExpired()
{
    if (!splash_) return;
    splash_->timer()->stop();
    splash_->close();
    if (startupCounter_ == 1) show(&ensureMenu());
    ++startupCounter_;
}

MainForm& VekApp::ensureMenu()
{
    if (!menu_) {
        menu_ = std::make_unique<MainForm>();
        menu_->installEventFilter(this);
        connect(menu_.get(), &MainForm::runRequested, this, &VekApp::showCalculator);
        connect(menu_.get(), &MainForm::detailsRequested, this, [this] { showGallery(QStringLiteral("Vek")); });
        connect(menu_.get(), &MainForm::quitRequested, this, [this] { askQuit(menu_.get()); });
    }
    return *menu_;
}

DetailsForm& VekApp::ensureGallery()
{
    if (!gallery_) {
        gallery_ = std::make_unique<DetailsForm>();
        gallery_->installEventFilter(this);
        connect(gallery_.get(), &DetailsForm::mainMenuRequested, this, &VekApp::showMainMenu);
        connect(gallery_.get(), &DetailsForm::runRequested, this, &VekApp::showCalculator);
        connect(gallery_.get(), &DetailsForm::quitRequested, this, [this] { askQuit(gallery_.get()); });
    }
    return *gallery_;
}

void VekApp::show(QWidget* w)
{
    if (!w->isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            w->move(screen->availableGeometry().center() - w->rect().center());
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void VekApp::hide(QWidget* w)
{
    if (w) w->hide();
}

void VekApp::showCalculator()
{
    hide(menu_.get());
    hide(splash_.get());
    show(calculator());
    hide(gallery_.get());
}

void VekApp::showGallery(const QString& runCaption)
{
    ensureGallery().setRunCaption(runCaption);
    hide(menu_.get());
    hide(splash_.get());
    hide(calculator());
    show(gallery_.get());
}

void VekApp::showMainMenu()
{
    show(&ensureMenu());
    hide(splash_.get());
    hide(calculator());
    hide(gallery_.get());
    menu_->restartMarquee();
}

void VekApp::askQuit(QWidget* from)
{
    if (!prompts_.ask(from, quitQuestion())) return;
    if (!scheduleMayEnd()) return;
    ending_ = true;
    quit_();
}

void VekApp::startSystemCalculator()
{
    if (!startCalculator(launcher_)) prompts_.ask(calculator(), noCalculator());
}

bool VekApp::eventFilter(QObject* watched, QEvent* event)
{
    // Closing a main window by its close box ends the program, after a word of thanks.
    if (event->type() == QEvent::Close && !ending_) {
        if (!scheduleMayEnd()) {
            event->ignore();
            return true;
        }
        ending_ = true;
        prompts_.ask(qobject_cast<QWidget*>(watched), farewell());
        quit_();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vek::app
