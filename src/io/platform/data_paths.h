#pragma once

#include <QString>

namespace DataPaths {

// The data folder: the --data-dir value when given, else CUISUN_DATA_DIR, else
// the platform's application data location.
QString ResolveDataDir(const QString &commandLineValue = {});

// <data folder>/Data/Data.mdb
QString DataFile(const QString &dataDir);

// Settings in an INI file in the user's own config folder on every platform: on Windows
// %APPDATA%\cuisun\cuisun.ini rather than the registry, beside the player's data.
// Call before the first QSettings.
void UseSettingsFile();

}  // namespace DataPaths
