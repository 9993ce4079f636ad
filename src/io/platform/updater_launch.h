#pragma once
// Handing over to the updater that lies in the program's folder: "UP.exe" on Windows,
// "UP" elsewhere (updater_launch_*.cpp). Each value is one whole argument, blanks and
// all; no shell sees them. The machine's clock is not touched.

#include <QString>
#include <QStringList>

namespace UpdaterLaunch {

struct Outcome {
    // Empty: the updater took over (or, where a missing one is not said, the program
    // ends as it always has). Otherwise what the user is told before the program
    // goes on without the update.
    QString message;
};

// This platform's name of the updater's file.
QString FileName();
// Windows says that the updater is missing and goes on; elsewhere the program ends.
bool SaysWhenMissing();

// Starts the updater in programDir with the arguments, detached, in that folder.
Outcome Start(const QString &programDir, const QStringList &arguments, bool saysWhenMissing = SaysWhenMissing());

}  // namespace UpdaterLaunch
