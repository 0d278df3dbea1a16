#include <QApplication>
#include <QTimer>

#include "app/launcher.h"
#include "app/vek_app.h"
#include "ui/look.h"
#include "ui/prompts.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setWindowIcon(vek::ui::appIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    vek::ui::installFontSubstitutes();

    vek::ui::MessageBoxPrompts prompts;
    vek::app::ProcessLauncher launcher;
    vek::app::VekApp shell(prompts, launcher, [] { QApplication::exit(0); });
    // vek FILE.vek opens the schedule window on the project.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        shell.startWithProject(args.at(1));
    else
        shell.start();
    // bench/startup.py measures the start to the first window shown.
    if (qEnvironmentVariableIsSet("VEK_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
    return app.exec();
}
