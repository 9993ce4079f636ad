#pragma once

#include <QString>

namespace DataPaths {

// The data folder: the --data-dir value when given, else CUISUN_DATA_DIR, else
// the platform's application data location.
QString ResolveDataDir(const QString &commandLineValue = {});

// <data folder>/Data/Data.mdb
QString DataFile(const QString &dataDir);

}  // namespace DataPaths
