#pragma once
// The demo service's draws: every number derived from its period id by a keyed hash,
// so every run agrees; a draw exists only once its time has passed.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace demo {

struct Draw
{
    QDate day;
    int index = 0;    // 1-based index within the day
    QString id;       // period id as the feeds carry it
    QString number;   // five digits
    QDate dueDay;
    int dueSecs = 0;  // seconds after the due day's midnight
};

// The service's "now" split once, so that listing thousands of draws needs no
// time-zone arithmetic.
struct Moment
{
    explicit Moment(const QDateTime &now) : day(now.date()), secs(now.time().msecsSinceStartOfDay() / 1000) {}
    QDate day;
    int secs = 0;
};

inline bool IsDue(const Draw &d, const Moment &now)
{
    return d.dueDay < now.day || (d.dueDay == now.day && d.dueSecs <= now.secs);
}

class DrawBook
{
public:
    explicit DrawBook(QByteArray key);

    // Newest first, at most count draws due at or before now.
    QList<Draw> RecentCQ(const Moment &now, int count) const;
    QList<Draw> RecentHN(const Moment &now, int count) const;
    QList<Draw> RecentTX(const Moment &now, int count) const;

    Draw CQ(const QDate &day, int index) const;
    Draw HN(const QDate &day, int index) const;
    Draw TX(const QDate &day, int index) const;

private:
    QString number(const char *tag, const QDate &day, int index) const;
    QByteArray m_key;
};

}  // namespace demo
