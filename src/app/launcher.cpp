#include "app/launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace vek::app {

QString ProcessLauncher::find(const QString& program) const { return QStandardPaths::findExecutable(program); }

bool ProcessLauncher::startDetached(const QString& path, const QStringList& arguments)
{
    return QProcess::startDetached(path, arguments);
}

const QStringList& calculatorPrograms()
{
    static const QStringList programs = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                         QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                         QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
    return programs;
}

bool startCalculator(Launcher& launcher)
{
    for (const QString& program : calculatorPrograms()) {
        const QString path = launcher.find(program);
        if (!path.isEmpty() && launcher.startDetached(path, {})) return true;
    }
    return false;
}

}  // namespace vek::app
