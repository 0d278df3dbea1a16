// The application shell: start-up order, moving between the four windows, the
// exit confirmations and the system calculator.
#pragma once

#include <QApplication>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "app/launcher.h"
#include "ui/prompts.h"

class QWidget;

namespace vek::ui {
class FrenchBarForm;
class ScheduleForm;
}  // namespace vek::ui

namespace vek::app {

class WelcomeForm;
class MainForm;
class DetailsForm;

// The application object. Work that runs out of memory in an event (a
// std::bad_alloc out of a slot, a timer, a paint, or a result from a worker
// thread) ends that work, not the program: `outOfMemory` is told, and the
// windows and their project stay as they were. Keeps a reserve of memory for
// that moment (modules/memory_reserve.h).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    void setOutOfMemory(std::function<void()> say) { say_ = std::move(say); }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void outOfMemory();
    std::function<void()> say_;
    bool saying_ = false;
};

class VekApp : public QObject {
    Q_OBJECT
public:
    // `quit` ends the program; the real one ends the event loop.
    VekApp(ui::Prompts& prompts, Launcher& launcher, std::function<void()> quit);
    ~VekApp() override;

    // Creates the calculator, which hides itself and shows the splash.
    void start();
    // Starts with the schedule window open on a project file instead of the splash.
    void startWithProject(const QString& path);

    // The calculator, made the first time it is needed (during the splash).
    ui::FrenchBarForm* calculator();
    WelcomeForm* splash() const { return splash_.get(); }                 // null when started on a project
    MainForm* mainMenu() const { return menu_.get(); }                    // null until first shown
    DetailsForm* gallery() const { return gallery_.get(); }               // null until first shown
    ui::ScheduleForm* scheduleWindow() const { return schedule_.get(); }  // null until first used
    int startupCounter() const { return startupCounter_; }

    // The splash timer's expiry.
    void splashExpired();

    // Says that something the user asked for could not be done for want of
    // memory, over the window in front; the project is as it was.
    void outOfMemory();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createCalculator();
    MainForm& ensureMenu();
    DetailsForm& ensureGallery();
    void show(QWidget* w);
    void hide(QWidget* w);
    void showCalculator();
    void showGallery(const QString& runCaption);
    void showMainMenu();
    void askQuit(QWidget* from);
    void startSystemCalculator();
    ui::ScheduleForm& ensureSchedule();
    // The schedule window lets the program end: its changes saved or let go.
    bool scheduleMayEnd();

    ui::Prompts& prompts_;
    Launcher& launcher_;
    std::function<void()> quit_;
    bool ending_ = false;
    int startupCounter_ = 1;
    std::unique_ptr<ui::FrenchBarForm> calculator_;
    std::unique_ptr<WelcomeForm> splash_;
    std::unique_ptr<MainForm> menu_;
    std::unique_ptr<DetailsForm> gallery_;
    std::unique_ptr<ui::ScheduleForm> schedule_;
};

}  // namespace vek::app
