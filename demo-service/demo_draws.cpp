/*
 * Works out lottery draws on demand from a key, a day and a 1-based index, so no draw is stored
 * and the same question gets the same number. CQ, HN and TX each build one draw with its period id
 * and due time, taking the number from a keyed hash. The Recent functions walk backwards from a
 * moment and call these for each entry, so a listed draw equals one asked for singly.
 */
#include "demo_draws.h"

#include "core/draws/lottery_schedule.h"

#include <QMessageAuthenticationCode>

namespace demo {

namespace {

const KaiJiangTime &cqTable()
{
    // Built once on first use, even if several threads arrive together, and only read afterwards.
    static const KaiJiangTime table = [] {
        KaiJiangTime t;
        InitKaiJiangTime(t, LotteryKind::ChongQing);
        return t;
    }();
    return table;
}

QString padded(int n, int width)
{
    QString s = QString::number(n);
    return s.size() >= width ? s : QString(width - s.size(), u'0') + s;
}

// yyMMdd without the locale machinery of QDate::toString: thousands of ids per reply.
QString yyMMdd(const QDate &day)
{
    // 5 March 2005 gives 50305, which the padding turns into 050305.
    return padded((day.year() % 100) * 10000 + day.month() * 100 + day.day(), 6);
}

}  // namespace

DrawBook::DrawBook(QByteArray key) : m_key(std::move(key)) {}

QString DrawBook::number(const char *tag, const QDate &day, int index) const
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, m_key);
    // The tag keeps lotteries with the same day and index apart; changing this text changes the
    // numbers.
    mac.addData(QByteArray(tag) + '|' + QByteArray::number(day.year() * 10000 + day.month() * 100 + day.day()) + '|' +
                QByteArray::number(index));
    const QByteArray h = mac.result();
    // The quint8 casts stop bytes above 127 from being sign-extended into the higher bits of v.
    const quint32 v = (quint32(quint8(h[0])) << 24) | (quint32(quint8(h[1])) << 16) | (quint32(quint8(h[2])) << 8) |
                      quint32(quint8(h[3]));
    return padded(int(v % 100000u), 5);
}

Draw DrawBook::CQ(const QDate &day, int index) const
{
    return {day, index, yyMMdd(day) + padded(index, 3), number("cq", day, index), day,
            cqTable().At(index).msecsSinceStartOfDay() / 1000};
}

// Draw 288 of Hanoi and 1440 of the minute lottery fall at the midnight that ends the day.
Draw DrawBook::HN(const QDate &day, int index) const
{
    const int secs = index * 300;
    return {day, index, yyMMdd(day) + padded(index, 4), number("hn", day, index),
            secs >= 86400 ? day.addDays(1) : day, secs % 86400};
}

Draw DrawBook::TX(const QDate &day, int index) const
{
    const int secs = index * 60;
    return {day, index, QString::number(index), number("tx", day, index), secs >= 86400 ? day.addDays(1) : day,
            secs % 86400};
}

QList<Draw> DrawBook::RecentCQ(const Moment &now, int count) const
{
    QList<Draw> out;
    out.reserve(count);
    // Draws not yet due are skipped, and earlier days fill the list up to count.
    for (QDate day = now.day; out.size() < count; day = day.addDays(-1)) {
        for (int i = 59; i >= 1 && out.size() < count; --i) {
            Draw d = CQ(day, i);
            if (IsDue(d, now))
                out.append(std::move(d));
        }
    }
    return out;
}

namespace {

// Newest first: the last `step`-minute mark at or before now, then back by step.
template<typename Make>
QList<Draw> recentBySteps(const Moment &now, int count, int stepMinutes, int perDay, Make make)
{
    QList<Draw> out;
    out.reserve(count);
    QDate day = now.day;
    // With five-minute steps 00:07 gives index 1, the 00:05 draw; 00:03 gives 0, so the loop
    // starts at yesterday's 288, due at midnight.
    int index = now.secs / 60 / stepMinutes;  // 0 means the previous day's last draw
    for (int k = 0; k < count; ++k) {
        if (index == 0) {
            day = day.addDays(-1);
            index = perDay;
        }
        out.append(make(day, index));
        --index;
    }
    return out;
}

}  // namespace

QList<Draw> DrawBook::RecentHN(const Moment &now, int count) const
{
    return recentBySteps(now, count, 5, 288, [this](const QDate &d, int i) { return HN(d, i); });
}

QList<Draw> DrawBook::RecentTX(const Moment &now, int count) const
{
    return recentBySteps(now, count, 1, 1440, [this](const QDate &d, int i) { return TX(d, i); });
}

}  // namespace demo
