#pragma once
// Plan lists and plan texts of the plan service: requests, replies and the play-type
// tables (pure, QtCore only).

#include "core/draws/lottery_schedule.h"
#include "core/draws/service_addresses.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Plans {

// Which list of a Chongqing plan: the three mode buttons of the ranked-plans page.
enum class Mode { Fixed = 0, Ranked = 1, PlayType = 2 };

// The plan selector's entries for a lottery.
QStringList PlanEntries(LotteryKind kind);

// The account values a content request carries (empty when logged out).
struct Account
{
    QString user, password, validity;
};

// plan is 1 or 2 (the Chongqing plan selector's entry); the tick ends each request.
QString JiHuaListRequest(const ServiceAddresses &a, int plan, Mode mode, qint64 tick);
QString WanFaListRequest(const ServiceAddresses &a, int plan, const QString &wf, qint64 tick);
QString TxListRequest(const ServiceAddresses &a, qint64 tick);
QString HnListRequest(const ServiceAddresses &a, qint64 tick);

// Content request of a grid cell for the lottery, plan and mode; wf is the chosen
// play type (play-type mode only).
QString ContentRequest(const ServiceAddresses &a, LotteryKind kind, int plan, Mode mode, const Account &account,
                       const QString &cellText, const QString &wf, qint64 tick);

// The plan name sent for a grid cell: its text up to the first "[".
QString NameToSend(const QString &cellText);

// Which list a reply answers: the minute lottery's comes without <body>; the fixed
// and ranked lists cut names at "["; the others at "|" and then "[".
enum class ListKind { FixedOrRanked, PlayType, Minute, Hanoi };
QStringList ListNames(const QString &reply, ListKind kind);
// Names four to a row, the last row padded with empty cells.
QList<QStringList> GridRows(const QStringList &names);

// Text shown for a content reply; ok is false when no reply came or its status was 400
// or more.
QString ContentText(bool ok, int status, const QString &reply);
// Text of a play-type content reply, whatever its status.
QString WanFaContentText(const QString &reply);

// The play-type tables, one per Chongqing plan, grouped under their width headings.
struct PlayTypeGroup
{
    QString heading;     // "一星" … "五星"
    QStringList entries;
};
QList<PlayTypeGroup> PlayTypes(int plan);

// The countdown after a new draw; one Tick() per second.
class RefreshDelay
{
public:
    struct Step
    {
        bool fire = false;    // the limit was reached: reload the selected plan
        QString label;        // countdown text while below the limit
    };
    static int Limit(LotteryKind kind) { return kind == LotteryKind::ChongQing ? 30 : 15; }
    Step Tick(LotteryKind kind);
    void Reset() { m_counter = 0; }
    int Counter() const { return m_counter; }

private:
    int m_counter = 0;
};

}  // namespace Plans
