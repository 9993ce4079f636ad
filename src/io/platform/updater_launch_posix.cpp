// Linux: the package has no updater of its own; Yes ends the program as it always has.
#include "io/platform/updater_launch.h"

namespace UpdaterLaunch {

QString FileName()
{
    return QStringLiteral("UP");
}

bool SaysWhenMissing()
{
    return false;
}

}  // namespace UpdaterLaunch
