// Starting the desktop's calculator program: as a program with arguments,
// never through a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace vek::app {

class Launcher {
public:
    virtual ~Launcher() = default;
    // The full path of an installed program, or empty.
    virtual QString find(const QString& program) const = 0;
    virtual bool startDetached(const QString& path, const QStringList& arguments) = 0;
};

class ProcessLauncher : public Launcher {
public:
    QString find(const QString& program) const override;
    bool startDetached(const QString& path, const QStringList& arguments) override;
};

// The calculators tried, first installed first.
const QStringList& calculatorPrograms();

// Starts the first calculator that is installed; false when none could be started.
bool startCalculator(Launcher& launcher);

}  // namespace vek::app
