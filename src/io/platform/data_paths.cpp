#include "io/platform/data_paths.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace DataPaths {

QString ResolveDataDir(const QString &commandLineValue)
{
    if (!commandLineValue.isEmpty())
        return commandLineValue;
    // A variable set to nothing counts as not set.
    const QString env = qEnvironmentVariable("CUISUN_DATA_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString DataFile(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("Data/Data.mdb"));
}

void UseSettingsFile()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

}  // namespace DataPaths
