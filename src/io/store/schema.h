#pragma once
// The tables of a data file and the making of a new one with its lookup rows.

#include <QString>
#include <QStringList>

namespace StoreSchema {

// The tables a data file must have.
const QStringList &Tables();

// The index of the Hanoi rows alone (ids of ten digits), so that the sync drops
// them without reading every row; made in files of earlier releases on their first
// writable open.
QString HanoiIndexStatement();

// Creates a new data file (tables, indexes and both lookup tables). The file
// appears only once complete.
bool CreateDataFile(const QString &filePath, QString *error = nullptr);

}  // namespace StoreSchema
