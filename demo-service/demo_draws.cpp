#include "demo_draws.h"

#include "data/lottery_schedule.h"

#include <QMessageAuthenticationCode>

namespace demo {

namespace {

const KaiJiangTime &cqTable()
{
    static const KaiJiangTime table = [] {
        KaiJiangTime t;
        InitKaiJiangTime(t, LotteryKind::ChongQing);
        return t;
    }();
    return table;
}

}  // namespace

DrawBook::DrawBook(QByteArray key) : m_key(std::move(key)) {}

QString DrawBook::number(const char *tag, const QDate &day, int index) const
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, m_key);
    mac.addData(QByteArray(tag) + '|' + day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + '|' +
                QByteArray::number(index));
    const QByteArray h = mac.result();
    const quint32 v = (quint32(quint8(h[0])) << 24) | (quint32(quint8(h[1])) << 16) | (quint32(quint8(h[2])) << 8) |
                      quint32(quint8(h[3]));
    return QStringLiteral("%1").arg(v % 100000u, 5, 10, QLatin1Char('0'));
}

Draw DrawBook::CQ(const QDate &day, int index) const
{
    return {day, index, day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0')),
            number("cq", day, index), QDateTime(day, cqTable().At(index))};
}

Draw DrawBook::HN(const QDate &day, int index) const
{
    return {day, index, day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0')),
            number("hn", day, index), QDateTime(day, QTime(0, 0)).addSecs(qint64(index) * 300)};
}

Draw DrawBook::TX(const QDate &day, int index) const
{
    return {day, index, QString::number(index), number("tx", day, index),
            QDateTime(day, QTime(0, 0)).addSecs(qint64(index) * 60)};
}

QList<Draw> DrawBook::RecentCQ(const QDateTime &now, int count) const
{
    QList<Draw> out;
    for (QDate day = now.date(); out.size() < count; day = day.addDays(-1)) {
        for (int i = 59; i >= 1 && out.size() < count; --i) {
            Draw d = CQ(day, i);
            if (d.due <= now)
                out.append(std::move(d));
        }
    }
    return out;
}

QList<Draw> DrawBook::RecentHN(const QDateTime &now, int count) const
{
    QList<Draw> out;
    // Draw 288 of a day falls at the midnight that ends it.
    QDateTime last = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute() / 5 * 5));
    for (int k = 0; k < count; ++k) {
        const QDateTime t = last.addSecs(-300LL * k);
        const int minutes = t.time().hour() * 60 + t.time().minute();
        out.append(minutes == 0 ? HN(t.date().addDays(-1), 288) : HN(t.date(), minutes / 5));
    }
    return out;
}

QList<Draw> DrawBook::RecentTX(const QDateTime &now, int count) const
{
    QList<Draw> out;
    const QDateTime last = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
    for (int k = 0; k < count; ++k) {
        const QDateTime t = last.addSecs(-60LL * k);
        const int minutes = t.time().hour() * 60 + t.time().minute();
        out.append(minutes == 0 ? TX(t.date().addDays(-1), 1440) : TX(t.date(), minutes));
    }
    return out;
}

}  // namespace demo
