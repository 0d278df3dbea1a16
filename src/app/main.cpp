#include <QApplication>
#include <QFontDatabase>
#include <QTimer>
#include <iostream>
#include <string_view>
#include <thread>

#include "app/language.h"
#include "app/launcher.h"
#include "app/vek_app.h"
#include "cli/options.h"
#include "ui/look.h"
#include "ui/prompts.h"

namespace {

// What vek takes, for its --help (and so its manual page): a project file or nothing.
const vek::cli::CommandLine kCommand = {.program = "vek", .operand = "[PROJECT.vek]"};

// Runs what may wait until the first window is on the screen, once it has
// painted: the window icon (drawn with a font of its own), and, for
// bench/startup.py, which measures the start to that first picture, the end.
class AfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!done_ && e->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            done_ = true;
            QTimer::singleShot(0, qApp, [] {
                if (qEnvironmentVariableIsSet("VEK_QUIT_WHEN_SHOWN"))
                    QCoreApplication::exit(0);
                else
                    QApplication::setWindowIcon(vek::ui::appIcon());
            });
        }
        return false;
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    // Before Qt starts, so that the help needs no display and opens no window.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << vek::cli::usage(kCommand) << std::flush;
            return std::cout ? 0 : 2;
        }
    }

    vek::app::Application app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    vek::ui::installFontSubstitutes();
    // The user's language, before the first window's words are made.
    vek::app::useLanguage(vek::app::requestedLanguage());
    // The font database is filled (fontconfig's configuration read, every
    // installed face listed) on a thread of its own, while this one makes the
    // splash and waits for the window system to map it: the splash's first
    // text would otherwise wait for it after that.
    std::jthread fontDatabase([] { QFontDatabase::families(); });

    AfterFirstPaint afterFirstPaint;
    app.installEventFilter(&afterFirstPaint);

    vek::ui::MessageBoxPrompts prompts;
    vek::app::ProcessLauncher launcher;
    vek::app::VekApp shell(prompts, launcher, [] { QApplication::exit(0); });
    app.setOutOfMemory([&shell] { shell.outOfMemory(); });
    // vek FILE.vek opens the schedule window on the project.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        shell.startWithProject(args.at(1));
    else
        shell.start();
    const int status = app.exec();
    app.setOutOfMemory({});  // the shell goes before the application object
    return status;
}
