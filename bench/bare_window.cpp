// The yardstick of a start: a bare Qt Widgets program that shows an empty
// window, and quits once it is shown when VEK_QUIT_WHEN_SHOWN is set, as vek does.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    if (qEnvironmentVariableIsSet("VEK_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
