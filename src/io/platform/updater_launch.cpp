#include "io/platform/updater_launch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace UpdaterLaunch {

Outcome Start(const QString &programDir, const QStringList &arguments, bool saysWhenMissing)
{
    const QString path = QDir(programDir).filePath(FileName());
    const QString shown = QDir::toNativeSeparators(path);
    if (saysWhenMissing && !QFileInfo(path).isFile())
        return {QStringLiteral("找不到更新程序：\n%1\n本次不更新，程序照常启动。").arg(shown)};
    if (!QProcess::startDetached(path, arguments, programDir) && saysWhenMissing)
        return {QStringLiteral("更新程序无法启动：\n%1\n本次不更新，程序照常启动。").arg(shown)};
    return {};
}

}  // namespace UpdaterLaunch
