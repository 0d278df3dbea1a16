// The yardstick of a start: a bare Qt Widgets program that shows an empty
// window, and quits once it has painted when VEK_QUIT_WHEN_SHOWN is set, as vek does.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    struct QuitOnFirstPaint : QObject {
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            return false;
        }
    } quitOnFirstPaint;
    if (qEnvironmentVariableIsSet("VEK_QUIT_WHEN_SHOWN")) app.installEventFilter(&quitOnFirstPaint);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
