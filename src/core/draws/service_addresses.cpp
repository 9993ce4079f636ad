/*
 * Builds the request URLs for the draw and chart services from a set of base addresses. The bases
 * come either from one shared address or from parsed text lines, and each request function appends
 * a fixed path and query to the base it needs. Nothing is sent here, and the tick is an argument,
 * so the same arguments give the same URL.
 */
#include "core/draws/service_addresses.h"

#include <QDate>
#include <QElapsedTimer>

ServiceAddresses ServiceAddresses::AllAt(const QString &base)
{
    // One initialiser per field, in declaration order; a field added to the struct without one
    // here would stay empty.
    return {base, base, base, base, base, base};
}

ServiceAddresses ServiceAddresses::FromLines(const QString &lines)
{
    ServiceAddresses a;
    for (QStringView line : QStringView(lines).split(u'\n')) {
        const auto parts = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        // Repeated spaces are harmless because empty parts are dropped, but a blank line or a
        // third word makes the whole line count for nothing.
        if (parts.size() != 2)
            continue;
        const QString url = parts[1].toString();
        // A name given twice keeps its last URL, and a base whose name does not appear stays an
        // empty string.
        if (parts[0] == u"main")
            a.main = url;
        else if (parts[0] == u"plan2")
            a.plan2 = url;
        else if (parts[0] == u"draw")
            a.draw = url;
        else if (parts[0] == u"trend")
            a.trend = url;
        else if (parts[0] == u"hanoi")
            a.hanoi = url;
        else if (parts[0] == u"award")
            a.award = url;
    }
    return a;
}

qint64 TickCount()
{
    // The monotonic clock counts from boot on the platforms we build for.
    QElapsedTimer t;
    // An unstarted timer has no valid reference time, so start() must come before the reading.
    t.start();
    return t.msecsSinceReference();
}

namespace DrawRequests {

namespace {
QString tickText(qint64 tick)
{
    return QString::number(tick);
}
}  // namespace

QString SyncList(const ServiceAddresses &a, qint64 tick)
{
    return a.main + u"/GetJHutf.asp?dcount=1000&r=" + tickText(tick);
}

QString CQ_List(const ServiceAddresses &a, const QString &count, qint64 tick)
{
    // The count goes into the query as it is, without percent-encoding.
    return a.main + u"/GetJHutf.asp?dcount=" + count + u"&r=" + tickText(tick);
}

QString CQ_Newest(const ServiceAddresses &a, qint64 tick)
{
    return a.main + u"/GetJHutf.asp?r=" + tickText(tick);
}

QString HN_List(const ServiceAddresses &a, qint64 tick)
{
    return a.main + u"/pc/qorda/GetJHutf.asp?dcount=100&t=" + tickText(tick);
}

QString TX_List(const ServiceAddresses &a, const QString &count, qint64 tick)
{
    return a.draw + u"/Getjianghao128.asp?dcount=" + count + u"&r=" + tickText(tick);
}

QString TX_Newest(const ServiceAddresses &a, qint64 tick)
{
    return a.draw + u"/GetJiangHao128.Asp?r=" + tickText(tick);
}

QString TrendPage(const ServiceAddresses &a, int code, qint64 tick)
{
    return a.trend + u"/cqssc/?selectDate=" + QString::number(code) + u"&r=" + tickText(tick);
}

QString HanoiPage(const ServiceAddresses &a, int count, qint64 tick)
{
    return a.hanoi + u"/cjwssc_rs/view/ssc_dxylzzhw.php?searchType=3&xingType=1&countnumber=" +
           QString::number(count) + u"&typeId=&lotteryType=kuai5&r=" + tickText(tick);
}

QString AwardPage(const ServiceAddresses &a, const QDate &day)
{
    // An invalid day formats to an empty string, which would leave "/award/cqssc/.html".
    return a.award + u"/award/cqssc/" + day.toString(QStringLiteral("yyyyMMdd")) + u".html";
}

}  // namespace DrawRequests
