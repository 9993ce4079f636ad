/*
 * Turns the clock and a newest period id into the next id, its due time and the countdown text for
 * three lotteries. InitKaiJiangTime fills the timetable that DrawTick later reads, so for
 * Chongqing and Hanoi it has to run first; an empty entry makes the tick do nothing. DrawTick
 * keeps no state of its own: the id to wait for comes in as an argument and goes back in the
 * result, along with the action for the caller to carry out.
 */
#include "core/draws/lottery_schedule.h"

#include "core/model/draw_numbers.h"

namespace {

using DrawNumbers::IsNumeric;

QString yyMMdd(const QDate &d)
{
    return d.toString(QStringLiteral("yyMMdd"));
}

QString fourDigits(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

}  // namespace

QString LotteryName(LotteryKind kind)
{
    switch (kind) {
    case LotteryKind::ChongQing: return QStringLiteral("重庆时时彩");
    case LotteryKind::TengXun: return QStringLiteral("腾讯分分彩");
    case LotteryKind::HaNei: return QStringLiteral("河内5分彩");
    }
    return {};
}

QString KaiJiangTime::Text(int index) const
{
    const QTime t = At(index);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QTime KaiJiangTime::At(int index) const
{
    // Slot 0 of the array stays unused, so a draw index addresses its entry directly. An index out
    // of range gives an invalid QTime, which the ticks test for.
    if (index < 1 || index > kSize)
        return {};
    return m_times[size_t(index)];
}

void KaiJiangTime::Set(int index, const QTime &t)
{
    if (index >= 1 && index <= kSize)
        m_times[size_t(index)] = t;
}

void InitKaiJiangTime(KaiJiangTime &table, LotteryKind kind)
{
    switch (kind) {
    case LotteryKind::ChongQing: {
        // 1..9 in the small hours, every 20 minutes from 00:30; 10..59 from 07:30.
        for (int i = 1; i <= 9; ++i)
            table.Set(i, QTime(0, 30).addSecs((i - 1) * 20 * 60));
        // The last entry, 59, falls at 07:30 plus 980 minutes, 23:50. Entries from 60 up are left
        // untouched.
        for (int i = 10; i <= 59; ++i)
            table.Set(i, QTime(7, 30).addSecs((i - 10) * 20 * 60));
        break;
    }
    case LotteryKind::HaNei:
        // Entry 288 wraps to 00:00:00, the midnight that ends the day.
        for (int i = 1; i <= 288; ++i)
            table.Set(i, QTime(0, 0).addSecs(i * 5 * 60));
        break;
    case LotteryKind::TengXun:
        break;
    }
}

int DrawsPerDay(LotteryKind kind)
{
    switch (kind) {
    case LotteryKind::ChongQing: return 59;
    case LotteryKind::TengXun: return 1440;
    case LotteryKind::HaNei: return 288;
    }
    return 0;
}

QString NextQiHaoCQ(const QString &newestId, const QDateTime &now)
{
    if (newestId.size() != 9 || !IsNumeric(newestId))
        return {};
    // Padding to nine digits keeps the leading zero of a year such as 09, which the number loses.
    const QString next = QStringLiteral("%1").arg(newestId.toLongLong() + 1, 9, 10, QLatin1Char('0'));
    if (next.endsWith(u"060")) {
        // Draw 059 is due at 23:50, so in hour 23 the following draw belongs to tomorrow, while
        // after midnight the clock's date is already right: 261124059 gives 261125001 at 23:52 and
        // at 00:05.
        const QDate day = now.time().hour() == 23 ? now.date().addDays(1) : now.date();
        return yyMMdd(day) + u"001";
    }
    return next;
}

QString NextQiHaoHN(const QString &newestId, const QDateTime &now)
{
    if (newestId.size() != 10 || !IsNumeric(newestId))
        return {};
    if (newestId.endsWith(u"0288")) {
        // Draw 0288 falls at midnight, so during hour 0 the new day has already begun and today's
        // date is taken.
        const QDate day = now.time().hour() > 0 ? now.date().addDays(1) : now.date();
        return yyMMdd(day) + u"0001";
    }
    return yyMMdd(now.date()) + fourDigits(newestId.right(4).toInt() + 1);
}

int TxCurrentIndex(const QDateTime &now)
{
    const QTime t = now.time();
    const int m = t.hour() * 60 + t.minute();
    return m == 0 ? 1440 : m;
}

QString SecondsAsTime(qint64 seconds)
{
    // The remainder keeps the value within one day: 90 gives 00:01:30, and a full 86400 shows as
    // 00:00:00.
    return QTime(0, 0).addSecs(int(seconds % 86400)).toString(QStringLiteral("HH:mm:ss"));
}

QDate DateOfQiHao(const QString &qiHao)
{
    if (qiHao.size() < 6)
        return {};
    return DrawNumbers::DayOfDigits(QStringView(qiHao).left(6));
}

namespace {

TickResult tickChongQing(QString next, const KaiJiangTime &table, const QDateTime &now)
{
    TickResult r;
    r.nextQiHao = next;
    if (next.isEmpty()) {
        r.action = TickAction::LoadList;
        return r;
    }
    if (next.size() < 3 || !IsNumeric(QStringView(next).right(3)))
        return r;
    int n = next.right(3).toInt();
    if (n == 60) {
        const QDate day = now.time().hour() == 23 ? now.date().addDays(1) : now.date();
        next = yyMMdd(day) + u"001";
        r.nextQiHao = next;
        n = 1;
    }
    const QTime due = table.At(n);
    if (!due.isValid())
        return r;
    // The due time is placed on the clock's date; the date inside the id plays no part.
    const qint64 s = now.secsTo(QDateTime(now.date(), due));
    r.labelChanged = true;
    if (s > 0) {
        // For 50 seconds after the due time a second countdown runs before fetching starts: 10
        // seconds past, s is -10 and the label shows 00:00:40. From s = -50 on, each tick asks for
        // a fetch.
        r.label = u"第" + next + u"期:" + SecondsAsTime(s);
    } else if (s > -50) {
        r.label = u"开奖倒计时:" + SecondsAsTime(s + 50);
    } else {
        r.label = u"正在获取第" + next.right(3) + u"期开奖号...";
        r.action = TickAction::FetchNewest;
    }
    return r;
}

TickResult tickTengXun(const QString &gridNewestId, const QDateTime &now)
{
    TickResult r;  // NextQiHao is emptied on every minute-lottery tick
    const int m = TxCurrentIndex(now);
    const int sec = now.time().second();
    if (gridNewestId.isEmpty()) {
        r.action = TickAction::FetchNewest;
        return r;
    }
    // Both sides are four-digit text, so the padding matters. Seconds 0 to 2 of a minute are let
    // pass before a missing draw is fetched, then retried every 3 seconds.
    if (fourDigits(m) != gridNewestId && sec > 2) {
        r.intervalMs = 3000;
        r.action = TickAction::FetchNewest;
        return r;
    }
    const QTime t = now.time();
    r.intervalMs = 1000;
    r.labelChanged = true;
    // The label names the coming minute: at 10:15:20 the current index is 615 and the text counts
    // 00:00:40 down to 0616.
    r.label = u"第" + fourDigits(t.hour() * 60 + t.minute() + 1) + u"期:" + SecondsAsTime(60 - sec);
    return r;
}

TickResult tickHaNei(const QString &next, const KaiJiangTime &table, const QDateTime &now)
{
    TickResult r;
    r.nextQiHao = next;
    // A malformed id or an unwritten entry skips the tick and keeps the label.
    if (next.size() != 10 || !IsNumeric(next))
        return r;
    const int n = next.right(4).toInt();
    const QDate day = DateOfQiHao(next);
    const QTime due = table.At(n);
    if (!day.isValid() || !due.isValid())
        return r;
    // Entry 288 holds 00:00:00, which on the id's own date would be the day's start, so the target
    // moves to the next day's midnight.
    const QDateTime target = n == 288 ? QDateTime(day.addDays(1), QTime(0, 0)) : QDateTime(day, due);
    const qint64 s = now.secsTo(target);
    r.labelChanged = true;
    if (s >= 0) {
        r.label = u"第" + next + u"期:" + SecondsAsTime(s);
    } else {
        r.label = QStringLiteral("正在获取开奖号...");
        r.action = TickAction::FetchNewest;
    }
    return r;
}

}  // namespace

TickResult DrawTick(LotteryKind kind, const QString &nextQiHao, const QString &gridNewestId,
                    const KaiJiangTime &table, const QDateTime &now)
{
    switch (kind) {
    case LotteryKind::ChongQing: return tickChongQing(nextQiHao, table, now);
    case LotteryKind::TengXun: return tickTengXun(gridNewestId, now);
    case LotteryKind::HaNei: return tickHaNei(nextQiHao, table, now);
    }
    return {};
}
