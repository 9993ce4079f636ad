#pragma once
// The folder every file dialog of the program opens in: the last one the user
// chose a file in (kept in the settings across runs) while it still exists, else
// Documents when present, else the home folder. Never a folder that is gone.

#include <QString>

namespace FileFolder {

QString Start();
// `name` in the start folder: a save dialog's proposal.
QString StartFile(const QString &name);
// A save dialog's name for what a window writes: "五星做号-条件方案-2027-01-04.json".
QString SuggestedName(const QString &window, const QString &what, const QString &suffix);
// Remembers the folder of a file the user chose.
void Remember(const QString &filePath);

}  // namespace FileFolder
