#include <QApplication>
#include <QTimer>
#include <iostream>
#include <string_view>

#include "app/launcher.h"
#include "app/vek_app.h"
#include "cli/options.h"
#include "ui/look.h"
#include "ui/prompts.h"

namespace {

// What vek takes, for its --help (and so its manual page): a project file or nothing.
const vek::cli::CommandLine kCommand = {.program = "vek", .operand = "[PROJECT.vek]"};

class QuitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return false;
    }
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

    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setWindowIcon(vek::ui::appIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    vek::ui::installFontSubstitutes();

    // bench/startup.py measures the start to the first window painted.
    QuitOnFirstPaint quitOnFirstPaint;
    if (qEnvironmentVariableIsSet("VEK_QUIT_WHEN_SHOWN")) app.installEventFilter(&quitOnFirstPaint);

    vek::ui::MessageBoxPrompts prompts;
    vek::app::ProcessLauncher launcher;
    vek::app::VekApp shell(prompts, launcher, [] { QApplication::exit(0); });
    // vek FILE.vek opens the schedule window on the project.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        shell.startWithProject(args.at(1));
    else
        shell.start();
    return app.exec();
}
