/*
 * Turns the raw answer of the version service into values the program can act on. ParseReply
 * collects the fields and notices from the text, OffersUpdate compares the collected version with
 * the running one, and ServiceTime and TimeOfDayText take the clock from the headers.
 */
#include "core/update/update_check.h"

#include <QLocale>
#include <QTimeZone>

namespace UpdateCheck {

Reply ParseReply(const QString &body, const QString &programVersion)
{
    Reply r;
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &line : text.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'\''))
            continue;
        // Only the first "::" separates, so a value may contain further ones.
        const qsizetype sep = line.indexOf(QStringLiteral("::"));
        if (sep < 0)
            continue;
        const QString key = line.left(sep);
        const QString value = line.mid(sep + 2);
        // Line order matters: a notice is judged against the ver line above it, and a later one
        // does not revisit it.
        if (key == u"ver")
            r.ver = value;
        else if (key == u"updatefile")
            r.updateFile = value;
        else if (key == u"savefile")
            r.saveFile = value;
        else if (key == u"msgbox" && !value.isEmpty() && programVersion != r.ver)
            r.notices << QString(value).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    }
    return r;
}

bool OffersUpdate(const Reply &reply, const QString &programVersion)
{
    return !reply.ver.isEmpty() && reply.ver != programVersion;
}

std::optional<QDateTime> ServiceTime(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    for (const auto &h : headers) {
        if (h.first != "Date")
            continue;
        // "Sun, 14 Dec 2026 05:40:00 GMT"
        const QString value = QString::fromLatin1(h.second).trimmed();
        QDateTime utc = QLocale::c().toDateTime(value, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
        if (!utc.isValid())
            return std::nullopt;
        // Only the zone changes here; the clock reading was already GMT. 20:00 GMT on the 14th
        // becomes 04:00 on the 15th below.
        utc.setTimeZone(QTimeZone::utc());
        // China time as a plain wall-clock value
        const QDateTime china = utc.addSecs(8 * 3600);
        return QDateTime(china.date(), china.time());
    }
    return std::nullopt;
}

QString TimeOfDayText(const QDateTime &serviceTime)
{
    return serviceTime.time().toString(QStringLiteral("H:mm:ss"));
}

}  // namespace UpdateCheck
