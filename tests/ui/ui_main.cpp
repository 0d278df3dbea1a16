#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/vek_app.h"
#include "ui/look.h"

namespace {

// The offscreen platform cannot raise windows and says so every time; the rest
// of Qt's messages are worth seeing.
QtMessageHandler standardHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains("does not support raise()")) return;
    if (standardHandler) standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    standardHandler = qInstallMessageHandler(quietHandler);
    // Offscreen, on a screen of the test's own when it names one (offscreen:configfile=...).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object: an event that runs out of memory is told, not fatal.
    vek::app::Application app(argc, argv);
    // Settings the windows keep (recent files, their layout, the folders the
    // dialogs remember) go to a test place, not the user's, and each test
    // process has its own: ctest runs the window tests side by side.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication::setStyle("Fusion");
    vek::ui::installFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
