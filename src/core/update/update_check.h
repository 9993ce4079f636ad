#pragma once
// Reading the version-check reply: the newest version, the updater's two
// arguments, the notices to show, and the service's clock.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace UpdateCheck {

struct Reply
{
    QString ver, updateFile, saveFile;
    // Notices to show, in order, with "\n" already turned into line breaks.
    QStringList notices;
};

// Lines "key::value"; empty lines and lines starting with "'" are skipped. A
// notice is kept when it is not empty and the version seen so far differs from
// the program's.
Reply ParseReply(const QString &body, const QString &programVersion);

// True when the reply names a version other than the program's.
bool OffersUpdate(const Reply &reply, const QString &programVersion);

// The service's time in China (UTC+8) from the first header named exactly
// "Date" (an HTTP date); nullopt when there is none or it cannot be read.
std::optional<QDateTime> ServiceTime(const QList<QPair<QByteArray, QByteArray>> &headers);

// Time of day as the program writes it: hour without a leading zero, "H:mm:ss".
QString TimeOfDayText(const QDateTime &serviceTime);

}  // namespace UpdateCheck
