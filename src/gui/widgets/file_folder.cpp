/*
 * Keeps the folder of the last chosen file in the settings and derives start paths from it.
 * Remember writes the entry and Start reads it back, each checking that the folder exists.
 */
#include "gui/widgets/file_folder.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

constexpr auto kKey = "dialogs/lastFolder";

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

namespace FileFolder {

QString Start()
{
    const QString last = QSettings().value(QLatin1String(kKey)).toString();
    if (isFolder(last))
        return last;
    // Documents is named even where it was never made.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isFolder(documents))
        return documents;
    return QDir::homePath();
}

QString StartFile(const QString &name)
{
    return QDir(Start()).filePath(name);
}

QString SuggestedName(const QString &window, const QString &what, const QString &suffix)
{
    // One arg() call fills all four places in a single pass, so a "%2" inside window stays plain
    // text.
    return QStringLiteral("%1-%2-%3.%4").arg(window, what, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), suffix);
}

void Remember(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    // A folder that is missing leaves the earlier entry in place.
    if (isFolder(folder))
        QSettings().setValue(QLatin1String(kKey), folder);
}

}  // namespace FileFolder
