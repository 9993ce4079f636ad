// Windows: the updater ships beside the program; a missing one is said, not a silent exit.
#include "io/platform/updater_launch.h"

namespace UpdaterLaunch {

QString FileName()
{
    return QStringLiteral("UP.exe");
}

bool SaysWhenMissing()
{
    return true;
}

}  // namespace UpdaterLaunch
