#pragma once
// Base addresses of the maker's service and the public sites ("http://host[:port]",
// no trailing slash), and the draw requests built on them.

#include <QDate>
#include <QString>

struct ServiceAddresses
{
    QString main;   // the maker's service
    QString plan2;  // the second plan address
    QString draw;   // the minute lottery's draws and plans
    QString trend;  // public trend chart
    QString hanoi;  // public Hanoi chart
    QString award;  // public per-day award pages

    // Every base at one address.
    static ServiceAddresses AllAt(const QString &base);
    // Reads "name url" lines (as cuisun-demo-service prints them); unknown names are ignored.
    static ServiceAddresses FromLines(const QString &lines);
};

// Milliseconds since the system started: the "r=" / "t=" value of most requests.
qint64 TickCount();

namespace DrawRequests {
QString SyncList(const ServiceAddresses &a, qint64 tick);                      // dcount=1000
QString CQ_List(const ServiceAddresses &a, const QString &count, qint64 tick);
QString CQ_Newest(const ServiceAddresses &a, qint64 tick);
QString HN_List(const ServiceAddresses &a, qint64 tick);
QString TX_List(const ServiceAddresses &a, const QString &count, qint64 tick);
QString TX_Newest(const ServiceAddresses &a, qint64 tick);
QString TrendPage(const ServiceAddresses &a, int code, qint64 tick);
QString HanoiPage(const ServiceAddresses &a, int count, qint64 tick);
QString AwardPage(const ServiceAddresses &a, const QDate &day);
}  // namespace DrawRequests
